/*
 * Forwards the game's system requests to SystemFunctionManager, adding trace lines to some of
 * them. No state is kept here: arguments go straight through and answers come straight back. Only
 * the privacy and toast calls stop here, without reaching the manager.
 */
#include "Shell/CFSystemFunction.h"

#include "JniSupport.h"
#include "SystemFunctionManager.h"

using engine::LogLevel;
using vfjni::kBridgeTag;
using vfjni::logf;

namespace {
// Fetched again for each call rather than stored, because the host can ask for the manager's
// destruction through its nativeDestroy method.
SystemFunctionManager* manager() {
    return SystemFunctionManager::getInstance();
}
}  // namespace

void CFSystemFunction::sendEmail(const std::string& subject, const std::string& body) {
    manager()->sendEmail(subject, body);
}

void CFSystemFunction::popAlertDialog(const std::string& message) {
    manager()->popAlertDialog(message);
}

// Nothing is remembered between calls, so each one asks the manager again.
bool CFSystemFunction::checkNetworkAvailable() {
    return manager()->checkNetworkAvailable();
}

bool CFSystemFunction::isTablet() {
    return manager()->isTabletAvailable();
}

void CFSystemFunction::showMoreGame() {
    logf(LogLevel::Debug, kBridgeTag, "showMore()2");
    manager()->showMoreGame();
}

void CFSystemFunction::showPrivacy() {}

// The trace lines spell the signature out: __PRETTY_FUNCTION__ spells it differently in clang.
void CFSystemFunction::showNewsBlast(NewsBlastMode /*mode*/) {
    // The mode is not passed on: doNewsBlast() takes no argument, so every mode leads to the same
    // request.
    logf(LogLevel::Debug, kBridgeTag, "virtual void CFSystemFunction::showNewsBlast(NewsBlastMode)");
    manager()->doNewsBlast();
}

void CFSystemFunction::endSession() {
    logf(LogLevel::Debug, kBridgeTag, "virtual void CFSystemFunction::endSession()");
    manager()->endSession();
}

void CFSystemFunction::makeToast(const std::string& /*message*/) {}

void CFSystemFunction::refreshDCIM(const std::string& path) {
    // This text is typed by hand, so a change to the method's signature has to be repeated here.
    logf(LogLevel::Debug, kBridgeTag, "virtual void CFSystemFunction::refreshDCIM(const std::string&)");
    manager()->refreshDCIM(path);
}

void CFSystemFunction::rating() {
    manager()->rating();
}

void CFSystemFunction::go2MarketDetail(const std::string& packageName) {
    manager()->go2MarketDetail(packageName);
}

void CFSystemFunction::contactUs() {
    manager()->contactUs();
}

void CFSystemFunction::sendEmailAndAssetPic(const std::string& subject, const std::string& message,
                                            const std::string& assetName) {
    manager()->sendEmailAndAssetPic(subject, message, assetName);
}

void CFSystemFunction::sendEmailAndFilePic(const std::string& subject, const std::string& message,
                                           const std::string& fileName) {
    manager()->sendEmailAndFilePic(subject, message, fileName);
}

float CFSystemFunction::densityScale() {
    return manager()->densityScale();
}

void CFSystemFunction::rateUs() {
    manager()->rateUs();
}

std::string CFSystemFunction::getSDCardPath() {
    return manager()->getSdCardPath();
}
