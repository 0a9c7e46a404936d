/*
 * Runs a tapping game on a darkened wall as a chain of timed steps that begins in init: a flicker
 * on the background ends by calling startGame, while a parallel delay grows the torch and moves
 * the state to playing. The spawn timer then adds thieves to a shared list, touches drag the torch
 * and hit thieves, and a once-a-second check drops the finished ones. A knock-off comes back
 * through onTargetShoot, which posts the score and compares it with the winning count. Winning and
 * running out of time both end in onTimesupNotify, which stops the timers and empties the list.
 */
#include "Chase/ClimbLayer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "Chase/Thief.h"
#include "Chase/TimeLayer.h"
#include "Component/GridlarkHelper.h"
#include "Component/ShownBand.h"
#include "Component/VornVisibleRect.h"
#include "Shell/ButtonsLayer.h"
#include "Shell/GameController.h"
#include "Shell/NotifyNames.h"
#include "Shell/SceneFactory.h"
#include "Shell/SoundUtil.h"
#include "Shell/VornAds.h"
#include "Tracking/GameOverBoard.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Touch.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

using namespaceVorn::VornVisibleRect;

namespace {

constexpr const char* kBackgroundFile = "Content/thief/1.jpg";
// The flicker: lanterns out, lit, out, lit, out, lit.
constexpr const char* kFlickerFrames[] = {"Content/thief/2.jpg", "Content/thief/1.jpg",
                                          "Content/thief/2.jpg", "Content/thief/1.jpg",
                                          "Content/thief/2.jpg", "Content/thief/1.jpg"};
constexpr float kFlickerFrameSeconds = 0.2f;
// Six frames of 0.2 s make a lap of 1.2 s, so three laps keep the scene flickering for 3.6 s
// before startGame runs.
constexpr unsigned int kFlickerLaps = 3;
constexpr const char* kPlayBackgroundFile = "Content/thief/bg_2.jpg";
constexpr const char* kForegroundFile = "Content/thief/bg_1.png";
constexpr const char* kLanternFile = "Content/thief/light.png";
// Over the right lantern, which hangs low enough on the wall to show on every screen shape.
const engine::Vec2 kLanternPosition(708.f, 515.f);
constexpr const char* kTorchFile = "Content/thief/mask_layer.png";
constexpr const char* kThiefFile = "Content/thiefClimb/climb01.png";

constexpr float kStencilAlphaThreshold = 0.01f;
constexpr uint8_t kDarknessAlpha = 235;
constexpr float kDarknessDelay = 2.5f;
constexpr float kDarknessFadeSeconds = 3.f;
constexpr float kTorchDelay = 3.f;
constexpr float kTorchGrowSeconds = 0.35f;
constexpr float kEndFadeSeconds = 0.75f;
constexpr int kTorchTag = 0;
constexpr float kThiefMinX = 100.f;
// Used as a modulus, so the offsets run from 0 to 800 and the columns from x 100 to x 900.
constexpr long kThiefXRange = 801;

constexpr const char* kSpawnKey = "randomCreateTarget";
constexpr const char* kCheckKey = "checkThief";

// The middle quarter of a node's content, in world coordinates: what the beam test compares.
engine::Rect innerWorldRect(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    // A node of 200 by 100 gives a rectangle of 100 by 50 whose corner is the world position of
    // its local point (50, 25).
    const engine::Vec2 origin = node->convertToWorldSpace(engine::Vec2(size.width / 4.f, size.height / 4.f));
    return engine::Rect(origin, engine::Size(size.width / 2.f, size.height / 2.f));
}

// Narrower than 4:3 the wall's sides are off screen: the climbing columns are spread evenly across
// the shown ones, so every thief, `halfWidth` either side of its column, climbs where the child sees it.
float shownThiefX(float x, float halfWidth) {
    // These are the outermost edges a thief can cover: with a half width of 40 they lie at 60 and
    // 940.
    const float low = kThiefMinX - halfWidth;
    const float high = kThiefMinX + static_cast<float>(kThiefXRange - 1) + halfWidth;
    const engine::Rect shown = ShownBand::area();
    if (low >= shown.getMinX() && high <= shown.getMaxX()) return x;
    // The half widths are taken off both spans, so edges and not just centres stay inside. With a
    // half width of 40 and a band from 200 to 800 the stretch is 520 / 800 = 0.65, and column 100
    // moves to 500 - 400 * 0.65 = 240, its left edge exactly on 200. A band narrower than a thief
    // gives 0 and puts every column in the middle.
    const float stretch = std::max(0.f, shown.size.width - 2.f * halfWidth) / (high - low - 2.f * halfWidth);
    return shown.getMidX() + (x - (low + high) * 0.5f) * stretch;
}

}  // namespace

engine::Scene* ClimbLayer::scene() {
    return sceneHolding(create());
}

ClimbLayer* ClimbLayer::create() {
    return initialisedOrNull(new ClimbLayer());
}

bool ClimbLayer::init() {
    // The whole game is drawn on the background; without it there is nothing to play.
    if (!initWithBgFileName(kBackgroundFile) || !m_pBg) return false;

    engine::Animation* flicker = engine::Animation::create();
    for (const char* frame : kFlickerFrames)
        flicker->addSpriteFrameWithFileName(frame);
    flicker->setDelayPerUnit(kFlickerFrameSeconds);
    flicker->setRestoreOriginalFrame(true);
    // startGame sits behind the last lap in the same sequence, so the wall, the countdown and the
    // thieves cannot appear while the lanterns still flicker.
    m_pBg->runAction(
        engine::Sequence::create({engine::Repeat::create(engine::Animate::create(flicker), kFlickerLaps),
                                  engine::CallFunc::create([this] { startGame(); })}));

    SoundUtil::getInstance()->playLoopEffect(kSoundLightBroken);
    _initMask();

    m_pTimeLayer = TimeLayer::createone();
    // The time layer is required because later methods call it unconditionally; the buttons below
    // are optional and their absence is tolerated.
    if (!m_pTimeLayer) return false;
    addChild(m_pTimeLayer);

    m_pButtons = ButtonsLayer::create();
    if (m_pButtons) {
        m_pButtons->setDelegate(this);
        m_pButtons->setNextHidden();
        addChild(m_pButtons, kButtonsZOrder);
    }
    return true;
}

void ClimbLayer::_initMask() {
    m_pClipper = engine::ClippingNode::create();
    m_pClipper->setAlphaThreshold(kStencilAlphaThreshold);
    // With the clip inverted, the darkness is drawn everywhere except where the torch stencil is
    // more opaque than the threshold, which leaves the beam as a hole in it.
    m_pClipper->setInverted(true);
    addChild(m_pClipper);

    const engine::Size& design = VornVisibleRect::getDesignSize();
    m_pDarkness =
        engine::LayerColor::create(engine::Color4B(0, 0, 0, kDarknessAlpha), design.width, design.height);
    // Starts transparent so that the flicker is seen in full light until the fade-in is due.
    m_pDarkness->setOpacity(0);
    m_pClipper->addChild(m_pDarkness);
    VornVisibleRect::setPosition(m_pDarkness, 0.f, 0.f);
    m_pDarkness->setScale(VornVisibleRect::getRealDesignScale());

    // The darkness is placed and scaled into the real design area; its centre, taken into the clipping
    // node's space, is the middle of the screen on every shape.
    const engine::Vec2 centre = m_pClipper->convertToNodeSpace(m_pDarkness->convertToWorldSpace(engine::Vec2(
        m_pDarkness->getContentSize().width * 0.5f, m_pDarkness->getContentSize().height * 0.5f)));
    m_pStencil = engine::Sprite::create(kTorchFile);
    if (m_pStencil) {
        m_pTorch = engine::Sprite::create(kTorchFile);
        m_pStencil->setAntiAliasTexParameters();
        m_pDarkness->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kDarknessDelay), engine::FadeIn::create(kDarknessFadeSeconds)}));
    } else {
        // The loader has logged the missing torch. Blank stand-ins of the disc's size keep the beam
        // test working, and the scene stays lit: a darkness without a beam could not be played.
        m_pStencil = engine::Sprite::create();
        m_pStencil->setContentSize(engine::Size(300.f, 300.f));
        m_pTorch = engine::Sprite::create();
        m_pTorch->setContentSize(m_pStencil->getContentSize());
    }
    m_pStencil->setPosition(centre);
    m_pClipper->setStencil(m_pStencil);

    // Torch and stencil must always share position and scale: the stencil cuts the hole the player
    // sees, while isLightOnThief measures the torch. Moving only one would part the visible beam
    // from the one that counts.
    m_pTorch->setPosition(m_pStencil->getPosition());
    m_pClipper->addChild(m_pTorch, 0, kTorchTag);

    m_pTorch->setScale(0.f);
    m_pStencil->setScale(0.f);
    // The state turns to playing at 3 s, just as the beam starts to grow, so it is already set
    // when startGame enables touches at about 3.6 s.
    engine::FiniteTimeAction* grow = engine::Sequence::create(
        {engine::DelayTime::create(kTorchDelay), engine::CallFunc::create([this] { playLightFocusSound(); }),
         engine::ScaleTo::create(kTorchGrowSeconds, 1.f)});
    m_pTorch->runAction(grow);
    // A running action belongs to one target, so the stencil needs its own copy to grow in step
    // with the torch.
    m_pStencil->runAction(grow->clone());
}

void ClimbLayer::onEnter() {
    GameLayerBase::onEnter();
    // The observer captures a bare this, so it has to be taken off again in onExit before the
    // layer can go away.
    engine::NotificationCenter::getInstance()->addObserver(this, kNotifyTimesUp,
                                                           [this](engine::Ref*) { onTimesupNotify(); });
}

void ClimbLayer::onEnterTransitionDidFinish() {
    VornAds::requestAds();
    GameLayerBase::onEnterTransitionDidFinish();
}

void ClimbLayer::onExit() {
    SoundUtil* sound = SoundUtil::getInstance();
    sound->stopLoopEffect(kSoundCountdown);
    sound->stopLoopEffect(kSoundThiefCrawl);
    // Left during the flicker, the broken-light loop would otherwise go on in the next scene.
    sound->stopLoopEffect(kSoundLightBroken);
    engine::NotificationCenter::getInstance()->removeObserver(this, kNotifyTimesUp);
    unschedule(kSpawnKey);
    GameLayerBase::onExit();
}

void ClimbLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

void ClimbLayer::playLightFocusSound() {
    SoundUtil::getInstance()->playEffect(kSoundLightFocus1);
    // Until this is set, onTouchBegan refuses touches, so the torch can neither be dragged nor
    // used.
    m_iState = kStatePlaying;
}

void ClimbLayer::startGame() {
    SoundUtil::getInstance()->stopLoopEffect(kSoundLightBroken);
    setTouchEnabled(true);

    m_pBg->setDisplayFrameWithFile(kPlayBackgroundFile);
    // At z-order 200 this picture covers the thieves at 100, so they climb behind it, while the
    // lantern at 0 stays beneath them.
    if (engine::Sprite* foreground =
            GridlarkHelper::AddSprite(kForegroundFile, m_pBg, kForegroundZOrder, -1)) {
        foreground->setAnchorPoint(engine::Vec2(0.f, 0.f));
        foreground->setPosition(0.f, 0.f);
    }
    if (engine::Sprite* lantern = GridlarkHelper::AddSprite(kLanternFile, m_pBg, 0, -1)) {
        lantern->setAnchorPoint(engine::Vec2(0.f, 0.f));
        lantern->setPosition(kLanternPosition);
    }

    m_pTimeLayer->start(kGameSeconds);
    // The timer first fires after a full interval, so this direct call puts a thief on the wall at
    // once. Spawns then fall at 0, 8, 16 and so on, ten of them by 72 s.
    randomCreateTarget();
    schedule([this](float) { randomCreateTarget(); }, kSpawnKey, kSpawnSeconds);
    schedule([this](float) { checkThief(); }, kCheckKey, kCheckSeconds);
    SoundUtil::getInstance()->playLoopEffect(kSoundCountdown);
}

void ClimbLayer::randomCreateTarget() {
    Thief* thief = Thief::create(kThiefFile);
    // A failed thief costs only this spawn; the timer tries again 8 s later.
    if (!thief) return;
    m_pBg->addChild(thief, kThiefZOrder);
    // Anchored at its top centre, the thief hangs entirely below the height it is placed at.
    thief->setAnchorPoint(engine::Vec2(0.5f, 1.f));
    // Just below the lowest row the screen shows (the wall's foot on 4:3), so it climbs straight into view.
    thief->setPosition(kThiefMinX + static_cast<float>(lrand48() % kThiefXRange), Thief::getStartHeight());
    thief->start();
    thief->setTargetDelegate(this);
    // It climbs straight up from its column, which may be moved in before the first step.
    const float halfWidth = thief->getContentSize().width * thief->getScaleX() * 0.5f;
    thief->setPositionX(shownThiefX(thief->getPositionX(), halfWidth));
    SoundUtil::getInstance()->playEffect(kSoundThiefHeihei);
    // Appending keeps the list oldest first, the order in which onTouchBegan picks its target.
    m_vThieves.push_back(thief);
}

// As this runs once a second, a fallen or escaped thief can linger in the list until the next
// check, which is why the other loops test the status themselves.
void ClimbLayer::checkThief() {
    GameController* controller = GameController::getInstance();
    if (!m_vThieves.empty()) {
        // The shared flag keeps the loop from being started afresh at each check while thieves
        // remain.
        if (!controller->getIsPlayingThiefCraw()) {
            controller->setIsPlayingThiefCraw(true);
            SoundUtil::getInstance()->playLoopEffect(kSoundThiefCrawl);
        }
        engine::log("checkThief playLoopSound==============");
    } else {
        // The list is looked at before the sweep below, so the sound ends one check late: a last
        // thief removed at 11 s leaves the crawl running until 12 s.
        SoundUtil::getInstance()->stopLoopEffect(kSoundThiefCrawl);
        controller->setIsPlayingThiefCraw(false);
    }

    // Walking backwards means an erase shifts only entries already visited. The test comes before
    // the decrement, so the unsigned index stops after 0 without wrapping.
    for (size_t i = m_vThieves.size(); i-- > 0;) {
        Thief* thief = m_vThieves[i];
        const EThiefStatus status = thief->getSatus();
        if (status != kThiefStatusFallen && status != kThiefStatusEscaped) continue;
        // The list holds bare pointers, so the entry goes first; the removal below may destroy the
        // thief.
        m_vThieves.erase(m_vThieves.begin() + static_cast<std::ptrdiff_t>(i));
        thief->removeFromParentAndCleanup(true);
    }
}

bool ClimbLayer::isLightOnThief(Thief* thief) const {
    // Comparing only the inner halves means a thief merely brushed by the rim of the beam does not
    // count as lit.
    return innerWorldRect(m_pTorch).intersectsRect(innerWorldRect(thief));
}

bool ClimbLayer::onTouchBegan(engine::Touch* touch) {
    if (m_iState != kStatePlaying) return false;
    for (Thief* thief : m_vThieves) {
        if (thief->getSatus() != kThiefStatusClimbing) continue;
        if (!isLightOnThief(thief)) continue;
        engine::log("___________LightOnThief");
        const engine::Size& size = thief->getContentSize();
        // The finger is taken into the thief's own space, so the plain content rectangle fits
        // wherever the thief is and however it is scaled.
        if (!engine::Rect(0.f, 0.f, size.width, size.height)
                 .containsPoint(thief->convertToNodeSpace(touch->getLocation())))
            continue;
        // The fifth knock-off removes every thief, this one too, from inside its own onHit.
        thief->retain();
        thief->onHit();
        thief->release();
        // One touch hits at most one thief. Leaving here is also required because onHit may have
        // emptied the list this loop is walking.
        break;
    }
    // Claimed even when nothing was hit, so a drag of the torch can start anywhere.
    return true;
}

void ClimbLayer::onTouchMoved(engine::Touch* touch) {
    // Adding the finger's motion instead of jumping to the finger keeps the torch at its distance
    // from it, so the hand need not cover the beam.
    const engine::Vec2 position = m_pStencil->getPosition() + touch->getDelta();
    engine::Director* director = engine::Director::getInstance();
    const engine::Rect visible(convertToNodeSpace(director->getVisibleOrigin()), director->getVisibleSize());
    // The new centre is brought from the clipping node's space into the layer's, where the visible
    // area is expressed. A step that would leave that area is dropped whole, not clamped: with an
    // edge at 960, a centre at 950 stays there on a move of 20.
    if (!visible.containsPoint(convertToNodeSpace(m_pClipper->convertToWorldSpace(position)))) return;
    m_pStencil->setPosition(position);
    m_pTorch->setPosition(position);
}

void ClimbLayer::onTargetShoot(engine::Sprite*) {
    engine::NotificationCenter::getInstance()->postNotification(kNotifyAddScore);
    // The score is read after the post and relies on it having been counted by then; in the other
    // order the fifth knock-off would be compared with 4.
    if (m_pTimeLayer->getCurrentScore() == kWinScore) onTimesupNotify();
}

void ClimbLayer::onTimesupNotify() {
    // Set first, so that further touches are refused while the scene is being wound down.
    m_iState = kStateOver;
    SoundUtil* sound = SoundUtil::getInstance();
    sound->stopLoopEffect(kSoundCountdown);
    m_pDarkness->runAction(engine::FadeOut::create(kEndFadeSeconds));

    // The timers stop before the list is emptied, so no new thief can turn up behind the board.
    unschedule(kSpawnKey);
    unschedule(kCheckKey);
    sound->stopLoopEffect(kSoundThiefCrawl);
    _removeAllThieves();
    // Both a win and a time-up arrive here, so the score alone decides which ending is shown.
    if (m_pTimeLayer->getCurrentScore() == kWinScore) {
        engine::log("PostNotify:%s", kNotifyShowNextNotice);
        engine::NotificationCenter::getInstance()->postNotification(kNotifyShowNextNotice);
        // A win leaves time on the clock; stopping it keeps a later time-up from running this
        // ending again.
        m_pTimeLayer->stopTimer();
    } else if (GameOverBoard* board = GameOverBoard::createone()) {
        board->setLocalZOrder(kBoardZOrder);
        board->setDelegate(this);
        board->showInNode(this);
    }
}

void ClimbLayer::_removeAllThieves() {
    for (Thief* thief : m_vThieves)
        thief->removeFromParentAndCleanup(true);
    // The background has dropped its hold on the thieves, so the pointers must not outlive the
    // loop above.
    m_vThieves.clear();
}

void ClimbLayer::didClickItem(int index) {
    if (index == kItemPlayAgain)
        GameController::getInstance()->enterClimbScene();
    else if (index == kItemGoOn)
        _nextScene();
}

void ClimbLayer::onButtonClicked(engine::Node* node) {
    if (!node) return;
    if (node->getTag() == ButtonsLayer::kTagNext)
        _nextScene();
    else if (node->getTag() == ButtonsLayer::kTagPhoto)
        engine::log("share......");
}

void ClimbLayer::_nextScene() {
    GameController::getInstance()->enterRaceScene();
}

void ClimbLayer::onPause() {
    GameLayerBase::onPause();
    m_pTimeLayer->pause();
    // Fallen and escaped thieves have finished their climb and merely wait for checkThief, so they
    // are left alone, here and in onResume.
    for (Thief* thief : m_vThieves)
        if (thief->getSatus() == kThiefStatusClimbing) thief->pause();
}

void ClimbLayer::onResume() {
    GameLayerBase::onResume();
    m_pTimeLayer->resume();
    for (Thief* thief : m_vThieves)
        if (thief->getSatus() == kThiefStatusClimbing) thief->resume();
}
