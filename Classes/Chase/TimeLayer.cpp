#include "Chase/TimeLayer.h"

#include "Component/GridlarkHelper.h"
#include "Component/VornVisibleRect.h"
#include "Shell/NotifyNames.h"
#include "engine/actions/Actions.h"
#include "engine/actions/ProgressFromTo.h"
#include "engine/base/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/nodes/Sprite.h"

using namespaceVorn::VornVisibleRect;

namespace {

constexpr const char* kFrameFile = "Content/shot/time_1.png";
constexpr const char* kBarFile = "Content/shot/time_2.png";
constexpr const char* kCoverFile = "Content/shot/time_3.png";
constexpr const char* kEmptyStarFile = "Content/shot/grade_1.png";
constexpr const char* kFullStarFile = "Content/shot/grade_2.png";
constexpr const char* kStarParticleFile = "Particle/scoreStar.plist";
constexpr float kStarX = 80.f;
constexpr float kStarY[TimeLayer::kMaxScore] = {36.f, 100.f, 164.f, 228.f, 292.f};

// A missing picture is logged by the loader; a blank sprite keeps the countdown and the score
// working without it.
engine::Sprite* spriteOrBlank(const char* file) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    return sprite ? sprite : engine::Sprite::create();
}

}  // namespace

TimeLayer* TimeLayer::createone() {
    auto* layer = new TimeLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

TimeLayer::~TimeLayer() {
    for (engine::Sprite* star : m_vStars)
        star->release();
}

bool TimeLayer::init() {
    if (!engine::Layer::init()) return false;
    initUI();
    return true;
}

void TimeLayer::initUI() {
    engine::Sprite* frame = spriteOrBlank(kFrameFile);
    addChild(frame, 0, kFrameTag);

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

    engine::Sprite* cover = spriteOrBlank(kCoverFile);
    cover->setAnchorPoint(engine::Vec2(0.f, 0.f));
    cover->setPosition(0.f, 0.f);
    frame->addChild(cover, 2, kCoverTag);

    VornVisibleRect::setPosition(frame, 30.f, 250.f, true, false, true);

    for (float y : kStarY) {
        engine::Sprite* star = spriteOrBlank(kEmptyStarFile);
        star->setPosition(kStarX, y);
        frame->addChild(star);
        star->retain();
        m_vStars.push_back(star);
    }
}

void TimeLayer::start(float seconds) {
    m_pTimeBar->stopAllActions();
    m_fTime = seconds;
    m_pTimeBar->runAction(engine::Sequence::create({engine::ProgressFromTo::create(seconds, 100.f, 0.f),
                                                    engine::CallFunc::create([this] { timesUp(); })}));
}

void TimeLayer::timesUp() {
    engine::NotificationCenter::getInstance()->postNotification(kNotifyTimesUp);
}

void TimeLayer::addScore() {
    if (m_iCurrentScore >= kMaxScore) return;
    engine::Sprite* star = m_vStars[static_cast<size_t>(m_iCurrentScore)];
    star->setDisplayFrameWithFile(kFullStarFile);
    ++m_iCurrentScore;

    if (engine::ParticleSystem* sparkle = engine::ParticleSystem::create(kStarParticleFile)) {
        const engine::Size& size = star->getContentSize();
        sparkle->setPosVar(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
        sparkle->setPosition(GridlarkHelper::getNodeCenterLocal(star));
        sparkle->setAutoRemoveOnFinish(true);
        star->addChild(sparkle);
    }

    if (m_iCurrentScore == kMaxScore) {
        engine::NotificationCenter::getInstance()->postNotification(kNotifyShowNextNotice);
        engine::log("PostNotify:%s", kNotifyShowNextNotice);
    }
}

void TimeLayer::stopTimer() {
    m_pTimeBar->stopAllActions();
}

void TimeLayer::pause() {
    engine::Layer::pause();
    m_pTimeBar->pause();
}

void TimeLayer::resume() {
    engine::Layer::resume();
    m_pTimeBar->resume();
}

void TimeLayer::onEnter() {
    engine::Layer::onEnter();
    engine::NotificationCenter::getInstance()->addObserver(this, kNotifyAddScore,
                                                           [this](engine::Ref*) { addScore(); });
}

void TimeLayer::onExit() {
    engine::NotificationCenter::getInstance()->removeObserver(this, kNotifyAddScore);
    engine::Layer::onExit();
}
