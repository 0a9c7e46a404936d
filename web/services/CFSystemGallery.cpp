#include "Shell/CFSystemFunction.h"

#include <emscripten.h>

#include <string>

#include "Shell/Dialog.h"
#include "autoplay/SceneReader.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scene.h"

// In the browser the page's file system stands for the external storage, and a saved photo is
// handed to the browser as a download.

namespace {

// clang-format off
EM_JS(void, vf_offer_download, (const char* file), {
    var path = UTF8ToString(file);
    var bytes;
    try {
        bytes = FS.readFile(path);
    } catch (e) {
        console.warn('CFSystemFunction: no photo at ' + path + ' to download');
        return;
    }
    var name = path.substring(path.lastIndexOf('/') + 1);
    var url = URL.createObjectURL(new Blob([bytes], {type: 'image/jpeg'}));
    var link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    // The browser has taken its copy once the click is handled.
    setTimeout(function() { URL.revokeObjectURL(url); }, 10000);
    Module.vfDownloads = (Module.vfDownloads || []).concat([name]);
});
// What the player read about the photo, for the page (the dialog is up by now).
EM_JS(void, vf_page_photo_message, (const char* text), { Module.vfPhotoMessage = UTF8ToString(text); });
// clang-format on

std::string shownMessage() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    auto* dialog = scene ? dynamic_cast<Dialog*>(SceneReader::findClass(scene, "Dialog")) : nullptr;
    return dialog && dialog->getContentLabel() ? dialog->getContentLabel()->getString() : "";
}

}  // namespace

// The photo has just been written: the player gets it as a download.
void CFSystemFunction::refreshDCIM(const std::string& path) {
    engine::log("virtual void CFSystemFunction::refreshDCIM(const std::string&)");
    engine::log("CFSystemFunction: offering %s as a download", path.c_str());
    vf_offer_download(path.c_str());
    vf_page_photo_message(shownMessage().c_str());
}
