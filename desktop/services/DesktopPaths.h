#pragma once

#include <functional>
#include <string>

// Where the desktop keeps the player's files, after the XDG conventions: photos in the user's
// pictures folder (XDG_PICTURES_DIR of user-dirs.dirs, else ~/Pictures), settings and the game's
// writable folder under $XDG_DATA_HOME/velvetfinch (else ~/.local/share/velvetfinch).
class DesktopPaths {
public:
    // Reads an environment variable; "" when it is unset.
    using Environment = std::function<std::string(const char* name)>;

    // The process environment.
    DesktopPaths();
    explicit DesktopPaths(Environment environment);

    // $HOME, else the account's home folder from the password database.
    std::string home() const;
    std::string picturesDir() const;
    std::string dataDir() const;
    std::string settingsFile() const { return dataDir() + "/settings.xml"; }
    // Ends with '/', as the engine's writable path does.
    std::string writableDir() const { return dataDir() + "/"; }

private:
    // The home folder to put "/sub" after ("" for the root, so no "//" appears).
    std::string homePrefix() const;
    // An XDG base folder: the variable when it holds an absolute path, else home + fallback.
    std::string baseDir(const char* variable, const char* fallback) const;
    // The value of `key` in user-dirs.dirs with $HOME expanded, or "" when it is not there.
    std::string userDir(const std::string& key) const;

    Environment m_environment;
};
