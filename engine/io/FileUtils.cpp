/*
 * Finds read-only game data on disk by name, reads it whole under a size cap, and makes the
 * writable folder. The existence check and the readers start from cachedFullPath, which probes the
 * resource root, then the search paths in order, and remembers what it finds. Changing the root or
 * the search paths empties that memory, because a remembered path could otherwise point into a
 * folder no longer in use. Const methods update the cache and the writable-folder flag without a
 * lock, so calls on one object must not overlap between threads.
 */
#include "engine/io/FileUtils.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/io/CappedRead.h"

namespace engine {

namespace {

// An empty folder stays empty rather than turning into "/", so an empty root keeps meaning the
// current folder.
std::string withSlash(const std::string& dir) {
    if (dir.empty() || dir.back() == '/') return dir;
    return dir + '/';
}

// cachedFullPath returns a reference, so a miss needs an empty string that outlives the call.
const std::string kNoPath;

bool isAbsolute(std::string_view path) {
    return !path.empty() && path.front() == '/';
}

bool isRegularFile(const char* path) {
    struct stat info {};
    return ::stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

bool isRegularFile(const std::string& path) {
    return isRegularFile(path.c_str());
}

// A view is not terminated; a copy on the stack keeps the lookup free of allocation.
bool isRegularFile(std::string_view path) {
    char terminated[PATH_MAX];
    // One byte is kept for the terminator; a longer path counts as no file instead of being cut to
    // a different name.
    if (path.size() >= sizeof terminated) return false;
    path.copy(terminated, path.size());
    terminated[path.size()] = '\0';
    return isRegularFile(terminated);
}

bool isDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string defaultWritablePath() {
    // Relative or empty values of either variable are skipped. With only HOME=/home/player set,
    // the result is "/home/player/.local/share/velvetfinch/".
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
        return withSlash(data) + "velvetfinch/";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return withSlash(home) + ".local/share/velvetfinch/";
    return "/tmp/velvetfinch/";
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

FileUtils::FileUtils() {
    m_searchPaths.reserve(8);
}

void FileUtils::setResourceRoot(const std::string& dir) {
    // The full paths handed out go back into the loaders, which take them as they are: under a
    // relative root they would be looked up under the root a second time.
    std::string root = dir;
    std::error_code code;
    if (!root.empty() && !isAbsolute(root)) {
        // The error_code overload reports failure without throwing, and the root then stays
        // relative. Started in /opt/game, "data/../res" becomes "/opt/game/res", and withSlash
        // adds the final '/'.
        const std::filesystem::path absolute = std::filesystem::absolute(root, code);
        if (!code) root = absolute.lexically_normal().string();
    }
    m_root = withSlash(root);
    m_cache.clear();
}

void FileUtils::addSearchPath(const std::string& relativeOrAbsolute) {
    // Paths are compared as text, so "hd" and "hd/" count as two. A repeated path keeps its first,
    // higher place in the search order.
    if (std::find(m_searchPaths.begin(), m_searchPaths.end(), relativeOrAbsolute) != m_searchPaths.end())
        return;
    m_searchPaths.push_back(relativeOrAbsolute);
    m_cache.clear();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    m_searchPaths.clear();
    m_cache.clear();
    for (const auto& path : paths)
        addSearchPath(path);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    return cachedFullPath(name);
}

// A relative hit is returned without touching the disk, so a file deleted since is still reported
// until the cache is cleared. Misses are not stored, so a file that appears later is found. The
// references survive later insertions because unordered_map does not move its elements when it
// rehashes.
const std::string& FileUtils::cachedFullPath(std::string_view name) const {
    if (name.empty()) return kNoPath;
    auto hit = m_cache.find(name);
    if (isAbsolute(name)) {
        // Checked every time: an absolute name may point anywhere, and the file may have gone.
        if (!isRegularFile(name)) return kNoPath;
        if (hit == m_cache.end()) hit = m_cache.emplace(std::string(name), std::string(name)).first;
        return hit->second;
    }
    if (hit != m_cache.end()) return hit->second;
    if (leadsOutOfFolder(name)) {
        logWarning("FileUtils: refusing '%.*s': it leads out of the resource folders",
                   static_cast<int>(name.size()), name.data());
        return kNoPath;
    }
    std::string candidate = m_root;
    candidate += name;
    if (!isRegularFile(candidate)) {
        candidate.clear();
        for (const auto& searchPath : m_searchPaths) {
            // With root "/opt/game/" and search path "hd", the name "a.png" is tried as
            // "/opt/game/hd/a.png".
            std::string path = searchFolder(searchPath);
            path += name;
            if (isRegularFile(path)) {
                candidate = std::move(path);
                break;
            }
        }
        if (candidate.empty()) return kNoPath;
    }
    return m_cache.emplace(std::string(name), std::move(candidate)).first->second;
}

bool FileUtils::leadsOutOfFolder(std::string_view name) {
    // Depth below the starting folder: "a/../b" goes 1, 0, 1 and is accepted, while "a/../../b"
    // reaches -1 and is refused at once. Only the text is examined, so links are not resolved.
    int depth = 0;
    std::string_view rest(name);
    while (!rest.empty()) {
        const size_t slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (segment.empty() || segment == ".") continue;
        if (segment == "..") {
            if (--depth < 0) return true;
        } else {
            ++depth;
        }
    }
    return false;
}

bool FileUtils::isFileExist(const std::string& fullPath) const {
    return !cachedFullPath(fullPath).empty();
}

bool FileUtils::getFileData(const std::string& fullPath, std::vector<uint8_t>& out, uint64_t maxBytes) const {
    out.clear();
    const std::string& path = cachedFullPath(fullPath);
    if (path.empty()) {
        logError("FileUtils: cannot find '%s'", fullPath.c_str());
        return false;
    }
    std::string problem;
    if (detail::readFileCapped(path, maxBytes, out, problem) == detail::ReadStatus::Ok) return true;
    logError("FileUtils: cannot read '%s': %s", path.c_str(), problem.c_str());
    return false;
}

std::string FileUtils::getStringFromFile(const std::string& fullPath) const {
    std::vector<uint8_t> data;
    if (!getFileData(fullPath, data)) return {};
    return std::string(data.begin(), data.end());
}

std::string FileUtils::getWritablePath() const {
    std::string path = m_writablePath.empty() ? defaultWritablePath() : m_writablePath;
    if (!m_writableReady) {
        // Tried once per setting: a folder that cannot be made is logged once, not on every call.
        m_writableReady = true;
        // The result is not passed on: the path is returned even when the folder could not be
        // made.
        createDirectory(path);
    }
    return path;
}

void FileUtils::setWritablePath(const std::string& dir) {
    m_writablePath = withSlash(dir);
    m_writableReady = false;
}

// For "/a/b/c" this makes "/a", "/a/b" and then the whole path. The search for slashes starts at
// index 1 so that the leading '/' does not produce an empty name. The process umask still applies
// to the mode.
bool FileUtils::createDirectory(const std::string& path, unsigned mode) const {
    if (path.empty()) return false;
    // Each parent in turn; an existing one is fine, the final check says whether it worked.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), static_cast<mode_t>(mode));
    // errno is saved here because the stat call in isDirectory may overwrite it before it is
    // logged.
    const int error = ::mkdir(path.c_str(), static_cast<mode_t>(mode)) == 0 ? 0 : errno;
    if (isDirectory(path)) return true;
    logError("FileUtils: cannot create the folder '%s': %s", path.c_str(), std::strerror(error));
    return false;
}

std::string FileUtils::searchFolder(const std::string& searchPath) const {
    return isAbsolute(searchPath) ? withSlash(searchPath) : m_root + withSlash(searchPath);
}

}  // namespace engine
