/*
 * Makes a sprite alternate between its own picture and a partner picture whose name is derived
 * from it. Loading stores the file name, and starting the animation builds the partner's name from
 * that, so the sprite must have been loaded first. The loop runs under a fixed tag, by which a
 * restart finds and stops the earlier one.
 */
#include "DressUp/CheerChild.h"

#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/RepeatForever.h"
#include "engine/base/Log.h"

namespace {

constexpr float kCheerFrameSeconds = 0.35f;

}  // namespace

CheerChild* CheerChild::create(const std::string& fileName) {
    auto* child = new CheerChild();
    if (!child->initWithFile(fileName)) {
        child->release();
        return nullptr;
    }
    child->autorelease();
    return child;
}

bool CheerChild::initWithFile(const std::string& fileName) {
    if (!MovableItem::initWithFile(fileName)) return false;
    // Kept apart from the sprite's picture name, which follows the animation's frames.
    m_sFileName = fileName;
    return true;
}

void CheerChild::startCheerAnimation() {
    // Stopped before the name is checked, so a name without .png ends with no loop running at all.
    stopActionByTag(kCheerActionTag);
    const size_t dot = m_sFileName.find(".png");
    if (dot == std::string::npos) {
        engine::logError("CheerChild: %s has no .png to pair with a _1 picture; no cheering",
                         m_sFileName.c_str());
        return;
    }
    // The suffix goes in front of the first .png: kid.png is paired with kid_1.png.
    std::string partner = m_sFileName;
    partner.insert(dot, "_1");

    engine::Animation* animation = engine::Animation::create();
    animation->addSpriteFrameWithFileName(m_sFileName);
    animation->addSpriteFrameWithFileName(partner);
    // Two frames of 0.35 s each make a cycle of 0.7 s.
    animation->setDelayPerUnit(kCheerFrameSeconds);
    animation->setRestoreOriginalFrame(true);
    engine::RepeatForever* loop = engine::RepeatForever::create(engine::Animate::create(animation));
    loop->setTag(kCheerActionTag);
    runAction(loop);
}
