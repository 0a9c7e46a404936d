#include "Shell/CFSystemFunction.h"

#include <emscripten.h>

#include "desktop/services/DesktopPaths.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

// The browser's device services: the page's file system stands for the external storage, and a
// saved photo is handed to the browser as a download. The pages and dialogs the Android host would
// open do not exist here, so each says so in one log line.

namespace {

void notInBrowser(const char* what) {
    engine::log("CFSystemFunction: %s is not available in the browser", what);
}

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
    var url = URL.createObjectURL(new Blob([bytes], {
        type:
            'image/jpeg'
    }));
    var link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    // The browser has taken its copy once the click is handled.
    setTimeout(
        function() { URL.revokeObjectURL(url); }, 10000);
    Module.vfDownloads = (Module.vfDownloads || []).concat([name]);
});

}  // namespace

void CFSystemFunction::sendEmail(const std::string&, const std::string&) {
    notInBrowser("sending mail");
}

void CFSystemFunction::popAlertDialog(const std::string& message) {
    engine::log("CFSystemFunction: alert: %s", message.c_str());
}

bool CFSystemFunction::checkNetworkAvailable() {
    return false;
}

bool CFSystemFunction::isTablet() {
    return false;
}

void CFSystemFunction::showMoreGame() {
    engine::log("showMore()2");
    notInBrowser("the more-games page");
}

void CFSystemFunction::showPrivacy() {}

void CFSystemFunction::showNewsBlast(NewsBlastMode mode) {
    engine::log("%s", __PRETTY_FUNCTION__);
    engine::log("CFSystemFunction: news page (mode %d): none in the browser", static_cast<int>(mode));
}

void CFSystemFunction::endSession() {
    engine::log("%s", __PRETTY_FUNCTION__);
    engine::log("CFSystemFunction: end of session");
}

void CFSystemFunction::makeToast(const std::string&) {}

// The photo has just been written: the player gets it as a download.
void CFSystemFunction::refreshDCIM(const std::string& path) {
    engine::log("%s", __PRETTY_FUNCTION__);
    engine::log("CFSystemFunction: offering %s as a download", path.c_str());
    vf_offer_download(path.c_str());
}

void CFSystemFunction::rating() {
    notInBrowser("rating");
}

void CFSystemFunction::go2MarketDetail(const std::string&) {
    notInBrowser("the store page");
}

void CFSystemFunction::contactUs() {
    notInBrowser("contact");
}

void CFSystemFunction::sendEmailAndAssetPic(const std::string&, const std::string&, const std::string&) {
    notInBrowser("sending mail");
}

void CFSystemFunction::sendEmailAndFilePic(const std::string&, const std::string&, const std::string&) {
    notInBrowser("sending mail");
}

float CFSystemFunction::densityScale() {
    return 1.f;
}

void CFSystemFunction::rateUs() {
    notInBrowser("rating");
}

// The photo code adds its own folder inside; the pictures folder itself must exist for that.
std::string CFSystemFunction::getSDCardPath() {
    const std::string pictures = DesktopPaths().picturesDir();
    if (!engine::FileUtils::getInstance()->createDirectory(pictures))
        engine::logError("CFSystemFunction: the pictures folder %s is missing and cannot be made",
                         pictures.c_str());
    return pictures;
}
