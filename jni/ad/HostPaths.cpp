/*
 * Checks the folders the host supplies and logs what is wrong with them, changing nothing and
 * returning no result. The resource root goes through a chain of tests, from not given to holding
 * no known folder, and the writable folder is tested separately.
 */
#include "HostPaths.h"

#include <sys/stat.h>

#include "JniSupport.h"
#include "engine/io/FileUtils.h"

using engine::LogLevel;

namespace vfjni {
namespace {

constexpr const char* kDataFolders[] = {"Content", "UI", "Sounds", "fonts", "Particle"};

bool isFolder(const std::string& path) {
    // stat() follows symbolic links, so a link to a folder counts. Any failure, such as a denied
    // path, reads as no folder.
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool holdsAnyDataFolder(const std::string& root) {
    // back() needs a non-empty string, which the caller's first test ensures. Both "/res" and
    // "/res/" give "/res/UI".
    const std::string prefix = root.back() == '/' ? root : root + "/";
    // One folder is enough; a partly filled root passes.
    for (const char* folder : kDataFolders)
        if (isFolder(prefix + folder)) return true;
    return false;
}

}  // namespace

void checkHostPaths(const std::string& resourceRoot, const std::string& writableDir) {
    if (resourceRoot.empty())
        logf(LogLevel::Error, kBridgeTag,
             "nativeSetPaths: no resource root given; pictures, sounds and fonts are looked for in the "
             "current folder");
    else if (!isFolder(resourceRoot))
        logf(LogLevel::Error, kBridgeTag,
             "nativeSetPaths: the resource root \"%s\" is missing; no picture, sound or font will load",
             resourceRoot.c_str());
    else if (!holdsAnyDataFolder(resourceRoot))
        logf(
            LogLevel::Error, kBridgeTag,
            "nativeSetPaths: the resource root \"%s\" is empty: it holds none of Content, UI, Sounds, fonts, "
            "Particle; no picture, sound or font will load",
            resourceRoot.c_str());
    if (writableDir.empty())
        logf(LogLevel::Warning, kBridgeTag,
             "nativeSetPaths: no writable folder given; the settings stay in %s",
             engine::FileUtils::getInstance()->getWritablePath().c_str());
}

}  // namespace vfjni
