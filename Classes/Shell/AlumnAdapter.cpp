#include "Shell/AlumnAdapter.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "Component/Util.h"
#include "Shell/CFSystemFunction.h"
#include "Shell/Dialog.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/Image.h"
#include "engine/nodes/Scene.h"

namespace {

constexpr const char* kFolderName = "Velvet Finch";
constexpr int kDialogZOrder = 9999;
constexpr long kDialogUserData = 1;

std::string& savedText() {
    static std::string text = "Your image was saved to your Camera Roll!";
    return text;
}

void showResult(bool saved) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) {
        engine::log("AlumnAdapter::saveToAlumn: no running scene to show the result on");
        return;
    }
    void* userData = reinterpret_cast<void*>(kDialogUserData);
    Dialog* dialog = saved ? Dialog::create(engine::Size(580, 450), userData, 1)
                           : Dialog::create(engine::Size(650, 400), userData, 1);
    if (!dialog) return;
    if (saved) {
        dialog->setContentText(savedText().c_str());
    } else {
        dialog->setContentText(
            "Your image was unable to be saved. Please check your device storage and try again.");
        dialog->setPositiveBtnText("OK");
    }
    scene->addChild(dialog, kDialogZOrder);
}

// Makes the gallery folder (an existing one is fine) and logs the real cause when that fails, so the
// failed write after it is not blamed on a missing file.
bool makeFolder(const std::string& folder) {
    // Others may look but never write; the user's umask may narrow that further.
    const int made = ::mkdir(folder.c_str(), 0755);
    const int error = made == 0 ? 0 : errno;
    if (made == 0) return true;
    struct stat status {};
    if (error == EEXIST && ::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return true;
    engine::logError("AlumnAdapter::saveToAlumn: cannot make the folder '%s': %s", folder.c_str(),
                     error == EEXIST ? "a file of that name is in the way" : std::strerror(error));
    return false;
}

// A copy of `from` at `to`; false (quietly: the caller encodes instead) when it cannot be made.
bool copyEncoded(const std::string& from, const std::string& to) {
    if (from.empty()) return false;
    std::error_code error;
    return std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error) &&
           !error;
}

}  // namespace

void AlumnAdapter::setSavedText(const std::string& text) {
    savedText() = text;
}

void AlumnAdapter::saveToAlumn(engine::Image* image, const std::string& encoded) {
    CFSystemFunction system;
    const std::string storage = system.getSDCardPath();
    // Without a storage path the folder would land at the file-system root.
    if (storage.empty()) {
        engine::log("AlumnAdapter::saveToAlumn: the host gave no storage path, the photo is not saved");
        showResult(false);
        return;
    }

    const std::string folder = storage + "/" + kFolderName;
    const std::string path = folder + "/" + Util::getPhotoFileName();
    engine::log("Android: AlumnAdapter::saveToAlumn at %s", path.c_str());
    bool saved = false;
    if (!image)
        engine::log("AlumnAdapter::saveToAlumn: no image to save");
    else if (makeFolder(folder))
        saved = copyEncoded(encoded, path) || image->saveToFile(path, true);
    showResult(saved);
    system.refreshDCIM(path);
}
