/*
 * Turns the command line into an Options value, or into a one-line message saying what is wrong.
 * parse() looks each argument up in two tables, one of plain flags and one of options with a
 * value, where a Taker checks the value and stores it in the result. The small parsers above it
 * take the whole text or refuse it, so trailing characters are an error. Rules that involve
 * several options wait for conflicts(), which runs once everything is read, so the order of the
 * options does not matter to them.
 */
#include "desktop/host/Options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

#include "desktop/host/RunLimits.h"
#include "desktop/services/DesktopPaths.h"
#include "engine/core/ScreenSize.h"
#include "engine/io/DecodedImage.h"

namespace {

std::string latestSeconds() {
    // The cast drops the decimals that to_string would print for a double, so messages say 86400
    // and not 86400.000000.
    return std::to_string(static_cast<long>(RunLimits::kLatestSeconds));
}

bool parseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so "5s" leaves `end` on the "s" and is
    // refused. It does accept "inf" and "nan" and turns "1e400" into infinity, which is why the
    // result must also be finite.
    return *end == '\0' && std::isfinite(out);
}

bool parseLong(const std::string& text, long& out) {
    const char* last = text.data() + text.size();
    // from_chars takes a minus sign but no leading space or plus, and reports a number too large
    // for long as an error. Comparing `end` with `last` refuses "12px".
    auto [end, ec] = std::from_chars(text.data(), last, out);
    return !text.empty() && ec == std::errc() && end == last;
}

bool parseSize(const std::string& text, int& width, int& height) {
    // Splits at the first "x", so "800x600x2" leaves "600x2" for the height and fails there. The
    // range is checked on the long values, before they are narrowed to int, and the outputs change
    // only on success.
    const size_t x = text.find('x');
    long w = 0;
    long h = 0;
    if (x == std::string::npos || !parseLong(text.substr(0, x), w) || !parseLong(text.substr(x + 1), h))
        return false;
    if (!engine::isScreenSizeAllowed(w, h)) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// "L,T,R,B": four pixel counts from 0 to the largest side.
bool parseInsets(const std::string& text, std::optional<std::array<int, 4>>& out) {
    std::array<int, 4> insets{};
    size_t start = 0;
    for (size_t i = 0; i < insets.size(); ++i) {
        // The last number takes all the remaining text, so in "0,44,0,20,5" it would be "20,5" and
        // is refused. With too few numbers the search for a comma fails instead.
        const size_t comma = i + 1 < insets.size() ? text.find(',', start) : text.size();
        long value = 0;
        if (comma == std::string::npos || !parseLong(text.substr(start, comma - start), value) || value < 0 ||
            value > engine::kMaxScreenSide)
            return false;
        insets[i] = static_cast<int>(value);
        start = comma + 1;
    }
    out = insets;
    return true;
}

bool endsWith(const std::string& text, const std::string& suffix) {
    // Strictly longer, so a bare ".png" without a name does not pass.
    return text.size() > suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

using Taker = std::function<bool(const std::string&)>;

Taker takeText(std::string& field) {
    // Holds a reference to the field, so the taker may only be used while that Options object
    // lives. When the option is repeated, the last value wins.
    return [&field](const std::string& value) {
        field = value;
        return !value.empty();
    };
}

bool parseSeed(const std::string& text, std::optional<long>& out) {
    long seed = 0;
    if (!parseLong(text, seed)) return false;
    out = seed;
    return true;
}

// A time of the run: from 0 (or above 0 for a length) up to the latest time a run may name.
bool parseTime(const std::string& text, bool zeroAllowed, double& out) {
    double seconds = 0.0;
    // Zero passes for the moment of a capture or context loss, but not for a length such as
    // --seconds. NaN would slip through these comparisons; parseDouble() has already refused it.
    if (!parseDouble(text, seconds) || seconds < 0.0 || (seconds == 0.0 && !zeroAllowed) ||
        seconds > RunLimits::kLatestSeconds)
        return false;
    out = seconds;
    return true;
}

bool parseSeconds(const std::string& text, std::optional<double>& out) {
    double seconds = 0.0;
    if (!parseTime(text, false, seconds)) return false;
    out = seconds;
    return true;
}

bool parseTimedFile(const std::string& text, Options::TimedFile& out) {
    // Only the first colon separates, so the file name may contain more: "2.5:a:b.png" is 2.5 s
    // and "a:b.png".
    const size_t colon = text.find(':');
    if (colon == std::string::npos || colon + 1 == text.size()) return false;
    if (!parseTime(text.substr(0, colon), true, out.seconds)) return false;
    out.path = text.substr(colon + 1);
    return true;
}

// A capture "T:FILE" (FILE ending in `extension` when one is given), added to `list`.
Taker takeCapture(std::vector<Options::TimedFile>& list, const std::string& extension) {
    // The list is held by reference to collect repeated options, but the extension is copied: the
    // argument passed to takeCapture() is gone by the time the taker is called.
    return [&list, extension](const std::string& value) {
        Options::TimedFile capture;
        if (!parseTimedFile(value, capture)) return false;
        if (!extension.empty() && !endsWith(capture.path, extension)) return false;
        list.push_back(capture);
        return true;
    };
}

// The options that do not go together, or that need another; "" when all is well.
std::string conflicts(const Options& o) {
    if (!o.headless) {
        if (!o.screenshots.empty()) return "--screenshot needs --headless";
        if (o.noRender) return "--no-render needs --headless";
        if (!o.contextLosses.empty()) return "--lose-context needs --headless";
    } else if (o.fullscreen) {
        return "--fullscreen needs a window; drop --headless";
    }
    if (o.noRender && !o.screenshots.empty()) return "--screenshot needs drawing; drop --no-render";
    if (o.noRender && !o.contextLosses.empty()) return "--lose-context needs drawing; drop --no-render";
    // Tests whether a monkey seed is present, not its value, so --monkey 0 counts as well.
    if (o.autoplay && o.monkeySeed) return "--autoplay and --monkey do not go together";
    // Looks at the resulting pace and not at whether --pace was given.
    if (o.pace.isLimited() && !o.autoplay) return "--pace needs --autoplay";
    if (o.safeArea) {
        const auto& [left, top, right, bottom] = *o.safeArea;
        // At least one pixel must remain each way. On a 1024 wide screen, left 500 and right 524
        // add up to 1024 and are refused, while 500 and 523 pass.
        if (left + right >= o.width || top + bottom >= o.height)
            return "--safe-area leaves nothing of the " + std::to_string(o.width) + "x" +
                   std::to_string(o.height) + " screen";
    }
    if (!o.screenshots.empty()) {
        // Checked only when a screenshot is asked for, so a size too large for an image can still
        // be used for a run without one.
        if (const char* problem = engine::detail::imageSizeProblem(static_cast<uint64_t>(o.width),
                                                                   static_cast<uint64_t>(o.height)))
            return "--screenshot cannot capture a " + std::to_string(o.width) + "x" +
                   std::to_string(o.height) + " frame: " + problem;
    }
    return "";
}

}  // namespace

bool Options::parse(const std::vector<std::string>& args, const std::string& defaultResources, Options& out,
                    std::string& error) {
    const std::string latest = latestSeconds();
    const std::string lengthRange = "seconds above 0, at most " + latest;
    const std::string timeRange = "seconds from 0 to " + latest;
    // Resets whatever the caller passed in. The default folder is set before the arguments are
    // read so that --resources can replace it. After a failure `out` holds the options read up to
    // then.
    out = Options();
    out.resources = defaultResources;
    // Each option with a value: how to take it, and what a good value looks like for the message.
    const std::map<std::string, std::pair<Taker, std::string>> valued = {
        {"--size",
         {[&](const std::string& v) { return parseSize(v, out.width, out.height); },
          "WxH, 1 to " + std::to_string(engine::kMaxScreenSide)}},
        {"--resources", {takeText(out.resources), "a folder"}},
        {"--seed", {[&](const std::string& v) { return parseSeed(v, out.seed); }, "an integer"}},
        {"--seconds", {[&](const std::string& v) { return parseSeconds(v, out.seconds); }, lengthRange}},
        {"--script", {takeText(out.script), "a file"}},
        {"--screenshot", {takeCapture(out.screenshots, ".png"), "T:FILE.png, T in " + timeRange}},
        {"--dump", {takeCapture(out.dumps, ""), "T:FILE, T in " + timeRange}},
        {"--scene", {takeText(out.scene), "a scene name"}},
        {"--monkey", {[&](const std::string& v) { return parseSeed(v, out.monkeySeed); }, "an integer"}},
        {"--pace", {[&](const std::string& v) { return Pace::byName(v, out.pace); }, "fast or child"}},
        {"--safe-area",
         {[&](const std::string& v) { return parseInsets(v, out.safeArea); }, "L,T,R,B pixels, 0 to 16384"}},
        {"--stuck-seconds",
         {[&](const std::string& v) {
              // parseSeconds() fills an optional, while this field is a plain number with a
              // default, so the value goes through a local one.
              std::optional<double> seconds;
              if (!parseSeconds(v, seconds)) return false;
              out.stuckSeconds = *seconds;
              return true;
          },
          lengthRange}},
        {"--lose-context",
         {[&](const std::string& v) {
              double seconds = 0.0;
              if (!parseTime(v, true, seconds)) return false;
              // Appends, so each --lose-context adds another loss; order and duplicates stay as
              // given.
              out.contextLosses.push_back(seconds);
              return true;
          },
          timeRange}},
    };
    const std::map<std::string, bool*> flags = {
        {"--fullscreen", &out.fullscreen}, {"--mute", &out.mute},          {"--demo-ads", &out.demoAds},
        {"--headless", &out.headless},     {"--no-render", &out.noRender}, {"--help", &out.help},
        {"--autoplay", &out.autoplay},
    };

    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (auto flag = flags.find(arg); flag != flags.end()) {
            *flag->second = true;
            continue;
        }
        auto option = valued.find(arg);
        if (option == valued.end()) {
            error = "unknown option '" + arg + "' (see --help)";
            return false;
        }
        if (i + 1 == args.size()) {
            error = arg + " needs a value: " + option->second.second;
            return false;
        }
        // The next argument is taken as the value whatever it looks like. That lets "--seed -5"
        // work, and it also makes "--scene --mute" ask for a scene named "--mute".
        const std::string& value = args[++i];
        if (!option->second.first(value)) {
            error = arg + ": bad value '" + value + "', expected " + option->second.second;
            return false;
        }
    }
    // Help skips the conflict checks, but an unknown option or a bad value anywhere on the line
    // has already failed above.
    if (out.help) return true;
    // An empty text means no conflict, so success also clears any old message in `error`.
    error = conflicts(out);
    return error.empty();
}

RunDriver::Settings Options::runSettings() const {
    RunDriver::Settings settings;
    settings.autoplay = autoplay;
    settings.monkeySeed = monkeySeed;
    settings.stuckSeconds = stuckSeconds;
    settings.pace = pace;
    // The folder is only named here, not created.
    settings.photoFolder = DesktopPaths().picturesDir() + "/Velvet Finch";
    return settings;
}

std::string Options::usage() {
    // Only the latest time, added at the end, comes from its constant. The other numbers, such as
    // 1024x768, 10 and 180, are plain text and have to be changed together with the defaults in
    // Options.
    return R"(usage: velvetfinch [options]

  --size WxH            window or offscreen size in pixels (default 1024x768)
  --fullscreen          fill the screen (window only)
  --resources DIR       the art and sound pack (default: the one this build made)
  --seed N              seed of the random numbers instead of the time
  --mute                no sound
  --demo-ads            full-screen ads succeed and show a stand-in ad for 3 s
  --scene NAME          start at this scene instead of the splash scene
  --seconds S           headless: run this long (default 10; autoplay and monkey runs go on
                        until they finish or get stuck); window: quit after S s of game time
  --headless            no window: draw offscreen as fast as possible, 1/60 s per frame
  --no-render           headless without drawing
  --script FILE         replay the input events of FILE (game time: frame n is n/60 s)
  --screenshot T:F.png  headless: save the frame at T seconds as a PNG (repeatable)
  --dump T:F.json       write the scene tree at T seconds of game time as JSON (repeatable)
  --autoplay            play the chain through to the finish page and its photo, then stop
  --pace fast|child     autoplay: the robot's pace (default fast); child reacts after 0.6 s,
                        taps at most twice a second and drags no faster than 0.4 s a stroke
  --safe-area L,T,R,B   the screen's unsafe edges in pixels, told to the game once it launched
  --monkey N            random play (seed N) with help along the chain, for finding faults
  --stuck-seconds S     autoplay and monkey fail when a scene lasts longer (default 180)
  --lose-context T      headless: lose the GL context at T seconds and make it again (repeatable)
  --help                this text

Every time is in seconds of game time, at most )" +
           latestSeconds() + " (a day).\n";
}
