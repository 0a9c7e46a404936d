#include "Shell/CFSystemFunction.h"

#include "desktop/services/DesktopPaths.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

// On the desktop the pictures folder stands for the external storage.

void CFSystemFunction::refreshDCIM(const std::string& path) {
    engine::log("virtual void CFSystemFunction::refreshDCIM(const std::string&)");
    engine::log("CFSystemFunction: gallery refresh for %s (desktop viewers read the folder themselves)",
                path.c_str());
}

// The photo code adds its own folder inside; the pictures folder itself must exist for that.
std::string CFSystemFunction::getSDCardPath() {
    const std::string pictures = DesktopPaths().picturesDir();
    if (!engine::FileUtils::getInstance()->createDirectory(pictures))
        engine::logError("CFSystemFunction: the pictures folder %s is missing and cannot be made",
                         pictures.c_str());
    return pictures;
}
