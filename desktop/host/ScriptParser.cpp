/*
 * Turns script text into events sorted by time, giving up at the first line that does not fit. A
 * file is read into memory under a size cap and split into lines; each line is cut at its comment
 * and into words. The command word picks a table row, whose letters say how every further word is
 * converted before the values are placed in the event. Problems travel up as message strings,
 * empty meaning success, and the last step puts the source name and line number in front.
 */
#include "desktop/host/ScriptParser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "desktop/host/RunLimits.h"
#include "engine/core/ScreenSize.h"

namespace {

using Kind = ScriptEvent::Kind;

// The arguments each command takes, one letter each: i = integer, n = number.
struct Command {
    Kind kind;
    // The length of this string is also the required number of arguments, so a row's letters and
    // its usage text have to change together.
    const char* arguments;
    const char* usage;
};

// Built on the first call and kept for the rest of the run. The letters of a row must agree with
// the indexes fill() uses for the same kind: with one letter fewer for drag, numbers[4] would lie
// past the end.
const std::map<std::string, Command>& commands() {
    static const std::map<std::string, Command> table = {
        {"down", {Kind::Down, "inn", "down ID X Y"}},
        {"move", {Kind::Move, "inn", "move ID X Y"}},
        {"up", {Kind::Up, "inn", "up ID X Y"}},
        {"cancel", {Kind::Cancel, "i", "cancel ID"}},
        {"tap", {Kind::Tap, "nn", "tap X Y"}},
        {"drag", {Kind::Drag, "nnnnn", "drag X1 Y1 X2 Y2 SECONDS"}},
        {"back", {Kind::Back, "", "back"}},
        {"background", {Kind::Background, "", "background"}},
        {"foreground", {Kind::Foreground, "", "foreground"}},
        {"ad-loaded", {Kind::AdLoaded, "i", "ad-loaded TYPE"}},
        {"ad-failed", {Kind::AdFailed, "ii", "ad-failed CODE TYPE"}},
        {"ad-shown", {Kind::AdShown, "i", "ad-shown TYPE"}},
        {"ad-dismissed", {Kind::AdDismissed, "i", "ad-dismissed TYPE"}},
        {"resize", {Kind::Resize, "ii", "resize WIDTH HEIGHT"}},
    };
    return table;
}

// strtod stops at the first character it cannot use, so asking for the terminator there refuses
// "12px". "inf" and "nan" do convert, and isfinite turns them away.
bool toNumber(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0' && std::isfinite(out);
}

// from_chars reports a value too large for an int through ec. Comparing end with last refuses
// leftovers: "3.5" stops after the 3 and fails.
bool toInteger(const std::string& text, int& out) {
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(text.data(), last, out);
    return !text.empty() && ec == std::errc() && end == last;
}

// A whole number of seconds as the messages give it: "3600 s".
std::string seconds(double value) {
    return std::to_string(static_cast<long>(value)) + " s";
}

// Fills the event from the command's arguments; "" or what is wrong.
std::string fill(ScriptEvent& event, const Command& command, const std::vector<std::string>& words) {
    std::vector<double> numbers;
    std::vector<int> integers;
    // The caller has matched the word count to the letters, so arguments[i] is in range. Integers
    // and numbers are counted apart: "down 1 200 300" gives integers {1} and numbers {200, 300},
    // so its point starts at numbers[0].
    for (size_t i = 0; i < words.size(); ++i) {
        if (command.arguments[i] == 'i') {
            int value = 0;
            if (!toInteger(words[i], value)) return "'" + words[i] + "' is not an integer";
            integers.push_back(value);
        } else {
            double value = 0.0;
            if (!toNumber(words[i], value)) return "'" + words[i] + "' is not a number";
            numbers.push_back(value);
        }
    }
    // Takes two neighbouring numbers as x and y. For a drag, point(0) is the start and point(2)
    // the end, which leaves numbers[4] for the duration.
    auto point = [&](size_t first) {
        return engine::Vec2(static_cast<float>(numbers[first]), static_cast<float>(numbers[first + 1]));
    };
    switch (event.kind) {
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
            event.id = integers[0];
            event.from = event.to = point(0);
            break;
        case Kind::Cancel:
            event.id = integers[0];
            break;
        case Kind::Tap:
            event.from = event.to = point(0);
            break;
        case Kind::Drag:
            event.from = point(0);
            event.to = point(2);
            event.duration = numbers[4];
            // ScriptPlayer::expand divides by the duration, so zero must not get through.
            if (event.duration <= 0.0 || event.duration > RunLimits::kLongestDragSeconds)
                return "the drag needs a duration above 0 s, at most " +
                       seconds(RunLimits::kLongestDragSeconds);
            break;
        case Kind::AdFailed:
            event.errorCode = integers[0];
            event.adType = integers[1];
            break;
        case Kind::AdLoaded:
        case Kind::AdShown:
        case Kind::AdDismissed:
            event.adType = integers[0];
            break;
        case Kind::Resize:
            event.width = integers[0];
            event.height = integers[1];
            if (!engine::isScreenSizeAllowed(event.width, event.height))
                return "a size needs a width and height from 1 to " + std::to_string(engine::kMaxScreenSide);
            break;
        case Kind::Back:
        case Kind::Background:
        case Kind::Foreground:
            break;
    }
    // One test covers down, move, up and cancel, the kinds that read an id. Id 0 is allowed,
    // though taps and drags use it too.
    if (event.id < 0) return "a touch id cannot be negative";
    return "";
}

// "" with `event` filled, or what is wrong with the line; a blank line leaves `blank` set.
std::string parseLine(const std::string& raw, ScriptEvent& event, bool& blank) {
    const std::string line = raw.substr(0, raw.find('#'));
    std::istringstream stream(line);
    std::vector<std::string> words;
    // Splitting on whitespace also drops the '\r' that CRLF line ends leave behind, since the file
    // is read in binary mode.
    for (std::string word; stream >> word;)
        words.push_back(word);
    blank = words.empty();
    if (blank) return "";
    if (!toNumber(words[0], event.seconds) || event.seconds < 0.0)
        return "the time '" + words[0] + "' is not a number of seconds from the start";
    if (event.seconds > RunLimits::kLatestSeconds)
        return "the time '" + words[0] + "' is after " + seconds(RunLimits::kLatestSeconds);
    if (words.size() < 2) return "a command is missing after the time";
    auto found = commands().find(words[1]);
    if (found == commands().end()) return "unknown command '" + words[1] + "'";
    const Command& command = found->second;
    // Only the arguments remain, so word i lines up with letter i in fill(). The message below
    // takes the name from the table because words no longer holds it.
    words.erase(words.begin(), words.begin() + 2);
    if (words.size() != std::char_traits<char>::length(command.arguments))
        return "wrong number of arguments for '" + found->first + "', expected '" + command.usage + "'";
    event.kind = command.kind;
    return fill(event, command, words);
}

}  // namespace

bool ScriptParser::parse(const std::string& text, const std::string& sourceName,
                         std::vector<ScriptEvent>& out, std::string& error) {
    out.clear();
    std::istringstream lines(text);
    std::string raw;
    // Blank and comment lines advance the number too, so messages point at the line an editor
    // shows.
    for (int number = 1; std::getline(lines, raw); ++number) {
        ScriptEvent event;
        bool blank = false;
        const std::string problem = parseLine(raw, event, blank);
        if (!problem.empty()) {
            error = sourceName + ":" + std::to_string(number) + ": " + problem;
            out.clear();
            return false;
        }
        event.line = number;
        if (!blank) out.push_back(event);
    }
    // The sort has to be stable: a down and an up written with the same time could otherwise come
    // out with the up first.
    std::stable_sort(out.begin(), out.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.seconds < b.seconds; });
    return true;
}

bool ScriptParser::parseFile(const std::string& path, std::vector<ScriptEvent>& out, std::string& error) {
    out.clear();
    // A folder reads as nothing and a device or a pipe may never end: only files are scripts.
    std::error_code code;
    const std::filesystem::file_status status = std::filesystem::status(path, code);
    if (!std::filesystem::exists(status)) {
        error = "cannot read the script " + path + ": no such file";
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = "the script " + path + " is not a regular file";
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    std::string text;
    // The size is tested before each read, so the text can pass the limit by one chunk at most.
    std::vector<char> chunk(1 << 16);
    // Bounded by what is read rather than by the size reported beforehand: a file may grow meanwhile.
    while (file && text.size() <= RunLimits::kLargestScriptBytes) {
        file.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        // The last read usually comes up short and ends the loop; gcount still tells how many
        // bytes arrived, so the tail is not lost.
        text.append(chunk.data(), static_cast<size_t>(file.gcount()));
    }
    // Tested before eof, because a file over the limit also leaves the loop without reaching its
    // end.
    if (text.size() > RunLimits::kLargestScriptBytes) {
        error = "the script " + path + " is larger than " +
                std::to_string(RunLimits::kLargestScriptBytes >> 20) + " MB";
        return false;
    }
    // Below the limit, stopping short of the end means that the open or a read failed.
    if (!file.eof()) {
        error = "cannot read the script " + path;
        return false;
    }
    return parse(text, path, out, error);
}
