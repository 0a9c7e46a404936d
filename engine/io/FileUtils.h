#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/io/FileLimits.h"

namespace engine {

// Finds read-only game data by name and owns the writable folder.
//
// A relative name is looked up directly under the resource root, then under each search path in
// order (a relative search path lies under the root); the first existing regular file wins. An
// absolute name is used as it is. Names whose ".." segments climb above their starting folder are
// refused, since names also come from data files. Hits are cached until the paths change.
class FileUtils {
public:
    static FileUtils* getInstance();

    FileUtils();
    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

    // An empty root means the current folder; a relative one is made absolute here.
    void setResourceRoot(const std::string& dir);
    const std::string& getResourceRoot() const { return m_root; }
    // Adding a path that is already listed does nothing.
    void addSearchPath(const std::string& relativeOrAbsolute);
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }

    // The full path of the first match, or "" when there is none (callers log the miss).
    std::string fullPathForFilename(const std::string& name) const;
    // The same without a copy: the reference is to the lookup cache and stays valid until the root or
    // the search paths change or the cache is purged. A name seen before builds no string.
    const std::string& cachedFullPath(std::string_view name) const;

    // True when the relative name's ".." segments would take it above the folder it is looked up in.
    static bool leadsOutOfFolder(std::string_view name);

    // These take a full path; a relative one goes through fullPathForFilename first.
    bool isFileExist(const std::string& fullPath) const;
    // False, with a log line, when the file cannot be read or is larger than `maxBytes` (checked
    // before reading; callers pass their kind's cap from FileLimits); out is then empty.
    bool getFileData(const std::string& fullPath, std::vector<uint8_t>& out,
                     uint64_t maxBytes = FileLimits::kData) const;
    // The file's bytes as text, or "" when it cannot be read.
    std::string getStringFromFile(const std::string& fullPath) const;

    // Ends with '/'; the folder is created on first use. Defaults to a per-user data folder.
    std::string getWritablePath() const;
    // An empty dir restores the default.
    void setWritablePath(const std::string& dir);
    // Creates the folder and any missing parents; true when it exists as a folder afterwards.
    bool createDirectory(const std::string& path, unsigned mode = 0755) const;

    void purgeCachedEntries() { m_cache.clear(); }

private:
    std::string searchFolder(const std::string& searchPath) const;

    std::string m_root;
    std::vector<std::string> m_searchPaths;
    std::string m_writablePath;
    mutable bool m_writableReady = false;
    // Looked up by view, so a hit builds no key.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    // Names to full paths; absolute names map to themselves and are checked on every lookup.
    mutable std::unordered_map<std::string, std::string, NameHash, std::equal_to<>> m_cache;
};

}  // namespace engine
