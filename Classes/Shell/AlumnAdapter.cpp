#include "Shell/AlumnAdapter.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "Component/GridlarkHelper.h"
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
        dialog->setContentText("Your image was saved to your Camera Roll!");
    } else {
        dialog->setContentText(
            "Your image was unable to be saved. Please check your device storage and try again.");
        dialog->setPositiveBtnText("OK");
    }
    scene->addChild(dialog, kDialogZOrder);
}

}  // namespace

void AlumnAdapter::saveToAlumn(engine::Image* image) {
    char fileName[32];
    std::snprintf(fileName, sizeof fileName, "%ld", static_cast<long>(GridlarkHelper::milliSecondNow()));

    CFSystemFunction system;
    const std::string storage = system.getSDCardPath();
    // Without a storage path the folder would land at the file-system root.
    if (storage.empty()) {
        engine::log("AlumnAdapter::saveToAlumn: the host gave no storage path, the photo is not saved");
        showResult(false);
        return;
    }

    const std::string folder = storage + "/" + kFolderName;
    // All permission bits for the gallery folder, whatever the process umask; an existing folder is fine.
    const mode_t previous = ::umask(0);
    ::mkdir(folder.c_str(), 0777);
    ::umask(previous);

    const std::string path = folder + "/" + fileName + ".jpg";
    engine::log("Android: AlumnAdapter::saveToAlumn at %s", path.c_str());
    const bool saved = image && image->saveToFile(path, true);
    if (!image) engine::log("AlumnAdapter::saveToAlumn: no image to save");
    showResult(saved);
    system.refreshDCIM(path);
}
