/*
 * Runs a chase in which a dog has to catch thieves one after another on a scrolling road. The
 * first touch starts two per-frame timers: one scrolls the road, the other tests the runners
 * against obstacles, each other and the food. A catch spins the thief away, then either brings the
 * same sprite back as the next thief or ends the race. The dog's death arrives as a notification
 * and shows a panel whose click leads to _resumeGame. The runners live in the background's
 * coordinates, the energy bar and flying stars in the layer's, so positions are converted between
 * the two.
 */
#include "Chase/RaceLayer.h"

#include <cstdio>

#include "Chase/EnergyBarPlace.h"
#include "Chase/ResumeLayer.h"
#include "Chase/TouchLayer.h"
#include "Component/DogSprite.h"
#include "Component/GridlarkHelper.h"
#include "Component/ShownBand.h"
#include "Component/ThiefSprite.h"
#include "Component/VornVisibleRect.h"
#include "Shell/ButtonsLayer.h"
#include "Shell/GameController.h"
#include "Shell/MusicDefine.h"
#include "Shell/NotifyNames.h"
#include "Shell/PersistKeys.h"
#include "Shell/SceneFactory.h"
#include "Shell/SoundUtil.h"
#include "Shell/VornAds.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/ProgressTo.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/io/KeyValueStore.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

using namespaceVorn::VornVisibleRect;

namespace {

constexpr const char* kBackgroundFile = "Content/run/bg.jpg";
constexpr const char* kDogFile = "Content/run/role.png";
constexpr const char* kThiefFile = "Content/run/target.png";
constexpr const char* kEnergyFrameFile = "Content/run/progress_1.png";
constexpr const char* kEnergyFillFile = "Content/run/progress_2.png";
constexpr const char* kEmptyStarFile = "Content/shot/grade_1.png";
constexpr const char* kGoldStarFile = "Content/shot/grade_2.png";
constexpr const char* kTapPattern = "Content/run/tap_%d.png";
constexpr const char* kFont = "fonts/SWZ721KR.ttf";
constexpr const char* kRoadTimer = "_updateRoad";
constexpr const char* kAABBTimer = "_updateAABB";

constexpr int kDogZOrder = 10;
constexpr int kThiefZOrder = 5;
constexpr int kEnergyZOrder = 2;
constexpr int kOverlayZOrder = 4;

constexpr float kRunY = 340.f;
constexpr float kRaisedY = 360.f;
constexpr float kThiefStopX = 650.f;
constexpr float kOffLeftX = -100.f;
constexpr float kFallY = -300.f;
constexpr float kFallHeight = 300.f;
constexpr float kFallSeconds = 0.85f;
constexpr float kSpinSeconds = 0.75f;
constexpr float kFillSeconds = 0.35f;
// How far a bump shakes the layer each way.
constexpr float kShakeReach = 10.f;
constexpr int kCoverZOrder = -1;

// The blank sprite stands in for a missing picture, so callers can position it and hang children
// on it without a null check.
engine::Sprite* spriteOrBlank(const char* file) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    return sprite ? sprite : engine::Sprite::create();
}

void storeInt(const char* key, int value) {
    engine::KeyValueStore::getInstance()->setIntegerForKey(key, value);
    engine::KeyValueStore::getInstance()->flush();
}

void storeFloat(const char* key, float value) {
    engine::KeyValueStore::getInstance()->setFloatForKey(key, value);
    engine::KeyValueStore::getInstance()->flush();
}

void postNotify(const char* name) {
    engine::log("PostNotify:%s", name);
    engine::NotificationCenter::getInstance()->postNotification(name);
}

// Spins the runner once while it hops up and drops off the bottom of the screen.
void spinAway(engine::Node* runner, engine::FiniteTimeAction* then) {
    // Spin and fall run side by side. The spin takes 0.75 s and the fall 0.85 s, so `then`,
    // chained to the fall, runs when the turn is complete.
    runner->runAction(engine::RotateBy::create(kSpinSeconds, 360.f));
    engine::FiniteTimeAction* fall =
        engine::JumpTo::create(kFallSeconds, engine::Vec2(runner->getPositionX(), kFallY), kFallHeight, 1);
    runner->runAction(then ? engine::Sequence::create({fall, then}) : fall);
}

// Out by `first`, back through the start to the other side, home again; twice.
engine::FiniteTimeAction* shake(const engine::Vec2& first, float seconds) {
    // The moves add up to zero, so the layer ends where it began. With a first move of -10 in 0.03
    // s it goes to -10, then +10, then 0, taking 0.12 s a lap and 0.24 s in all.
    return engine::Repeat::create(
        engine::Sequence::create({engine::MoveBy::create(seconds, first),
                                  engine::MoveBy::create(seconds * 2.f, first * -2.f),
                                  engine::MoveBy::create(seconds, first)}),
        2);
}

}  // namespace

engine::Scene* RaceLayer::scene() {
    return sceneHolding(create());
}

RaceLayer* RaceLayer::create() {
    return initialisedOrNull(new RaceLayer());
}

RaceLayer::~RaceLayer() {
    // Gives back the references this layer took itself: the panel's from _showRestartLayer and the
    // stars' from _initScore. The dog, the thief and the bar are held by their parents and must
    // not be released here.
    engine::safeRelease(m_pResumeLayer);
    for (engine::Sprite* star : m_vStars)
        star->release();
}

bool RaceLayer::init() {
    // Everything of the race rides on the background, so without it there is no race.
    if (!initWithBgFileName(kBackgroundFile) || !m_pBg) return false;
    _initShakeCover();

    // Both stored values are reset for each new race, whatever the last one left under these keys.
    storeInt(kKeyDogLifeCount, 5);
    storeInt(kKeyDogWaitTotalCount, 0);

    if (!m_road.init(m_pBg, kBackgroundFile)) return false;
    // The order matters from here on: the touch layer takes the dog as its delegate, the energy
    // bar is placed by the dog's size, and the score hangs on the bar's frame and takes its colour
    // from where the bar went.
    _initRunners();
    if (!m_pDog || !m_pThief) return false;

    m_pTouchLayer = TouchLayer::createOne();
    if (m_pTouchLayer) {
        addChild(m_pTouchLayer);
        // Taps for the dog go through this layer; the race's own onTouchBegan only starts the
        // game.
        m_pTouchLayer->setTouchDelegate(m_pDog);
    }
    m_fRoadSpeed = kRoadSpeed;
    _initEnergyBar();

    m_pButtons = ButtonsLayer::create();
    if (m_pButtons) {
        m_pButtons->setDelegate(this);
        m_pButtons->setNextHidden();
        addChild(m_pButtons, kButtonsZOrder);
    }
    _initScore();
    return true;
}

void RaceLayer::_initShakeCover() {
    // The shake moves the background with the layer; behind it, this copy reaches the shake's width
    // past every edge, so the screen never shows an uncovered strip.
    engine::Sprite* cover = engine::Sprite::create(kBackgroundFile);
    // The cover is only cosmetic, so the race goes on without it.
    if (!cover) return;
    cover->setPosition(m_pBg->getPosition());
    // A picture as tall as the design area grows by 20 units, which is 10 past the top and 10 past
    // the bottom, the full reach of a shake.
    cover->setScale(m_pBg->getScale() + 2.f * kShakeReach / VornVisibleRect::getDesignSize().height);
    addChild(cover, kCoverZOrder);
}

void RaceLayer::_initRunners() {
    m_pDog = DogSprite::create(kDogFile);
    if (m_pDog) {
        m_pBg->addChild(m_pDog, kDogZOrder);
        // Narrower than 4:3 the road's left end is off screen: the dog runs a little further in.
        m_pDog->setPosition(ShownBand::keepInside(engine::Vec2(200.f, kRunY), m_pDog->getContentSize()).x,
                            kRunY);
        // The dog is set dead here and alive again by the thief's action below, once the thief has
        // reached its place at x 650.
        m_pDog->setDead();
    }
    m_pThief = ThiefSprite::create(kThiefFile);
    // init checks both pointers again and gives up the layer when either is null.
    if (!m_pDog || !m_pThief) return;
    m_pBg->addChild(m_pThief, kThiefZOrder);
    m_pThief->startRunAnimation();
    m_pThief->setPosition(kOffLeftX, kRunY);
    m_pThief->showDust();
    // A local copy lets the callback capture the dog alone instead of the whole layer.
    DogSprite* dog = m_pDog;
    m_pThief->runAction(
        engine::Sequence::create({engine::DelayTime::create(static_cast<float>(m_iThievesLeft) * 0.2f),
                                  engine::MoveTo::create(0.9f, engine::Vec2(kThiefStopX, kRunY)),
                                  engine::CallFunc::create([dog] { dog->setAlive(); })}));

    // The rest of the gang races across once, one after another.
    const float farX = VornVisibleRect::getDesignSize().width + m_pThief->getContentSize().width;
    // The real thief counts as one of the gang, so there is one decoy fewer than thieves left.
    // With five left, decoys set off at 0, 0.2, 0.4 and 0.6 s, and the real one follows at 1 s and
    // stops at 1.9 s.
    for (int i = 0; i <= m_iThievesLeft - 2; ++i) {
        ThiefSprite* decoy = ThiefSprite::create(kThiefFile);
        if (!decoy) continue;
        m_pBg->addChild(decoy, kThiefZOrder);
        decoy->startRunAnimation();
        decoy->setPosition(kOffLeftX, kRunY);
        decoy->showDust();
        decoy->runAction(engine::Sequence::create({engine::DelayTime::create(static_cast<float>(i) * 0.2f),
                                                   engine::MoveTo::create(1.5f, engine::Vec2(farX, kRunY)),
                                                   engine::RemoveSelf::create()}));
    }
}

void RaceLayer::_initEnergyBar() {
    m_pEnergyFrame = spriteOrBlank(kEnergyFrameFile);
    addChild(m_pEnergyFrame, kEnergyZOrder);
    // The answer is kept because _initScore needs it to choose a label colour that reads against
    // the road or the sky.
    m_bEnergyBarOnRoad = EnergyBarPlace::place(m_pEnergyFrame, _highestJumpTop());

    // Without its picture the bar stays invisible but still carries the dog's energy.
    m_pEnergyBar = engine::ProgressBar::create(spriteOrBlank(kEnergyFillFile));
    m_pEnergyBar->setType(engine::ProgressBar::Type::Bar);
    // Changing only along x, with the midpoint at the left, makes the bar fill from left to right
    // at full height.
    m_pEnergyBar->setBarChangeRate(engine::Vec2(1.f, 0.f));
    m_pEnergyBar->setMidpoint(engine::Vec2(0.f, 0.f));
    m_pEnergyBar->setAnchorPoint(engine::Vec2(0.f, 0.f));
    m_pEnergyBar->setPosition(0.f, 0.f);
    m_pEnergyBar->setPercentage(0.f);
    m_pEnergyFrame->addChild(m_pEnergyBar);
    m_pEnergyBar->runAction(engine::ProgressTo::create(kFillSeconds, 100.f));
    m_pDog->setEnergyProgress(m_pEnergyBar);
}

float RaceLayer::_highestJumpTop() const {
    // The dog jumps from the raised run line; the road, and the jump with it, is scaled with the background.
    const float top = kRaisedY + m_pDog->getContentSize().height * (1.f - m_pDog->getAnchorPoint().y) +
                      DogSprite::kJumpHeight;
    // A dog 100 high, anchored at its middle and jumping 200, would reach 360 + 50 + 200 = 610 on
    // the background. The result is converted because the bar's parent is this layer.
    return convertToNodeSpace(m_pBg->convertToWorldSpace(engine::Vec2(0.f, top))).y;
}

void RaceLayer::_initScore() {
    m_vStars.reserve(kThiefCount);
    for (int i = 0; i < m_iThievesLeft; ++i) {
        engine::Sprite* star = spriteOrBlank(kEmptyStarFile);
        star->setScale(0.f);
        // Stars stand 60 apart, so the fifth is at 680, left of the number at 735. They pop up 0.2
        // s after one another, the fifth at 0.9 s.
        star->setPosition(440.f + 60.f * static_cast<float>(i), 35.f);
        m_pEnergyFrame->addChild(star);
        // The list keeps its own reference to each star, which the destructor releases.
        star->retain();
        m_vStars.push_back(star);
        star->runAction(
            engine::Sequence::create({engine::DelayTime::create(0.1f + 0.2f * static_cast<float>(i)),
                                      engine::ScaleTo::create(0.15f, 1.f)}));
    }
    m_pScoreLabel = engine::Label::create("", kFont, 60, engine::Size(0, 0), engine::TextHAlignment::Left);
    if (m_pScoreLabel) {
        m_pScoreLabel->setPosition(735.f, 35.f);
        // Dark, so the number reads over the light sky and the clouds scrolling behind it; light over the
        // road.
        m_pScoreLabel->setColor(m_bEnergyBarOnRoad ? engine::Color3B(255, 255, 218)
                                                   : engine::Color3B(112, 66, 38));
        m_pEnergyFrame->addChild(m_pScoreLabel);
    }
}

void RaceLayer::onEnter() {
    GameLayerBase::onEnter();
    engine::NotificationCenter* center = engine::NotificationCenter::getInstance();
    // Both observers capture a bare this and are paired with the removals in onExit.
    center->addObserver(this, kNotifyShakeScreen, [this](engine::Ref*) { _onShakeScreenNotify(); });
    center->addObserver(this, kNotifyDogDead, [this](engine::Ref*) { _onDogDeadNotify(); });
    setTouchEnabled(true);
    _showTapScreen();
    storeFloat(kKeyDogWaitTime, 0.f);
}

void RaceLayer::onEnterTransitionDidFinish() {
    GameLayerBase::onEnterTransitionDidFinish();
    VornAds::requestAds();
}

void RaceLayer::onExit() {
    engine::NotificationCenter* center = engine::NotificationCenter::getInstance();
    center->removeObserver(this, kNotifyShakeScreen);
    center->removeObserver(this, kNotifyDogDead);
    unschedule(kRoadTimer);
    unschedule(kAABBTimer);
    GameLayerBase::onExit();
}

void RaceLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

void RaceLayer::_showTapScreen() {
    char name[32];
    // The name takes 21 characters and a terminator, which fits the 32 bytes; a much longer path
    // would be cut short and the picture not found.
    std::snprintf(name, sizeof name, kTapPattern, 1);
    m_pTapHint = engine::Sprite::create(name);
    if (!m_pTapHint) return;
    VornVisibleRect::setPosition(m_pTapHint, 496.f, 227.f);
    addChild(m_pTapHint, kOverlayZOrder);

    engine::Animation* frames = engine::Animation::create();
    for (int i = 1; i <= 2; ++i) {
        std::snprintf(name, sizeof name, kTapPattern, i);
        frames->addSpriteFrameWithFileName(name);
    }
    frames->setDelayPerUnit(0.2f);
    m_pTapHint->runAction(engine::RepeatForever::create(engine::Animate::create(frames)));
    // The hint starts as a strip a tenth as wide and thirty times as tall, then snaps to its
    // normal shape in 0.15 s.
    m_pTapHint->setScale(0.1f, 30.f);
    m_pTapHint->runAction(engine::ScaleTo::create(0.15f, 1.f));
}

void RaceLayer::_hideTapScreen() {
    if (!m_pTapHint) return;
    m_pTapHint->removeFromParent();
    // Clearing the pointer makes a second call harmless, since the hint may be gone once its
    // parent lets go.
    m_pTapHint = nullptr;
}

bool RaceLayer::onTouchBegan(engine::Touch* /*touch*/) {
    // The flag lets only the first touch start the race, so the timers are not scheduled and the
    // dog not raised a second time.
    if (!m_bStarted) {
        m_bStarted = true;
        _startGame();
        _hideTapScreen();
    }
    return true;
}

void RaceLayer::_startGame() {
    schedule([this](float) { _updateRoad(); }, kRoadTimer);
    schedule([this](float) { _updateAABB(); }, kAABBTimer);
    m_pDog->showDust();
    // Lifts the dog from 340 to 360, the raised line from which _highestJumpTop measures and to
    // which _resumeGame returns it.
    m_pDog->setPositionY(m_pDog->getPositionY() + 20.f);
    m_pDog->startRunAnimation();
}

void RaceLayer::_updateRoad() {
    m_road.scroll(m_fRoadSpeed);
}

void RaceLayer::_updateAABB() {
    // One bump a frame at most; the dog's blink then shields it for a while.
    if (!m_pDog->getIsDead()) {
        const engine::Rect bump = m_pDog->getBumpRect();
        // The second list is tested only if the first gave no hit, so obstacles in both still make
        // a single bump.
        if (m_road.firstHit(m_road.getObstaclesA(), bump) || m_road.firstHit(m_road.getObstaclesB(), bump))
            m_pDog->onBump();
    }

    const engine::Rect thief = m_pThief->getBumpRect();
    if (m_road.firstHit(m_road.getObstaclesA(), thief)) m_pThief->touchDidBegan();
    if (m_road.firstHit(m_road.getObstaclesB(), thief)) m_pThief->touchDidBegan();

    // Both have to be alive. A caught thief goes on falling across the dog for a while, and
    // without its dead flag it would be caught again on the following frames.
    if (!m_pThief->getIsDead() && !m_pDog->getIsDead() &&
        m_pDog->getBoundingBox().intersectsRect(m_pThief->getBoundingBox())) {
        // The race is over: the seated dog must not be moved on by a last bite.
        if (_catchThief()) return;
    }
    isCollisionWithFood(m_road.getFoods());
}

bool RaceLayer::_catchThief() {
    m_pThief->setIsDead(true);
    // Has to come before spinAway, or it would cancel the spin and the fall as well.
    m_pThief->stopAllActions();
    m_pThief->hideDust();
    --m_iThievesLeft;
    const bool last = m_iThievesLeft == 0;
    // After the fall the same sprite returns through _nextThief; the last thief gets no follow-up
    // and simply drops out of view.
    spinAway(m_pThief, last ? nullptr : engine::CallFunc::create([this] { _nextThief(); }));
    if (last) {
        // The caller is itself running from one of these timers, so it relies on the returned true
        // to leave before testing food.
        unschedule(kRoadTimer);
        unschedule(kAABBTimer);
        m_pDog->stopAllActions();
        m_pDog->hideDust();
        m_pDog->removeChildByTag(DogSprite::kSpeedBurstTag);
        m_pDog->sitDown();
        m_pDog->setIsDead(true);
        m_pDog->setPositionY(kRunY);
        // The actions were cut short above, and a blink stopped in its hidden phase would leave
        // the dog invisible.
        m_pDog->setVisible(true);
        postNotify(kNotifyShowNextNotice);
    }
    _addScore();
    return last;
}

void RaceLayer::isCollisionWithFood(const std::vector<engine::Sprite*>& foods) {
    const engine::Rect bump = m_pDog->getBumpRect();
    for (engine::Sprite* food : foods) {
        // Opacity 0 marks food as eaten: the sprite stays in the road's list and is passed over
        // until it is shown again.
        if (food->getOpacity() == 0 || !m_road.itemRect(food).intersectsRect(bump)) continue;
        food->setOpacity(0);
        SoundUtil::getInstance()->playEffect(kSoundFood);
        m_pDog->addEnergy();
        // At most one item is eaten per frame; a second one under the dog is taken on the next.
        return;
    }
}

void RaceLayer::_addScore() {
    if (m_iScoreCount >= static_cast<int>(m_vStars.size())) return;
    char text[16];
    // The count rises only when the star lands, so the number shown is one ahead: on the first
    // catch the count is 0, the label says 1 and star 0 is the target.
    std::snprintf(text, sizeof text, "%d", m_iScoreCount + 1);
    if (m_pScoreLabel) m_pScoreLabel->setString(text);

    engine::Sprite* target = m_vStars[static_cast<size_t>(m_iScoreCount)];
    engine::Sprite* star = engine::Sprite::create(kGoldStarFile);
    if (star) {
        // The thief runs on the background, the star flies in this layer.
        star->setPosition(convertToNodeSpace(m_pBg->convertToWorldSpace(m_pThief->getPosition())));
        addChild(star, kOverlayZOrder);
        const engine::Vec2 to =
            convertToNodeSpace(target->convertToWorldSpace(GridlarkHelper::getNodeCenterLocal(target)));
        // The flight lasts 0.35 s, while the next thief needs 0.85 s of falling before it returns,
        // so the count is settled before another catch can read it.
        star->runAction(engine::Sequence::create({engine::MoveTo::create(0.35f, to),
                                                  engine::CallFunc::create([this] { _setScore(); }),
                                                  engine::RemoveSelf::create()}));
    } else {
        // Without the flying picture nothing would call back, so the catch is counted at once.
        _setScore();
    }
    SoundUtil::getInstance()->playEffect(kSoundThiefHead);
}

void RaceLayer::_setScore() {
    if (m_iScoreCount >= static_cast<int>(m_vStars.size())) return;
    m_vStars[static_cast<size_t>(m_iScoreCount)]->setDisplayFrameWithFile(kGoldStarFile);
    ++m_iScoreCount;
}

// Because the sprite is reused, what the catch changed has to be undone here: the dust, the dead
// flag, the rotation and the position.
void RaceLayer::_nextThief() {
    m_pThief->showDust();
    m_pThief->setIsDead(false);
    m_pThief->stopAllActions();
    m_pThief->startRunAnimation();
    m_pThief->setRotation(0.f);
    // One thief's width past the right edge of the design area, so it starts out of sight.
    m_pThief->setPosition(VornVisibleRect::getDesignSize().width + m_pThief->getContentSize().width, kRunY);
    m_pThief->appear();
}

void RaceLayer::_onShakeScreenNotify() {
    // The sideways shake ends after 0.24 s and the vertical one after 0.32 s. The differing
    // rhythms keep the layer from swinging along one straight line.
    runAction(engine::Spawn::create(
        {shake(engine::Vec2(-kShakeReach, 0.f), 0.03f), shake(engine::Vec2(0.f, kShakeReach), 0.04f)}));
}

void RaceLayer::_onDogDeadNotify() {
    _showRestartLayer();
    // Stopped before the spin is started, for otherwise the spin would be stopped too.
    m_pDog->stopAllActions();
    spinAway(m_pDog, nullptr);
    m_pDog->hideDust();
    m_pThief->pause();
    SoundUtil::getInstance()->playEffect(kSoundDogDead);
}

void RaceLayer::_showRestartLayer() {
    ResumeLayer* panel = ResumeLayer::createone();
    // The layer keeps its own reference to the panel, which the destructor gives back.
    engine::assignRetained(m_pResumeLayer, panel);
    if (!panel) return;
    panel->setLocalZOrder(kResumeZOrder);
    panel->setDelegate(this);
    panel->showInNode(this);
}

void RaceLayer::onResumedItemClicked(engine::MenuItem* item) {
    _resumeGame(item);
}

void RaceLayer::_resumeGame(engine::MenuItem* /*item*/) {
    // The panel can be clicked while the dog is still spinning away, so leftover actions end
    // before its rotation and place are restored.
    m_pDog->stopAllActions();
    m_pDog->setRotation(0.f);
    // The fall went straight down, so x still holds and only the height is put back, to the raised
    // line because the race is already under way.
    m_pDog->setPosition(m_pDog->getPositionX(), kRaisedY);
    m_pDog->startRunAnimation();
    m_pDog->reset();
    m_pDog->showDust();
    // The dog stays dead while it pops in and is set alive by the callback 0.15 s later.
    m_pDog->setDead();

    DogSprite* dog = m_pDog;
    m_pDog->setScale(0.01f, 30.f);
    m_pDog->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.15f, 1.f, 1.f), engine::CallFunc::create([dog] { dog->setAlive(); })}));

    // The energy is refilled over 0.35 s, as at the start of the race.
    m_pEnergyBar->runAction(engine::ProgressTo::create(kFillSeconds, 100.f));
    m_pThief->appear();
}

void RaceLayer::onPause() {
    GameLayerBase::onPause();
    m_pDog->pause();
}

void RaceLayer::onResume() {
    GameLayerBase::onResume();
    m_pDog->resume();
}

void RaceLayer::onButtonClicked(engine::Node* node) {
    // A null node is ignored, and a tag other than the two below does nothing.
    if (!node) return;
    if (node->getTag() == ButtonsLayer::kTagNext)
        _nextScene();
    else if (node->getTag() == ButtonsLayer::kTagPhoto)
        engine::log("share......");
}

void RaceLayer::_nextScene() {
    engine::log("RaceLayer::_nextScene");
    GameController::getInstance()->enterDressScene();
}
