#include "Shell/CFSystemFunction.h"

#include "desktop/services/DesktopPaths.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

// The desktop's device services: the pictures folder stands for the external storage; the pages
// and dialogs the Android host would open do not exist here, so each says so in one log line.

namespace {

void notOnDesktop(const char* what) {
    engine::log("CFSystemFunction: %s is not available on the desktop", what);
}

}  // namespace

void CFSystemFunction::sendEmail(const std::string&, const std::string&) {
    notOnDesktop("sending mail");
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
    notOnDesktop("the more-games page");
}

void CFSystemFunction::showPrivacy() {}

// The trace lines spell the signature out: __PRETTY_FUNCTION__ spells it differently in clang.
void CFSystemFunction::showNewsBlast(NewsBlastMode mode) {
    engine::log("virtual void CFSystemFunction::showNewsBlast(NewsBlastMode)");
    engine::log("CFSystemFunction: news page (mode %d): none on the desktop", static_cast<int>(mode));
}

void CFSystemFunction::endSession() {
    engine::log("virtual void CFSystemFunction::endSession()");
    engine::log("CFSystemFunction: end of session");
}

void CFSystemFunction::makeToast(const std::string&) {}

void CFSystemFunction::refreshDCIM(const std::string& path) {
    engine::log("virtual void CFSystemFunction::refreshDCIM(const std::string&)");
    engine::log("CFSystemFunction: gallery refresh for %s (desktop viewers read the folder themselves)",
                path.c_str());
}

void CFSystemFunction::rating() {
    notOnDesktop("rating");
}

void CFSystemFunction::go2MarketDetail(const std::string&) {
    notOnDesktop("the store page");
}

void CFSystemFunction::contactUs() {
    notOnDesktop("contact");
}

void CFSystemFunction::sendEmailAndAssetPic(const std::string&, const std::string&, const std::string&) {
    notOnDesktop("sending mail");
}

void CFSystemFunction::sendEmailAndFilePic(const std::string&, const std::string&, const std::string&) {
    notOnDesktop("sending mail");
}

float CFSystemFunction::densityScale() {
    return 1.f;
}

void CFSystemFunction::rateUs() {
    notOnDesktop("rating");
}

// The photo code adds its own folder inside; the pictures folder itself must exist for that.
std::string CFSystemFunction::getSDCardPath() {
    const std::string pictures = DesktopPaths().picturesDir();
    if (!engine::FileUtils::getInstance()->createDirectory(pictures))
        engine::logError("CFSystemFunction: the pictures folder %s is missing and cannot be made",
                         pictures.c_str());
    return pictures;
}
