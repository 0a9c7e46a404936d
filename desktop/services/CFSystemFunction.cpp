#include "Shell/CFSystemFunction.h"

#include "desktop/services/DesktopPaths.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

// The desktop's and the browser's device services: the pages and dialogs the Android host would
// open do not exist there, so each says so in one log line. Photos go under the pictures folder in
// both; what happens to a saved one is each host's own (CFSystemGallery.cpp).

namespace {

void notAvailable(const char* what) {
    engine::log("CFSystemFunction: %s is not available here", what);
}

}  // namespace

void CFSystemFunction::sendEmail(const std::string&, const std::string&) {
    notAvailable("sending mail");
}

void CFSystemFunction::popAlertDialog(const std::string& message) {
    engine::log("CFSystemFunction: alert: %s", message.c_str());
}

// There is no network service on the desktop to ask.
bool CFSystemFunction::checkNetworkAvailable() {
    return false;
}

bool CFSystemFunction::isTablet() {
    return false;
}

void CFSystemFunction::showMoreGame() {
    engine::log("showMore()2");
    notAvailable("the more-games page");
}

void CFSystemFunction::showPrivacy() {}

// The trace lines spell the signature out: __PRETTY_FUNCTION__ spells it differently in clang.
void CFSystemFunction::showNewsBlast(NewsBlastMode mode) {
    engine::log("virtual void CFSystemFunction::showNewsBlast(NewsBlastMode)");
    engine::log("CFSystemFunction: news page (mode %d): none here", static_cast<int>(mode));
}

void CFSystemFunction::endSession() {
    engine::log("virtual void CFSystemFunction::endSession()");
    engine::log("CFSystemFunction: end of session");
}

void CFSystemFunction::makeToast(const std::string&) {}

void CFSystemFunction::rating() {
    notAvailable("rating");
}

void CFSystemFunction::go2MarketDetail(const std::string&) {
    notAvailable("the store page");
}

void CFSystemFunction::contactUs() {
    notAvailable("contact");
}

void CFSystemFunction::sendEmailAndAssetPic(const std::string&, const std::string&, const std::string&) {
    notAvailable("sending mail");
}

void CFSystemFunction::sendEmailAndFilePic(const std::string&, const std::string&, const std::string&) {
    notAvailable("sending mail");
}

float CFSystemFunction::densityScale() {
    return 1.f;
}

void CFSystemFunction::rateUs() {
    notAvailable("rating");
}

// The photo code adds its own folder inside; the pictures folder itself must exist for that.
std::string CFSystemFunction::getSDCardPath() {
    const std::string pictures = DesktopPaths().picturesDir();
    if (!engine::FileUtils::getInstance()->createDirectory(pictures))
        engine::logError("CFSystemFunction: the pictures folder %s is missing and cannot be made",
                         pictures.c_str());
    return pictures;
}
