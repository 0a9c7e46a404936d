#include "Shell/ExtensionLayer.h"

#include "engine/nodes/Menu.h"

bool ExtensionLayer::s_bTouchInProgress = false;

bool ExtensionLayer::onTouchBegan(engine::Touch* touch) {
    // Claimed either way, so that the touch reaches nothing below.
    if (s_bTouchInProgress) return true;
    s_bTouchInProgress = true;
    m_pTouch = touch;
    m_bMenuHasTouch = m_pMenu && m_pMenu->onTouchBegan(touch);
    return true;
}

void ExtensionLayer::onTouchMoved(engine::Touch* touch) {
    if (touch == m_pTouch && m_bMenuHasTouch) m_pMenu->onTouchMoved(touch);
}

void ExtensionLayer::onTouchEnded(engine::Touch* touch) {
    finishTouch(touch, false);
}

void ExtensionLayer::onTouchCancelled(engine::Touch* touch) {
    finishTouch(touch, true);
}

void ExtensionLayer::finishTouch(engine::Touch* touch, bool cancelled) {
    // An ignored second finger lifting must not end the first finger's press.
    if (touch != m_pTouch) return;
    engine::Menu* menu = m_bMenuHasTouch ? m_pMenu : nullptr;
    m_pTouch = nullptr;
    m_bMenuHasTouch = false;
    s_bTouchInProgress = false;
    if (!menu) return;
    if (cancelled)
        menu->onTouchCancelled(touch);
    else
        menu->onTouchEnded(touch);
}

void ExtensionLayer::onExit() {
    // The finger's end will not reach a layer off the stage; let the next layer take touches.
    if (m_pTouch) {
        m_pTouch = nullptr;
        m_bMenuHasTouch = false;
        s_bTouchInProgress = false;
    }
    engine::LayerColor::onExit();
}
