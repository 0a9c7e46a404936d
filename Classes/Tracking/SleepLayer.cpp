/*
 * Plays a cut scene that runs by itself: a dog sleeps while the view zooms in, a warning sound
 * starts and the picture changes, a notice pulses, and the tracking scene follows. Each step
 * schedules the next, from _startAnimation through _zzzAnimation and _wakeUp to _normalScale,
 * which schedules both _showHint and _nextScene. The delays add up to 1 + 0.5 + 3 + 1.5 + 3 = 9 s
 * after the transition. Steps skip sprites that are missing, so the chain still reaches its end.
 */
#include "Tracking/SleepLayer.h"

#include <cstdio>

#include "Component/GridlarkHelper.h"
#include "Component/ShownBand.h"
#include "Component/VornVisibleRect.h"
#include "Shell/ButtonsLayer.h"
#include "Shell/GameController.h"
#include "Shell/SceneFactory.h"
#include "Shell/SoundUtil.h"
#include "Shell/VornAds.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/base/Log.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/TextureCache.h"

using namespaceVorn::VornVisibleRect;

namespace {

constexpr int kButtonsZOrder = 4;
constexpr float kZoomScale = 2.f;
constexpr float kZoomSeconds = 3.f;
constexpr float kPanSeconds = 0.5f;
constexpr float kFrameSeconds = 0.35f;
// 2^32 - 2 laps: for ever in practice, yet a finite action the tag can find.
constexpr unsigned int kPulseLaps = 4294967294u;
// Shared by the pulse and by the room init leaves for it, so the two stay in step.
constexpr float kPulseGrowth = 1.1f;
constexpr const char* kSleepFrames[] = {"Content/sleep/sleep00.png", "Content/sleep/sleep01.png",
                                        "Content/sleep/sleep02.png", "Content/sleep/sleep03.png"};

}  // namespace

engine::Scene* SleepLayer::scene() {
    return sceneHolding(create());
}

SleepLayer* SleepLayer::create() {
    return initialisedOrNull(new SleepLayer());
}

bool SleepLayer::init() {
    if (!initWithBgFileName("Content/sleep/bj_1.jpg")) return false;
    _loadFile();

    m_pButtons = ButtonsLayer::create();
    if (m_pButtons) {
        m_pButtons->setDelegate(this);
        m_pButtons->setNextHidden();
        addChild(m_pButtons, kButtonsZOrder);
    }

    // The dog and the notice live in the background's picture space; without it the cut scene
    // still runs its course, only emptier.
    if (!m_pBg) return true;
    m_pDog = GridlarkHelper::AddSprite(kSleepFrames[0], m_pBg, 0, engine::Node::kInvalidTag);
    // Narrower than 4:3 the background's left edge is off screen: the dog sleeps a little further in.
    if (m_pDog)
        m_pDog->setPosition(ShownBand::keepInside(engine::Vec2(100.f, 450.f), m_pDog->getContentSize()).x,
                            450.f);
    m_pNotice = GridlarkHelper::AddSprite("Content/sleep/notice_1.png", m_pBg, 0, engine::Node::kInvalidTag);
    if (m_pNotice) {
        // Wider than 4:3 the top rows are off screen: the bubble comes down, leaving room for its pulse.
        const engine::Size pulsed = m_pNotice->getContentSize() * kPulseGrowth;
        m_pNotice->setPosition(ShownBand::keepInside(engine::Vec2(487.f, 537.f), pulsed));
        // Hidden until _wakeUp fades it in.
        m_pNotice->setOpacity(0);
    }
    return true;
}

void SleepLayer::_loadFile() {
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    char name[32];
    for (int i = 0; i < 4; ++i) {
        std::snprintf(name, sizeof name, "Content/Home/sleep0%d.png", i);
        cache->preload(name);
    }
    cache->preload("Content/Home/sanbtasleepbg02.jpg");
}

void SleepLayer::onEnter() {
    GameLayerBase::onEnter();
    setTouchEnabled(true);
}

void SleepLayer::onEnterTransitionDidFinish() {
    VornAds::requestAds();
    GameLayerBase::onEnterTransitionDidFinish();
    scheduleOnce([this](float) { _startAnimation(); }, 1.f, "_startAnimation");
}

void SleepLayer::onExit() {
    // SoundUtil outlives the scene and keeps a record of its loops, so without this the warning
    // would play on into the next scene and start again after a pause.
    SoundUtil::getInstance()->stopLoopEffect(kSoundWarning);
    GameLayerBase::onExit();
}

void SleepLayer::onButtonClicked(engine::Node*) {}

void SleepLayer::_startAnimation() {
    if (m_pBg) {
        const engine::Size& size = m_pBg->getContentSize();
        const float scale = m_pBg->getScale();
        // Half the width gained by the zoom, so a picture anchored at its centre keeps its left
        // edge in place, and a quarter of the height gained, downwards. A 1000 by 800 picture at
        // scale 1 gives (500, -200). Kept in a member because _wakeUp and _normalScale pan by
        // multiples of it.
        m_panOffset = engine::Vec2(size.width * (kZoomScale - scale) * 0.5f,
                                   -(size.height * (kZoomScale - scale) * 0.25f));
        m_pBg->runAction(engine::ScaleTo::create(kZoomSeconds, kZoomScale));
        m_pBg->runAction(engine::MoveBy::create(kZoomSeconds, m_panOffset));
    }
    scheduleOnce([this](float) { _zzzAnimation(); }, 0.5f, "_zzzAnimation");
}

void SleepLayer::_zzzAnimation() {
    if (m_pDog) {
        engine::Animation* animation = engine::Animation::create();
        for (const char* frame : kSleepFrames)
            animation->addSpriteFrameWithFileName(frame);
        animation->setDelayPerUnit(kFrameSeconds);
        // Four frames at 0.35 s make a round of 1.4 s, repeated until _wakeUp stops it.
        m_pDog->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
    }
    // This comes 3.5 s after the zoom began, so the 3 s zoom and its move have ended before
    // _wakeUp pans the background.
    scheduleOnce([this](float) { _wakeUp(); }, 3.f, "_wakeUp");
}

void SleepLayer::_wakeUp() {
    SoundUtil::getInstance()->playLoopEffect(kSoundWarning);
    if (m_pBg) {
        m_pBg->setDisplayFrameWithFile("Content/sleep/bj_2.jpg");
        // Holds still for half a second, then pans by twice the offset the other way, to the
        // mirrored position. With an offset of (500, -200) the background goes from there to
        // (-500, 200) relative to its start.
        m_pBg->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.5f), engine::MoveBy::create(kPanSeconds, m_panOffset * -2.f)}));
    }
    if (m_pDog) {
        m_pDog->setVisible(false);
        m_pDog->stopAllActions();
    }
    if (m_pNotice) {
        m_pNotice->runAction(engine::FadeIn::create(0.35f));
        // The tag keeps a second pulse from being added to a running one. The scale is read before
        // the pulse starts, so it swings between 1.1 and 0.9 times the resting size.
        if (!m_pNotice->getActionByTag(kPulseActionTag)) {
            const float scale = m_pNotice->getScale();
            engine::Action* pulse = engine::Repeat::create(
                engine::Sequence::create({engine::ScaleTo::create(1.f, scale * kPulseGrowth),
                                          engine::ScaleTo::create(1.f, scale * 0.9f)}),
                kPulseLaps);
            pulse->setTag(kPulseActionTag);
            m_pNotice->runAction(pulse);
        }
    }
    scheduleOnce([this](float) { _normalScale(); }, 1.5f, "_normalScale");
}

void SleepLayer::_normalScale() {
    if (m_pBg) {
        // The third pan brings the sum to zero: 500 - 1000 + 500 across, so the background ends
        // where it began. The pan in _wakeUp takes 1 s with its delay and is over before this step
        // at 1.5 s.
        m_pBg->runAction(engine::MoveBy::create(kPanSeconds, m_panOffset));
        m_pBg->runAction(engine::ScaleTo::create(kPanSeconds, VornVisibleRect::getRealDesignScale()));
    }
    scheduleOnce([this](float) { _showHint(); }, 1.5f, "_showHint");
    // Both timers count from here, so the second notice picture shows for 1.5 s before the scene
    // changes.
    scheduleOnce([this](float) { _nextScene(); }, 3.f, "_nextScene");
}

void SleepLayer::_showHint() {
    if (m_pNotice) m_pNotice->setDisplayFrameWithFile("Content/sleep/notice_2.png");
}

void SleepLayer::_nextScene() {
    GameController::getInstance()->enterTrackScene();
}
