#pragma once

#include "engine/nodes/LayerColor.h"

namespace engine {
class Menu;
}

// A colour layer that claims every touch, so nothing below it reacts, and hands the touches to a
// menu it holds. One touch at a time across all such layers: a second finger is claimed and ignored.
class ExtensionLayer : public engine::LayerColor {
public:
    const char* getClassName() const override { return "ExtensionLayer"; }

    // The menu that receives the touches; not owned (it lives somewhere below this layer).
    void setMenu(engine::Menu* menu) { m_pMenu = menu; }
    engine::Menu* getMenu() const { return m_pMenu; }

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    void onExit() override;

protected:
    ExtensionLayer() = default;

    // The process-wide touch-in-progress flag; a layer that enters the stage starts afresh.
    static void clearTouchInProgress() { s_bTouchInProgress = false; }

private:
    void finishTouch(engine::Touch* touch, bool cancelled);

    static bool s_bTouchInProgress;

    engine::Menu* m_pMenu = nullptr;
    // The touch this layer handles; other touches that end must not end it.
    engine::Touch* m_pTouch = nullptr;
    bool m_bMenuHasTouch = false;
};
