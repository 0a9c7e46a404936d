/*
 * Passes each scripted event straight on to the part of the host that handles it, keeping no
 * record of its own. Touches and keys go through the director's queue, while application and ad
 * events are direct calls.
 */
#include "desktop/host/AppInput.h"

#include "desktop/services/DesktopAdHost.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/KeypadDispatcher.h"

// The location is already in design units, so no conversion from window pixels happens here.
void AppInput::touch(engine::TouchPhase phase, int id, const engine::Vec2& location) {
    engine::Director::getInstance()->queueTouchInDesign(phase, id, location);
}

void AppInput::back() {
    engine::Director::getInstance()->queueKey(engine::KeyCode::Back);
}

void AppInput::background() {
    m_app.applicationDidEnterBackground();
}

void AppInput::foreground() {
    m_app.applicationWillEnterForeground();
}

void AppInput::adLoaded(int adType) {
    DesktopAdHost::getInstance()->reportLoaded(adType);
}

void AppInput::adFailed(int errorCode, int adType) {
    DesktopAdHost::getInstance()->reportFailed(errorCode, adType);
}

void AppInput::adShown(int adType) {
    DesktopAdHost::getInstance()->reportShown(adType);
}

void AppInput::adDismissed(int adType) {
    DesktopAdHost::getInstance()->reportDismissed(adType);
}

// Without a resizer, the base class decides what a resize does.
void AppInput::resize(int width, int height) {
    if (m_resizer)
        m_resizer(width, height);
    else
        ScriptTarget::resize(width, height);
}
