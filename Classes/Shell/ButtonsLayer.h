#pragma once

#include "Shell/DialogCallback.h"
#include "engine/nodes/Layer.h"

class ButtonsDelegate;

namespace engine {
class MenuItem;
class MenuItemSprite;
class Ref;
}  // namespace engine

// The bar of image buttons every game scene carries: home (top right), next (bottom right), and
// reset and photo, which scenes switch on in place of home and next. It asks for confirmation
// before going home, plays the button sound and reports every press to its delegate. Next answers
// its first press only, and starts pulsing when "ShowNextNotice" arrives.
class ButtonsLayer : public engine::Layer, public DialogCallback {
public:
    static constexpr int kTagHome = 2;
    static constexpr int kTagPhoto = 4;
    static constexpr int kTagReset = 7;
    static constexpr int kTagNext = 8;
    // The tag of next's pulse.
    static constexpr int kPulseActionTag = 79971;

    // Null if the layer cannot be set up; a button whose picture is missing is left out.
    static ButtonsLayer* create();

    const char* getClassName() const override { return "ButtonsLayer"; }
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Not owned; null for none.
    void setDelegate(ButtonsDelegate* delegate) { m_pDelegate = delegate; }
    void setNextHidden();
    // Nothing at all while next pulses; otherwise sets its visibility and, with `pulse`, starts the
    // pulse around its scale at this moment.
    void setNextVisible(bool visible, bool pulse);
    void setResetVisible(bool visible);
    void setHomeVisible(bool visible);
    // Shows photo.
    void setShareVisible();

    // The home confirmation's answers.
    void onNegativeClick(void* userData) override;
    void onPositiveClick(void* userData) override;

    // The buttons, for the scenes' tests; null where a picture was missing, except photo, which then
    // is a captioned stand-in.
    engine::MenuItemSprite* getHomeButton() const { return m_pHome; }
    engine::MenuItemSprite* getNextButton() const { return m_pNext; }
    engine::MenuItemSprite* getResetButton() const { return m_pReset; }
    engine::MenuItem* getPhotoButton() const { return m_pPhoto; }

private:
    ButtonsLayer() = default;
    // Placed at design height `y` from the right edge, then moved up by `lift`.
    engine::MenuItemSprite* makeButton(const char* file, int tag, float y, float lift);
    engine::MenuItem* makePhotoButton();
    // Tags the item, routes its presses and puts it at design height `y` from the right edge plus `lift`.
    void place(engine::MenuItem* item, int tag, float y, float lift);
    void _onBtnClicked(engine::Ref* sender);
    void confirmHome();

    ButtonsDelegate* m_pDelegate = nullptr;
    engine::MenuItemSprite* m_pHome = nullptr;
    engine::MenuItemSprite* m_pNext = nullptr;
    engine::MenuItemSprite* m_pReset = nullptr;
    engine::MenuItem* m_pPhoto = nullptr;
    bool m_bNextUsed = false;
};
