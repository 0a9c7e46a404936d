/*
 * Turns environment variables, the password database and the user's directory list into folder
 * paths. Variables are looked up through m_environment, so a caller can supply its own source.
 * picturesDir() tries userDir() first, while dataDir() goes straight to baseDir(); both fall back
 * to a folder under homePrefix(). Nothing is cached and no folder is created here: each call reads
 * its sources again.
 */
#include "desktop/services/DesktopPaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/io/CappedRead.h"
#include "engine/io/FileLimits.h"

namespace {

// Text with nothing but blanks has no first character to keep, and substr() from npos would throw.
// The \r in the set drops the end of a CRLF line, which getline leaves behind.
std::string trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string withoutTrailingSlash(std::string path) {
    // Stops at one character, so "/data//" becomes "/data" but the root stays "/".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

}  // namespace

DesktopPaths::DesktopPaths()
    : DesktopPaths([](const char* name) {
          // getenv gives null for an unset variable, and a std::string can't be built from null.
          const char* value = std::getenv(name);
          return std::string(value ? value : "");
      }) {}

DesktopPaths::DesktopPaths(Environment environment) : m_environment(std::move(environment)) {}

std::string DesktopPaths::home() const {
    std::string home = m_environment("HOME");
    if (home.empty()) {
        if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) home = entry->pw_dir;
    }
    return withoutTrailingSlash(home.empty() ? "/" : home);
}

std::string DesktopPaths::homePrefix() const {
    const std::string folder = home();
    return folder == "/" ? "" : folder;
}

std::string DesktopPaths::baseDir(const char* variable, const char* fallback) const {
    // Relative values are invalid by the XDG rules and are ignored.
    const std::string value = m_environment(variable);
    if (!value.empty() && value.front() == '/') return withoutTrailingSlash(value);
    return homePrefix() + fallback;
}

std::string DesktopPaths::userDir(const std::string& key) const {
    // Someone else's file: a FIFO would block the open, a huge one would be read whole.
    const std::string config = baseDir("XDG_CONFIG_HOME", "/.config") + "/user-dirs.dirs";
    std::string text;
    std::string problem;
    const engine::detail::ReadStatus status =
        engine::detail::readFileCapped(config, engine::FileLimits::kSettings, text, problem);
    if (status != engine::detail::ReadStatus::Ok) {
        if (status != engine::detail::ReadStatus::Missing)
            engine::logWarning("DesktopPaths: ignoring '%s': %s", config.c_str(), problem.c_str());
        // An empty result sends picturesDir() to its default, so an unreadable file costs only the
        // custom folder.
        return {};
    }
    std::istringstream file(text);
    std::string line;
    std::string found;
    while (std::getline(file, line)) {
        line = trim(line);
        if (line.empty() || line.front() == '#') continue;
        // Splits at the first '=', so a later one stays in the value.
        const size_t equals = line.find('=');
        if (equals == std::string::npos || trim(line.substr(0, equals)) != key) continue;
        std::string value = trim(line.substr(equals + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0) {
            // With the home folder /home/user, "$HOME/Photos" gives "/home/user/Photos": substr(5)
            // keeps the slash after $HOME.
            value = homePrefix() + value.substr(5);
        } else if (value.empty() || value.front() != '/') {
            continue;  // only $HOME-relative or absolute paths are valid
        }
        found = withoutTrailingSlash(value);  // the last valid line wins, as in xdg-user-dir
    }
    return found;
}

std::string DesktopPaths::picturesDir() const {
    const std::string configured = userDir("XDG_PICTURES_DIR");
    return configured.empty() ? homePrefix() + "/Pictures" : configured;
}

std::string DesktopPaths::dataDir() const {
    return baseDir("XDG_DATA_HOME", "/.local/share") + "/velvetfinch";
}
