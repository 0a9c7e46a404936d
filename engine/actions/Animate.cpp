/*
 * Turns progress into a frame index and puts that picture on a sprite. Starting looks up the
 * textures and, if the animation asks for it, saves the sprite's current frame; stopping puts that
 * frame back and releases it. The frame textures stay retained until the action is destroyed, so
 * later runs reuse them.
 */
#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Animation.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

Animate* Animate::create(Animation* animation) {
    if (!animation) {
        logError("Animate::create: animation is null");
        return nullptr;
    }
    auto* action = new Animate(animation);
    action->autorelease();
    return action;
}

Animate::Animate(Animation* animation) : ActionInterval(animation->getDuration()), m_animation(animation) {
    m_animation->retain();
}

Animate::~Animate() {
    for (Texture2D* texture : m_frames)
        safeRelease(texture);
    forgetOriginalFrame();
    m_animation->release();
}

// The copy shares the Animation but looks up its own textures at its first start.
Animate* Animate::clone() const {
    return create(m_animation);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_sprite = dynamic_cast<Sprite*>(target);
    // Without this reset, a new run whose first index equals the last one shown would skip setting
    // the picture.
    m_showedAny = false;
    if (!m_sprite) {
        logError("Animate: target x%p (%s) is not a Sprite", static_cast<void*>(target),
                 target ? target->getClassName() : "null");
        return;
    }
    if (!m_resolved) resolveFrames();
    if (m_animation->getRestoreOriginalFrame()) {
        assignRetained(m_originalTexture, m_sprite->getTexture());
        m_originalRect = m_sprite->getTextureRect();
        m_originalName = m_sprite->getPictureName();
    }
}

void Animate::stop() {
    // m_sprite is null once stopped, so a second stop() cannot restore from the texture already
    // released.
    if (m_sprite && m_animation->getRestoreOriginalFrame())
        m_sprite->setDisplayFrame(m_originalTexture, m_originalRect, m_originalName);
    forgetOriginalFrame();
    m_sprite = nullptr;
    ActionInterval::stop();
}

void Animate::update(float t) {
    if (!m_sprite || m_frames.empty()) return;
    const size_t count = m_frames.size();
    // Zero loops count as one here, which keeps total - 1 from wrapping around.
    const size_t total = count * std::max(m_animation->getLoops(), 1u);
    // The small bias keeps a frame boundary that falls exactly on a step from rounding to the frame before.
    const double position = std::max(0.0, static_cast<double>(t) * static_cast<double>(total) + 1e-4);
    // With 4 frames and 2 loops total is 8: t = 0.625 gives index 5, which is frame 1 of the
    // second loop, and t = 1 gives 8, held to 7, the last frame.
    const size_t index = std::min(static_cast<size_t>(position), total - 1);
    if (m_showedAny && index == m_shown) return;
    m_shown = index;
    m_showedAny = true;
    Texture2D* texture = m_frames[index % count];
    if (!texture) return;
    m_sprite->setDisplayFrame(texture, Rect(Vec2(), texture->getContentSize()),
                              m_animation->getFrameFileNames()[index % count]);
}

void Animate::resolveFrames() {
    const std::vector<std::string>& files = m_animation->getFrameFileNames();
    m_frames.reserve(files.size());
    for (const std::string& file : files) {
        Texture2D* texture = TextureCache::getInstance()->addImage(file);
        if (texture) texture->retain();
        // A null still takes its slot, so indexes keep matching the file names used in update().
        m_frames.push_back(texture);
    }
    m_resolved = true;
}

void Animate::forgetOriginalFrame() {
    safeRelease(m_originalTexture);
    m_originalTexture = nullptr;
}

}  // namespace engine
