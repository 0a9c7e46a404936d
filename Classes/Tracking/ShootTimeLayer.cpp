#include "Tracking/ShootTimeLayer.h"

#include "Component/GridlarkHelper.h"
#include "Component/VornVisibleRect.h"
#include "Tracking/ShootTimeLayerDelegate.h"
#include "engine/actions/Actions.h"
#include "engine/actions/ProgressFromTo.h"
#include "engine/base/Log.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/nodes/Sprite.h"

using namespaceVorn::VornVisibleRect;

namespace {

constexpr const char* kFrameFile = "Content/FindDeer/time_1.png";
constexpr const char* kBarFile = "Content/FindDeer/time_2.png";
constexpr const char* kOverlayFile = "Content/FindDeer/time_3.png";
constexpr const char* kEmptyStarFile = "Content/FindDeer/grade_1.png";
constexpr const char* kFullStarFile = "Content/FindDeer/grade_2.png";
constexpr const char* kStarParticleFile = "Particle/scoreStar.plist";
constexpr float kStarX = 80.f;
constexpr float kStarY[ShootTimeLayer::kMaxScore] = {36.f, 100.f, 164.f, 228.f, 292.f};

// The loader has logged a missing picture; a blank sprite keeps the countdown and the score working.
engine::Sprite* spriteOrBlank(const char* file) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    return sprite ? sprite : engine::Sprite::create();
}

}  // namespace

ShootTimeLayer* ShootTimeLayer::createone() {
    auto* layer = new ShootTimeLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

ShootTimeLayer::~ShootTimeLayer() {
    for (engine::Sprite* star : m_vStars)
        star->release();
}

bool ShootTimeLayer::init() {
    if (!engine::Layer::init()) return false;
    initUI();
    return true;
}

void ShootTimeLayer::initUI() {
    engine::Sprite* frame = GridlarkHelper::AddSprite(kFrameFile, this, 0, kFrameTag);
    if (!frame) {
        frame = engine::Sprite::create();
        addChild(frame, 0, kFrameTag);
    }

    engine::Sprite* barSprite = spriteOrBlank(kBarFile);
    barSprite->setAnchorPoint(engine::Vec2(0.f, 0.f));
    barSprite->setPosition(0.f, 0.f);
    m_pTimeBar = engine::ProgressBar::create(barSprite);
    m_pTimeBar->setType(engine::ProgressBar::Type::Bar);
    m_pTimeBar->setBarChangeRate(engine::Vec2(0.f, 1.f));
    m_pTimeBar->setMidpoint(engine::Vec2(0.f, 0.f));
    m_pTimeBar->setPercentage(100.f);
    m_pTimeBar->setAnchorPoint(engine::Vec2(0.f, 0.f));
    m_pTimeBar->setPosition(0.f, 0.f);
    frame->addChild(m_pTimeBar);

    engine::Sprite* overlay = spriteOrBlank(kOverlayFile);
    overlay->setAnchorPoint(engine::Vec2(0.f, 0.f));
    overlay->setPosition(0.f, 0.f);
    frame->addChild(overlay, 2, kOverlayTag);

    VornVisibleRect::setPosition(frame, 30.f, 288.f, false, false, true);

    for (float y : kStarY) {
        engine::Sprite* star = spriteOrBlank(kEmptyStarFile);
        star->setPosition(kStarX, y);
        frame->addChild(star);
        star->retain();
        m_vStars.push_back(star);
    }
}

void ShootTimeLayer::start(float seconds) {
    m_fTime = seconds;
    runCountdown(seconds, 100.f);
}

void ShootTimeLayer::subTime(float /*seconds*/) {
    // The product in double, as the game has always computed it, so the time left matches to the bit.
    const auto remaining = static_cast<float>(static_cast<double>(m_fTime) *
                                                  (static_cast<double>(m_pTimeBar->getPercentage()) * 0.01) -
                                              static_cast<double>(kPenaltySeconds));
    if (remaining > 0.f) {
        runCountdown(remaining, remaining / m_fTime * 100.f);
        return;
    }
    m_pTimeBar->stopAllActions();
    timesUp();
}

void ShootTimeLayer::runCountdown(float seconds, float fromPercent) {
    m_pTimeBar->stopAllActions();
    m_pTimeBar->runAction(engine::Sequence::create({engine::ProgressFromTo::create(seconds, fromPercent, 0.f),
                                                    engine::CallFunc::create([this] { timesUp(); })}));
    // Stopping the bar's actions forgets its pause; a countdown restarted while paused must wait too.
    if (m_bPaused) m_pTimeBar->pause();
}

void ShootTimeLayer::resetTimer() {
    m_pTimeBar->stopAllActions();
    resetScore();
}

void ShootTimeLayer::resetScore() {
    m_iScore = 0;
    clearStars();
}

void ShootTimeLayer::clearStars() {
    for (engine::Sprite* star : m_vStars)
        star->setDisplayFrameWithFile(kEmptyStarFile);
}

void ShootTimeLayer::addScore() {
    if (m_iScore >= kMaxScore) return;
    engine::Sprite* star = m_vStars[static_cast<size_t>(m_iScore)];
    star->setDisplayFrameWithFile(kFullStarFile);
    ++m_iScore;

    if (engine::ParticleSystem* sparkle = engine::ParticleSystem::create(kStarParticleFile)) {
        const engine::Size& size = star->getContentSize();
        sparkle->setPosition(GridlarkHelper::getNodeCenterLocal(star));
        sparkle->setPosVar(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
        sparkle->setAutoRemoveOnFinish(true);
        star->addChild(sparkle);
    }

    if (m_iScore == kMaxScore && m_pDelegate) m_pDelegate->onGameComplete();
}

void ShootTimeLayer::pause() {
    m_bPaused = true;
    engine::Layer::pause();
    m_pTimeBar->pause();
}

void ShootTimeLayer::resume() {
    m_bPaused = false;
    engine::Layer::resume();
    m_pTimeBar->resume();
}

void ShootTimeLayer::setDelegate(ShootTimeLayerDelegate* delegate) {
    m_pDelegate = delegate;
    engine::log("pDelegate = %p", static_cast<void*>(delegate));
}

void ShootTimeLayer::timesUp() {
    engine::log("m_pDelegate = %p", static_cast<void*>(m_pDelegate));
    if (m_pDelegate) m_pDelegate->onTimesUp();
}
