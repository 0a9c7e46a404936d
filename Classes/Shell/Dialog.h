#pragma once

#include "Shell/ExtensionLayer.h"
#include "engine/base/Geometry.h"

class DialogCallback;

namespace engine {
class Label;
class Menu;
class MenuItem;
class Ref;
class Sprite;
}  // namespace engine

// The game's modal message box: a dimmed full-screen veil with a framed panel that grows into view,
// an optional title, a message and one or two buttons. While it is up it swallows every touch; from
// 0.35 s after it opens until it is answered the game is paused. The answer goes once to the
// callback, after a short closing animation. Only one dialog shows at a time.
class Dialog : public ExtensionLayer {
public:
    // The item tags: the negative button answers "no", anything else "yes".
    static constexpr int kPositiveTag = 99;
    static constexpr int kNegativeTag = 1;

    // Null while another dialog is showing. A button count of 1 gives the positive button only.
    static Dialog* create(const engine::Size& size, void* userData, int buttonCount);

    const char* getClassName() const override { return "Dialog"; }

    virtual void setContentText(const char* text);
    virtual void setPositiveBtnText(const char* text);
    virtual void setNegativeBtnText(const char* text);
    virtual void setTitleText(const char* text);
    // Not owned; null for none.
    void setCallback(DialogCallback* callback) { m_pCallback = callback; }
    // Hangs the message below the title.
    void refreshPosition();

    void onEnter() override;
    void onExit() override;

    // The parts, for the scenes' tests and layout checks.
    engine::LayerColor* getPanel() const { return m_pPanel; }
    engine::Node* getBackground() const { return m_pBg; }
    engine::Label* getTitleLabel() const { return m_pTitleLabel; }
    engine::Label* getContentLabel() const { return m_pContentLabel; }
    engine::Label* getPositiveLabel() const { return m_pPositiveLabel; }
    engine::Label* getNegativeLabel() const { return m_pNegativeLabel; }
    engine::MenuItem* getPositiveButton() const { return m_pPositiveBtn; }
    engine::MenuItem* getNegativeButton() const { return m_pNegativeBtn; }
    // The tick and the cross on the buttons; null when their picture is missing.
    engine::Sprite* getPositiveMark() const { return m_pPositiveMark; }
    engine::Sprite* getNegativeMark() const { return m_pNegativeMark; }

private:
    Dialog() = default;
    bool initWithSize(const engine::Size& size, void* userData, int buttonCount);
    // A button of `file` with the mark `markFile` and an empty caption; a missing mark picture or font
    // leaves that part out.
    engine::MenuItem* makeButton(const char* file, const char* markFile, int tag, engine::Sprite*& mark,
                                 engine::Label*& caption);
    // Puts a button's mark and caption side by side, centred together in the button.
    static void layOutFace(engine::MenuItem* button, engine::Sprite* mark, engine::Label* caption);

    void onClick(engine::Ref* sender);
    void postNotify(float dt);
    void postRequest(const char* name);
    void dismiss();
    void onBack();

    engine::LayerColor* m_pPanel = nullptr;
    engine::Node* m_pBg = nullptr;
    engine::Label* m_pTitleLabel = nullptr;
    engine::Label* m_pContentLabel = nullptr;
    engine::Label* m_pPositiveLabel = nullptr;
    engine::Label* m_pNegativeLabel = nullptr;
    engine::MenuItem* m_pPositiveBtn = nullptr;
    engine::MenuItem* m_pNegativeBtn = nullptr;
    engine::Sprite* m_pPositiveMark = nullptr;
    engine::Sprite* m_pNegativeMark = nullptr;
    DialogCallback* m_pCallback = nullptr;
    int m_iButtonCount = 1;
    engine::Size m_size;
    void* m_pUserData = nullptr;
    // A pause request went out that no resume request has matched yet.
    bool m_bPauseRequested = false;
    // Set as the answer is delivered, so leaving the stage then is not a withdrawal.
    bool m_bAnswered = false;
};
