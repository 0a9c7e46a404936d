/*
 * Keeps typed settings in memory and saves them as an XML file with a backup beside it. The first
 * access loads the file, falling back to the backup when the main one is missing or unusable;
 * getters and setters then work on the map alone. Changes reach the disk only through flush, which
 * writes a temporary file, turns the old main file into the backup and moves the new one into
 * place. The load records whether the main file was read whole, and flush relies on that to avoid
 * replacing a good backup with a bad file.
 */
#include "engine/io/KeyValueStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <pugixml.hpp>
#include <string_view>
#include <type_traits>

#include "engine/base/Log.h"
#include "engine/io/CappedRead.h"
#include "engine/io/DecimalText.h"
#include "engine/io/FileLimits.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TemporaryFile.h"

namespace engine {

namespace {

using detail::StoredValue;
using Values = std::map<std::string, StoredValue>;

// Indexed like the alternatives of StoredValue.
constexpr const char* kTypeNames[] = {"bool", "int", "float", "double", "string"};

// Names tried for a file moved aside before giving up.
constexpr int kMaxAsideNames = 16;

// Line ends are kept as written so strings holding '\r' come back unchanged; a string of spaces
// alone in its entry is kept too.
constexpr unsigned kParseFlags = (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata_single;

template <class T>
std::string numberText(T value) {
    // Ample for the shortest form of these types: the longest double, such as
    // "-1.7976931348623157e+308", takes 24 characters, so the result needs no error check.
    char buffer[64];
    // Shortest text that reads back as exactly the same value, independent of the locale.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

template <class T>
bool parseNumber(const char* text, StoredValue& out) {
    T value{};
    const char* end = text + std::strlen(text);
    if constexpr (std::is_floating_point_v<T>) {
        if (!parseDecimal(std::string_view(text, static_cast<size_t>(end - text)), value)) return false;
    } else {
        const auto result = std::from_chars(text, end, value);
        // The number must fill the whole text: "12px" stops at 'p' and is refused, as are an empty
        // text and a value too large for the type.
        if (result.ec != std::errc() || result.ptr != end || end == text) return false;
    }
    // T selects the alternative held, so a float entry stays a float and is saved as one again.
    out = value;
    return true;
}

// The case numbers follow the order of the alternatives in StoredValue, as kTypeNames does. Change
// all of them together, including numberOf: a new type that fell into the default branch here
// would make std::get throw.
std::string valueText(const StoredValue& value) {
    switch (value.index()) {
        case 0:
            return std::get<bool>(value) ? "true" : "false";
        case 1:
            return numberText(std::get<int>(value));
        case 2:
            return numberText(std::get<float>(value));
        case 3:
            return numberText(std::get<double>(value));
        default:
            return std::get<std::string>(value);
    }
}

bool parseValue(const char* type, const char* text, StoredValue& out) {
    if (std::strcmp(type, "bool") == 0) {
        // Only the exact words are accepted; "1" or "True" makes the entry bad.
        if (std::strcmp(text, "true") != 0 && std::strcmp(text, "false") != 0) return false;
        out = std::strcmp(text, "true") == 0;
        return true;
    }
    if (std::strcmp(type, "int") == 0) return parseNumber<int>(text, out);
    if (std::strcmp(type, "float") == 0) return parseNumber<float>(text, out);
    if (std::strcmp(type, "double") == 0) return parseNumber<double>(text, out);
    if (std::strcmp(type, "string") == 0) {
        // The string is built explicitly because under older C++17 rules a bare char pointer
        // assigned to the variant could pick the bool alternative.
        out = std::string(text);
        return true;
    }
    return false;
}

// Lets the numeric getters read across types: an int, float or bool fits a double exactly. Text is
// not parsed, so a stored string "5" has no number and the getter returns its default.
std::optional<double> numberOf(const StoredValue& value) {
    switch (value.index()) {
        case 0:
            return std::get<bool>(value) ? 1.0 : 0.0;
        case 1:
            return std::get<int>(value);
        case 2:
            return std::get<float>(value);
        case 3:
            return std::get<double>(value);
        default:
            return std::nullopt;
    }
}

// Corrupt means the content is bad and the file may be moved aside. Unreadable means the content
// is unknown, for instance after a read error, so loading leaves the file where it is.
enum class ReadResult { Missing, Unreadable, Corrupt, Good };

// On Corrupt, `out` may already hold the entries that came before the bad one, so the caller must
// discard it unless the result is Good.
ReadResult readSettings(const std::string& path, Values& out, std::string& problem) {
    out.clear();
    std::string text;
    switch (detail::readFileCapped(path, FileLimits::kSettings, text, problem)) {
        case detail::ReadStatus::Missing:
            return ReadResult::Missing;
        case detail::ReadStatus::Failed:
            return ReadResult::Unreadable;
        case detail::ReadStatus::NotRegular:
        case detail::ReadStatus::TooLarge:
            // Never a settings file the game wrote: treated like one that is corrupt.
            return ReadResult::Corrupt;
        case detail::ReadStatus::Ok:
            break;
    }
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size(), kParseFlags);
    // Running out of memory says nothing about the file, so it must not be treated as corrupt and
    // moved away.
    if (parsed.status == pugi::status_out_of_memory) {
        problem = parsed.description();
        return ReadResult::Unreadable;
    }
    if (!parsed) {
        problem = std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset);
        return ReadResult::Corrupt;
    }
    const pugi::xml_node root = document.document_element();
    // The root name is compared exactly, so well-formed XML of another kind is refused here.
    if (std::strcmp(root.name(), "settings") != 0) {
        problem = "no <settings> element";
        return ReadResult::Corrupt;
    }
    for (const pugi::xml_node entry : root.children()) {
        if (entry.type() != pugi::node_element) continue;
        const char* key = entry.attribute("key").value();
        StoredValue value;
        // One bad entry rejects the whole file. Skipping it instead would lose that setting for
        // good at the next flush, while a rejected file gives way to the backup. A missing
        // attribute reads as "", so it fails here too.
        if (std::strcmp(entry.name(), "entry") != 0 || *key == '\0' ||
            !parseValue(entry.attribute("type").value(), entry.text().get(), value)) {
            problem = std::string("bad entry '") + key + "'";
            return ReadResult::Corrupt;
        }
        // When a key appears twice, the later entry wins.
        out[key] = std::move(value);
    }
    return ReadResult::Good;
}

// pugixml may deliver the document in several pieces, so each write appends.
struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

std::string serialise(const Values& values) {
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = document.append_child("settings");
    // The map is sorted by key, so equal contents give identical text whatever the order of the
    // set calls.
    for (const auto& [key, value] : values) {
        pugi::xml_node entry = root.append_child("entry");
        entry.append_attribute("key") = key.c_str();
        entry.append_attribute("type") = kTypeNames[value.index()];
        const std::string text = valueText(value);
        // An empty string becomes an entry without text, which readSettings reads back as "".
        if (!text.empty()) entry.append_child(pugi::node_pcdata).set_value(text.c_str());
    }
    StringWriter writer;
    document.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
    // The explicit move is needed: a member of a local object is not moved by itself on return.
    return std::move(writer.text);
}

// "settings.xml" gives ".", "/settings.xml" gives "/" and "/a/settings.xml" gives "/a".
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A rename changes the folder, not the file, so the folder needs its own fsync for the new name to
// survive a power cut.
bool syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    // Saved before close, which may change errno.
    const int error = synced ? 0 : errno;
    if (fd >= 0) ::close(fd);
    if (!synced)
        logError("KeyValueStore: cannot sync the folder '%s': %s", folder.c_str(), std::strerror(error));
    return synced;
}

// Moves the file to "<path>.corrupt", or the next free "<path>.corrupt.<n>" when something that
// cannot be replaced (a folder) holds that name. The name taken, or "" (logged) when none was.
std::string moveAside(const std::string& path) {
    const std::string aside = path + ".corrupt";
    int error = 0;
    // Tries ".corrupt", then ".corrupt.1" up to ".corrupt.15".
    for (int attempt = 0; attempt < kMaxAsideNames; ++attempt) {
        std::string name = attempt == 0 ? aside : aside + "." + std::to_string(attempt);
        // rename replaces an ordinary file of that name, so an earlier ".corrupt" file gives way
        // to the newest one.
        if (::rename(path.c_str(), name.c_str()) == 0) return name;
        error = errno;
        // These errors mean the name is taken by something rename cannot replace, so another name
        // may work. Other errors, such as a missing permission, end the search.
        if (error != EEXIST && error != ENOTEMPTY && error != EISDIR && error != ENOTDIR) break;
    }
    logError("KeyValueStore: cannot move '%s' aside: %s", path.c_str(), std::strerror(error));
    return {};
}

// Logs what went wrong with a file that could not be used; corrupt ones are moved aside.
void reportUnusable(ReadResult result, const std::string& path, const std::string& problem) {
    // Missing is not logged, since a first start has no file yet.
    if (result == ReadResult::Corrupt) {
        const std::string aside = moveAside(path);
        if (aside.empty())
            logError("KeyValueStore: '%s' is corrupt (%s)", path.c_str(), problem.c_str());
        else
            logError("KeyValueStore: '%s' is corrupt (%s); keeping it as '%s'", path.c_str(), problem.c_str(),
                     aside.c_str());
    } else if (result == ReadResult::Unreadable) {
        logError("KeyValueStore: cannot read '%s' (%s)", path.c_str(), problem.c_str());
    }
}

}  // namespace

KeyValueStore* KeyValueStore::getInstance() {
    static KeyValueStore instance;
    return &instance;
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) {
    const StoredValue* value = find(key);
    if (!value) return defaultValue;
    const std::optional<double> number = numberOf(*value);
    if (!number || std::isnan(*number)) return defaultValue;
    // A nonzero number counts as true, so a stored 5 or 0.5 gives true. A stored string gives the
    // default, even if it reads "true".
    return *number != 0.0;
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) {
    const StoredValue* value = find(key);
    if (!value) return defaultValue;
    const std::optional<double> number = numberOf(*value);
    // NaN must be caught here: it fails both range comparisons below and would reach the cast,
    // which is undefined for it.
    if (!number || std::isnan(*number)) return defaultValue;
    // Clamped first: converting an out-of-range floating value to int is undefined.
    if (*number >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (*number <= static_cast<double>(INT_MIN)) return INT_MIN;
    // The fraction is cut towards zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int>(*number);
}

float KeyValueStore::getFloatForKey(const std::string& key, float defaultValue) {
    const StoredValue* value = find(key);
    if (!value) return defaultValue;
    const std::optional<double> number = numberOf(*value);
    if (!number) return defaultValue;
    constexpr double kMax = std::numeric_limits<float>::max();
    // A double beyond the float range, such as 1e39, becomes infinity, because casting it directly
    // is undefined. NaN fails both tests and passes through as NaN.
    if (*number > kMax) return std::numeric_limits<float>::infinity();
    if (*number < -kMax) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(*number);
}

double KeyValueStore::getDoubleForKey(const std::string& key, double defaultValue) {
    const StoredValue* value = find(key);
    if (!value) return defaultValue;
    return numberOf(*value).value_or(defaultValue);
}

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& defaultValue) {
    const StoredValue* value = find(key);
    // Numbers are not turned into text: a key set as an integer gives the default here.
    if (!value || !std::holds_alternative<std::string>(*value)) return defaultValue;
    return std::get<std::string>(*value);
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    store(key, value);
}
void KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    store(key, value);
}
void KeyValueStore::setFloatForKey(const std::string& key, float value) {
    // Stored as float, 0.1f is saved as "0.1"; widened to double first, it would be written as
    // 0.10000000149011612.
    store(key, value);
}
void KeyValueStore::setDoubleForKey(const std::string& key, double value) {
    store(key, value);
}

void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    // The file holds C strings: a NUL would silently cut the value short on the way back.
    if (value.find('\0') != std::string::npos) {
        logError("KeyValueStore: refusing a value for '%s' that holds a NUL character", key.c_str());
        // The key keeps whatever value it had before.
        return;
    }
    store(key, value);
}

bool KeyValueStore::hasKey(const std::string& key) const {
    ensureLoaded();
    return m_values.count(key) != 0;
}

void KeyValueStore::removeKey(const std::string& key) {
    // Loading must come first, or the key would return when the file is read later.
    ensureLoaded();
    m_values.erase(key);
}

bool KeyValueStore::flush() {
    // Without this, a flush before any other access would save an empty map over the existing
    // settings.
    ensureLoaded();
    const std::string& path = getFilePath();
    const std::string preferredTemp = path + ".tmp";
    const std::string backup = path + ".bak";
    const std::string text = serialise(m_values);
    // A leftover of a crashed save holds nothing the main file or the backup lacks; unlink drops a
    // link itself, never what it points to.
    ::unlink(preferredTemp.c_str());
    detail::TemporaryFile temp;
    std::string error;
    // The new text must be on disk before any rename, or a power cut could leave the main name on
    // an incomplete file after the old one had moved.
    if (!temp.create(preferredTemp, error) || !temp.write(text.data(), text.size(), error) ||
        !temp.sync(error)) {
        logError("KeyValueStore: cannot write %s", error.c_str());
        return false;
    }
    // From here on a crash leaves either the main file or the backup whole, and loading takes the
    // backup when the main file is missing or torn.
    struct stat info {};
    // lstat looks at the name itself, so even a dangling link counts as present and is moved
    // rather than followed.
    if (::lstat(path.c_str(), &info) == 0) {
        if (m_mainReadWhole) {
            // Replaces the older backup in one step. Until the move below, only the backup exists
            // under a name that loading looks for.
            if (::rename(path.c_str(), backup.c_str()) != 0) {
                logError("KeyValueStore: cannot keep '%s' as backup: %s", path.c_str(), std::strerror(errno));
                return false;
            }
        } else {
            // A main file that could not be read may hold nothing good: it never replaces the backup.
            const std::string aside = moveAside(path);
            // Stops while the unread file is still in place, rather than letting the final move
            // overwrite it.
            if (aside.empty()) return false;
            logError("KeyValueStore: '%s' was not read; keeping it as '%s', not as the backup", path.c_str(),
                     aside.c_str());
        }
    }
    // If this fails after the old file became the backup, the values are still in memory. A retry
    // then finds no main file, skips the backup step and leaves that backup as it is.
    if (!temp.moveTo(path, error)) {
        logError("KeyValueStore: cannot replace %s", error.c_str());
        return false;
    }
    // The main file now holds what this store wrote, so the next flush may turn it into the
    // backup.
    m_mainReadWhole = true;
    // False here means that the new file is in place but the folder sync did not succeed.
    return syncFolder(folderOf(path));
}

// Changes not yet flushed are dropped, and the new file is read at the next access. An empty path
// selects the default again.
void KeyValueStore::setFilePath(const std::string& path) {
    m_path = path;
    m_loaded = false;
    m_values.clear();
}

const std::string& KeyValueStore::getFilePath() const {
    // The default is worked out once and kept, so a later change of the writable folder has no
    // effect until setFilePath is called with an empty path.
    if (m_path.empty()) m_path = FileUtils::getInstance()->getWritablePath() + "settings.xml";
    return m_path;
}

void KeyValueStore::reload() {
    // The map is emptied when loading starts, so unsaved changes are lost.
    m_loaded = false;
    ensureLoaded();
}

void KeyValueStore::ensureLoaded() const {
    if (m_loaded) return;
    // Set before reading, so a missing or bad file is handled once and not again on each access.
    m_loaded = true;
    m_values.clear();
    const std::string& path = getFilePath();
    std::string problem;
    const ReadResult main = readSettings(path, m_values, problem);
    // Stays false when the values come from the backup, so the next flush moves an unusable main
    // file aside instead of renaming it over that good backup.
    m_mainReadWhole = main == ReadResult::Good;
    if (m_mainReadWhole) return;
    reportUnusable(main, path, problem);

    const std::string backup = path + ".bak";
    // readSettings empties the map first, which also drops entries left from a corrupt main file.
    const ReadResult previous = readSettings(backup, m_values, problem);
    if (previous == ReadResult::Good) {
        log("KeyValueStore: read the previous settings from '%s'", backup.c_str());
        return;
    }
    // A corrupt backup may have left some entries behind; the store then starts empty.
    m_values.clear();
    reportUnusable(previous, backup, problem);
}

// The pointer leads into the map and holds until the key is removed or the map is cleared, so the
// getters use it at once.
const StoredValue* KeyValueStore::find(const std::string& key) {
    ensureLoaded();
    const auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &it->second;
}

void KeyValueStore::store(const std::string& key, StoredValue value) {
    // An empty key must not reach the file: readSettings treats such an entry as corrupt and would
    // reject all the settings with it.
    if (key.empty()) {
        logError("KeyValueStore: ignoring a value without a key");
        return;
    }
    // Loading clears the map, so a value stored before it would be wiped by the first read.
    ensureLoaded();
    // The type is replaced along with the value: a key set as an int and then as a string is saved
    // as a string.
    m_values[key] = std::move(value);
}

}  // namespace engine
