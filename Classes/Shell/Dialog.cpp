/*
 * Builds a modal question from nested nodes (veil, panel, background, labels and menu) and carries
 * it from entry to answer. A press travels from the inherited touch handling through the menu to
 * onClick, whose closing animation ends in dismiss or onBack; these take the dialog off the stage,
 * call the callback and then tell GameController. GameManager's showing flag goes up in onEnter
 * and down in onExit, so it follows the stage rather than the object. Pause and resume requests
 * are notifications, and m_bPauseRequested keeps them in pairs on every way out.
 */
#include "Shell/Dialog.h"

#include <algorithm>

#include "Component/VornVisibleRect.h"
#include "Shell/DialogCallback.h"
#include "Shell/GameController.h"
#include "Shell/GameManager.h"
#include "Shell/NotifyNames.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/NineSliceSprite.h"
#include "engine/nodes/Sprite.h"

using namespaceVorn::VornVisibleRect;

namespace {

constexpr const char* kFont = "fonts/SWZ721KR.ttf";
constexpr const char* kPostNotifyKey = "postNotify";
constexpr int kMenuPriority = -228;
constexpr int kDialogPriority = -129;
// The panel's growth takes 0.3 s, so the pause request goes out 0.05 s after the panel has reached
// full size.
constexpr float kPauseDelay = 0.35f;
// The size of the stand-in buttons, used when a button picture is missing.
const engine::Size kBareButtonSize(180.f, 80.f);
// Between a button's mark and its caption.
constexpr float kMarkGap = 10.f;

}  // namespace

Dialog* Dialog::create(const engine::Size& size, void* userData, int buttonCount) {
    // The flag is raised on entering the stage, not here, so a dialog that was created but never
    // added blocks no other.
    if (GameManager::getInstance()->getDialogIsShowing()) {
        engine::log("Dialog::create: a dialog is already showing");
        return nullptr;
    }
    auto* dialog = new Dialog();
    if (!dialog->initWithSize(size, userData, buttonCount)) {
        dialog->release();
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool Dialog::initWithSize(const engine::Size& size, void* userData, int buttonCount) {
    if (!initWithColor(engine::Color4B(0, 0, 0, 150))) return false;
    // Kept because refreshPosition needs the size again whenever a text changes.
    m_size = size;
    m_pUserData = userData;
    m_iButtonCount = buttonCount;
    setTouchPriority(kDialogPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);

    m_pPanel = engine::LayerColor::create(engine::Color4B(100, 0, 0, 0), size.width, size.height);
    if (!m_pPanel) return false;
    // With the anchor respected and set to the middle, the panel sits centred on the design area
    // and grows from its centre.
    m_pPanel->setIgnoreAnchorPointForPosition(false);
    m_pPanel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size& design = VornVisibleRect::getDesignSize();
    VornVisibleRect::setPosition(m_pPanel, design.width * 0.5f, design.height * 0.5f);
    m_pPanel->setScale(0.5f);
    addChild(m_pPanel);

    // The picture is stretched to the dialog's size by its middle thirds, so the corners keep their
    // look and everything placed for the size lies inside the frame. Without the picture the panel
    // still carries the text and the buttons, so it can be answered.
    if (engine::NineSliceSprite* picture = engine::NineSliceSprite::create("UI/dialog_bg.png")) {
        picture->setPreferredSize(size);
        m_pBg = picture;
    } else {
        m_pBg = engine::Node::create();
        m_pBg->setContentSize(size);
    }
    m_pBg->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_pBg->setPosition(size.width * 0.5f, size.height * 0.5f);
    m_pPanel->addChild(m_pBg);

    m_pTitleLabel = engine::Label::create("", kFont, 40);
    if (m_pTitleLabel) {
        m_pTitleLabel->setPosition(size.width * 0.5f, m_pBg->getContentSize().height * 0.9f);
        m_pBg->addChild(m_pTitleLabel);
    }
    // The text box takes 80% of the dialog each way: 464 by 360 for a dialog of 580 by 450. The
    // anchor set below is the middle of its top edge, so refreshPosition places the first line and
    // longer text runs downwards.
    m_pContentLabel =
        engine::Label::create("", kFont, 40, engine::Size(size.width * 0.8f, size.height * 0.8f),
                              engine::TextHAlignment::Center, engine::TextVAlignment::Top);
    if (m_pContentLabel) {
        m_pContentLabel->setAnchorPoint(engine::Vec2(0.5f, 1.f));
        m_pContentLabel->setColor(engine::Color3B(204, 76, 25));
        m_pBg->addChild(m_pContentLabel);
    }

    m_pPositiveBtn = makeButton("UI/dialog_btn_pos.png", "UI/dialog_mark_pos.png", kPositiveTag,
                                m_pPositiveMark, m_pPositiveLabel);
    engine::Menu* menu = nullptr;
    // Any count other than 1 gives both buttons. With 1 the negative members stay null, which the
    // negative setter and layOutFace allow for.
    if (buttonCount == 1) {
        menu = engine::Menu::create({m_pPositiveBtn});
    } else {
        m_pNegativeBtn = makeButton("UI/dialog_btn_neg.png", "UI/dialog_mark_neg.png", kNegativeTag,
                                    m_pNegativeMark, m_pNegativeLabel);
        menu = engine::Menu::create({m_pPositiveBtn, m_pNegativeBtn});
        menu->alignItemsHorizontallyWithPadding(50.f);
    }
    menu->setPosition(size.width * 0.5f, size.height * 0.2f);
    menu->setTouchPriority(kMenuPriority);
    m_pBg->addChild(menu);
    // ExtensionLayer passes touches on to this menu, and onClick gives up without it, so leaving
    // this out would make the dialog impossible to answer.
    setMenu(menu);

    m_pPanel->runAction(engine::ScaleTo::create(0.3f, 1.f));
    // Gives the message its first position, in case no text is ever set.
    refreshPosition();
    return true;
}

// Mark and caption are handed back through the references into the members that the text setters
// use later; either may come back null, the button itself does not depend on them.
engine::MenuItem* Dialog::makeButton(const char* file, const char* markFile, int tag, engine::Sprite*& mark,
                                     engine::Label*& caption) {
    engine::MenuItem* button = nullptr;
    engine::Sprite* normal = engine::Sprite::create(file);
    if (normal) {
        button = engine::MenuItemSprite::create(normal, engine::Sprite::create(file), nullptr,
                                                [this](engine::Ref* sender) { onClick(sender); });
    } else {
        // A bare button of the usual size keeps the dialog answerable.
        button = engine::MenuItem::create([this](engine::Ref* sender) { onClick(sender); });
        button->setContentSize(kBareButtonSize);
    }
    button->setTag(tag);
    button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));

    const engine::Size& box = button->getContentSize();
    mark = engine::Sprite::create(markFile);
    if (mark) button->addChild(mark);
    // A long caption wraps in the room beside the mark (half the button at least, for a picture too
    // small to hold both).
    const float beside = mark ? mark->getContentSize().width + kMarkGap : 0.f;
    // On a button 180 wide, a mark of 40 leaves 180 - 50 = 130 for the text; a mark of 100 would
    // leave 70, so the half, 90, is used.
    const float room = std::max(box.width - beside, box.width * 0.5f);
    caption = engine::Label::create("", kFont, 30, engine::Size(room, box.height),
                                    engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    if (caption) {
        caption->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        caption->setColor(engine::Color3B(255, 255, 218));
        button->addChild(caption);
    }
    layOutFace(button, mark, caption);
    return button;
}

// Centres by the width of the text, not of its label, which is as wide as the room; the text is
// centred in the label, so both share a middle. For a button 180 wide, a mark of 40 and a text of
// 70, the gap is 10 and left is 30, which puts the mark's centre at 50 and the caption's at 115.
// If either part has no width the gap goes too, and the other stands in the middle.
void Dialog::layOutFace(engine::MenuItem* button, engine::Sprite* mark, engine::Label* caption) {
    if (!button) return;
    const engine::Size& box = button->getContentSize();
    const float markWidth = mark ? mark->getContentSize().width : 0.f;
    const float textWidth = caption ? caption->getTextWidth() : 0.f;
    const float gap = markWidth > 0.f && textWidth > 0.f ? kMarkGap : 0.f;
    const float left = (box.width - (markWidth + gap + textWidth)) * 0.5f;
    const float middle = box.height * 0.5f;
    if (mark) mark->setPosition(left + markWidth * 0.5f, middle);
    if (caption) caption->setPosition(left + markWidth + gap + textWidth * 0.5f, middle);
}

void Dialog::setContentText(const char* text) {
    if (m_pContentLabel) m_pContentLabel->setString(text ? text : "");
    refreshPosition();
}

// The title's height enters into the message's position, so the message is placed again.
void Dialog::setTitleText(const char* text) {
    if (m_pTitleLabel) m_pTitleLabel->setString(text ? text : "");
    refreshPosition();
}

// A new caption has another width, so the mark has to move along with it.
void Dialog::setPositiveBtnText(const char* text) {
    if (m_pPositiveLabel) m_pPositiveLabel->setString(text ? text : "");
    layOutFace(m_pPositiveBtn, m_pPositiveMark, m_pPositiveLabel);
}

void Dialog::setNegativeBtnText(const char* text) {
    if (m_pNegativeLabel) m_pNegativeLabel->setString(text ? text : "");
    layOutFace(m_pNegativeBtn, m_pNegativeMark, m_pNegativeLabel);
}

void Dialog::refreshPosition() {
    if (!m_pContentLabel) return;
    // In a dialog 450 high, a title 48 high puts the top of the message at 360 - 48 = 312.
    const float titleHeight = m_pTitleLabel ? m_pTitleLabel->getContentSize().height : 0.f;
    m_pContentLabel->setPosition(m_size.width * 0.5f, m_size.height * 0.8f - titleHeight);
}

void Dialog::onEnter() {
    // A press still held on another such layer would leave the shared flag up, and this dialog
    // would then claim touches without passing them to its menu.
    clearTouchInProgress();
    ExtensionLayer::onEnter();
    GameManager::getInstance()->setDialogShowing(true);
    scheduleOnce([this](float dt) { postNotify(dt); }, kPauseDelay, kPostNotifyKey);
}

void Dialog::onExit() {
    GameManager::getInstance()->setDialogShowing(false);
    unschedule(kPostNotifyKey);
    // Taken away unanswered (its scene was replaced): without this resume request the game would
    // stay paused for good, and a scene change waiting for the answer would come at some later one.
    if (m_bPauseRequested) {
        m_bPauseRequested = false;
        postRequest(kNotifyResume);
    }
    if (!m_bAnswered) GameController::getInstance()->questionWithdrawn();
    ExtensionLayer::onExit();
}

void Dialog::postNotify(float) {
    // Set before posting, so that if an observer takes the dialog down while handling the request,
    // onExit still sends the matching resume.
    m_bPauseRequested = true;
    postRequest(kNotifyPause);
}

void Dialog::postRequest(const char* name) {
    engine::NotificationCenter::getInstance()->postNotification(name);
    engine::log("PostNotify:%s", name);
}

// Disabling the menu makes the first press the only one, since the buttons stay on the stage while
// the panel closes. The resume request goes out at the press; the answer follows after 0.15 s of
// shrinking and 0.1 s of waiting. Should the scene go in between, m_bAnswered is still false and
// onExit reports a withdrawal.
void Dialog::onClick(engine::Ref* sender) {
    engine::Menu* menu = getMenu();
    if (!menu || !menu->isEnabled()) return;
    menu->setEnabled(false);

    auto* item = dynamic_cast<engine::Node*>(sender);
    const bool negative = item && item->getTag() == kNegativeTag;
    m_pPanel->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::FadeOut::create(0.15f), engine::ScaleTo::create(0.15f, 0.f)}),
         engine::DelayTime::create(0.1f), engine::CallFunc::create([this, negative] {
             if (negative)
                 dismiss();
             else
                 onBack();
         })}));

    // Answered before the pause request went out: send neither, so requests stay paired.
    if (m_bPauseRequested) {
        m_bPauseRequested = false;
        postRequest(kNotifyResume);
    } else {
        unschedule(kPostNotifyKey);
    }
}

// The order matters. m_bAnswered comes first, or onExit would withdraw the scene change that is
// waiting. Removal comes before the callback, so the showing flag is down and the callback may
// open another dialog or change the scene. The retain keeps the dialog alive after its parent lets
// go, as its members are still read.
void Dialog::dismiss() {
    m_bAnswered = true;
    retain();
    removeFromParentAndCleanup(true);
    if (m_pCallback) m_pCallback->onNegativeClick(m_pUserData);
    GameController::getInstance()->questionAnswered();
    release();
}

// Delivers the positive answer, in the same order as dismiss.
void Dialog::onBack() {
    m_bAnswered = true;
    retain();
    removeFromParentAndCleanup(true);
    if (m_pCallback) m_pCallback->onPositiveClick(m_pUserData);
    // Comes after the callback so that the callback's own scene change goes first: if a yes sends
    // the game home, GameController drops the request that was waiting.
    GameController::getInstance()->questionAnswered();
    release();
}
