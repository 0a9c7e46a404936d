/*
 * Keeps an offscreen target together with the sprite that shows it. Calls that draw into the
 * target or read it first ask usableRenderer(), so they do nothing once the director has another
 * renderer. begin() and end() count their nesting, while reading and restoring pixels open passes
 * of their own outside that count. Going to the background copies the pixels into a kept image,
 * and coming back draws that image into the target. On screen, draw() limits the sprite to the
 * area drawn into when that cannot change the result.
 */
#include "engine/nodes/RenderTexture.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

constexpr const char* kBackground = "event_come_to_background";
constexpr const char* kForeground = "event_come_to_foreground";

// A dot counts only after the last slash: "shots/Pic.PNG" gives ".png", while "shots.d/pic" gives
// an empty string.
std::string lowerExtension(const std::string& name) {
    const size_t slash = name.find_last_of('/');
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string extension = name.substr(dot);
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char may hold for non-ASCII bytes.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

}  // namespace

RenderTexture::RenderTexture() {
    m_anchorPoint = Vec2(0.5f, 0.5f);
}

RenderTexture::~RenderTexture() {
    // The observers capture `this`, so they must be gone before the object is; the same call also
    // drops the kept image.
    setKeepPixelsAcrossContextLoss(false);
    safeRelease(m_sprite);
}

RenderTexture* RenderTexture::create(int width, int height) {
    auto* texture = new RenderTexture();
    if (!texture->initWithSize(width, height)) {
        delete texture;
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

bool RenderTexture::initWithSize(int width, int height) {
    if (width < 1 || height < 1) {
        logError("RenderTexture: cannot make a %dx%d picture", width, height);
        return false;
    }
    if (!Node::init()) return false;
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    m_renderer = Director::getInstance()->getRenderer();
    if (m_renderer) m_target = m_renderer->createRenderTarget(width, height);
    if (m_target) {
        m_sprite = Sprite::createWithTexture(m_target->texture());
    } else {
        // Game code goes on with a picture that stays empty; the renderer logged why, if it exists.
        if (!m_renderer)
            logWarning("RenderTexture: no renderer, the %dx%d picture stays empty", width, height);
        m_sprite = Sprite::create();
    }
    // The sprite is not a child, so no parent holds it: this reference keeps it alive until the
    // destructor gives it back.
    m_sprite->retain();
    // A 200 x 100 picture puts the sprite at (100, 50). showsOnlyDrawnArea() compares against
    // exactly this placement, so the two must change together.
    m_sprite->setPosition(Vec2(width * 0.5f, height * 0.5f));
    // m_keepPixels starts out false, so this call gets past the early return and really registers
    // the observers.
    setKeepPixelsAcrossContextLoss(true);
    return true;
}

// A missing target gives null silently, since initWithSize() has already dealt with that. The
// stored renderer is only compared by address here, never used, because it may no longer exist.
Renderer* RenderTexture::usableRenderer(const char* call) const {
    if (!m_target) return nullptr;
    if (Director::getInstance()->getRenderer() != m_renderer) {
        logError("RenderTexture::%s: the renderer it was made with is gone", call);
        return nullptr;
    }
    return m_renderer;
}

void RenderTexture::begin() {
    Renderer* renderer = usableRenderer("begin");
    if (!renderer) return;
    renderer->beginRenderTarget(m_target.get(), Rect(Vec2(), m_contentSize));
    ++m_beginDepth;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    const int depth = m_beginDepth;
    begin();
    // begin() returns nothing, so an unchanged depth is the sign that no pass was opened and there
    // is nothing to clear.
    if (m_beginDepth == depth) return;
    m_renderer->clearRenderTarget(Color4F(r, g, b, a));
    // Just begun, no scissor limits the clear: a transparent one empties the whole target.
    if (a == 0.f) m_target->noteBlank();
}

void RenderTexture::end() {
    if (m_beginDepth == 0) {
        if (m_target) logError("RenderTexture::end without begin");
        return;
    }
    // The count drops before the renderer is checked, so begin and end still pair up when the
    // renderer has changed in between.
    --m_beginDepth;
    if (Renderer* renderer = usableRenderer("end")) renderer->endRenderTarget();
}

void RenderTexture::clear(float r, float g, float b, float a) {
    const int depth = m_beginDepth;
    beginWithClear(r, g, b, a);
    // Ends only the pass opened by this call. Inside a begin() of the caller's, the outer pass
    // stays open.
    if (m_beginDepth > depth) end();
}

bool RenderTexture::readPixels(Image& out) {
    Renderer* renderer = usableRenderer("readPixels");
    if (!renderer) return false;
    // This pass bypasses m_beginDepth, so a later end() still matches the caller's own begin(). It
    // is closed even when the read fails.
    renderer->beginRenderTarget(m_target.get(), Rect(Vec2(), m_contentSize));
    const bool ok = renderer->readPixels(out);
    renderer->endRenderTarget();
    return ok;
}

Image* RenderTexture::newImage() {
    auto* image = new Image();
    if (!readPixels(*image)) {
        image->release();
        return nullptr;
    }
    return image;
}

bool RenderTexture::saveToFile(const std::string& fullPathOrName, bool isJpeg) {
    if (fullPathOrName.empty()) {
        logError("RenderTexture::saveToFile: empty file name");
        return false;
    }
    // Nothing is put between the two parts, so the writable path has to end with a slash.
    std::string path = fullPathOrName.front() == '/'
                           ? fullPathOrName
                           : FileUtils::getInstance()->getWritablePath() + fullPathOrName;
    const std::string extension = lowerExtension(path);
    // With isJpeg, "shot" becomes "shot.jpg", "shot.JPG" passes because the extension was lowered,
    // and "shot.png" is refused before any pixels are read.
    if (extension.empty()) {
        path += isJpeg ? ".jpg" : ".png";
    } else if (isJpeg ? (extension != ".jpg" && extension != ".jpeg") : extension != ".png") {
        logError("RenderTexture::saveToFile: '%s' does not name a %s file", fullPathOrName.c_str(),
                 isJpeg ? "JPEG" : "PNG");
        return false;
    }
    Image image;
    if (!readPixels(image)) {
        logError("RenderTexture::saveToFile: cannot read the pixels for '%s'", path.c_str());
        return false;
    }
    // Image::saveToFile logs its own failures.
    return image.saveToFile(path, isJpeg);
}

void RenderTexture::setKeepPixelsAcrossContextLoss(bool keep) {
    // Repeating the current setting must not register the observers a second time.
    if (keep == m_keepPixels) return;
    m_keepPixels = keep;
    NotificationCenter* center = NotificationCenter::getInstance();
    if (keep) {
        center->addObserver(this, kBackground, [this](Ref*) { comeToBackground(); });
        center->addObserver(this, kForeground, [this](Ref*) { comeToForeground(); });
        return;
    }
    center->removeObserver(this, kBackground);
    center->removeObserver(this, kForeground);
    // The target's texture has to let go of the picture too, or it could still be rebuilt from old
    // pixels after keeping was turned off.
    if (m_target) m_target->texture()->setKeptImage(nullptr);
    safeRelease(m_keptImage);
    m_keptImage = nullptr;
}

void RenderTexture::comeToBackground() {
    auto* image = new Image();
    // A failed read leaves the previously kept image in place. On success m_keptImage takes over
    // the reference from `new`.
    if (!readPixels(*image)) {
        image->release();
        return;
    }
    safeRelease(m_keptImage);
    m_keptImage = image;
    // The renderer rebuilds a lost target from these too, whichever comes first after the return.
    m_target->texture()->setKeptImage(image);
}

// The kept image stays afterwards: the host may rebuild the context after this notification.
void RenderTexture::comeToForeground() {
    // Nothing is kept before the first successful read in the background, or once keeping was
    // turned off.
    if (!m_keptImage) return;
    Renderer* renderer = usableRenderer("comeToForeground");
    if (!renderer) return;
    Texture2D* pixels = renderer->createTexture(*m_keptImage);
    if (!pixels) {
        logError("RenderTexture: cannot upload the kept pixels");
        return;
    }
    const float w = m_contentSize.width;
    const float h = m_contentSize.height;
    const Color4B white(255, 255, 255, 255);
    Quad quad;
    // The bottom corners take v = 1 and the top ones v = 0, because the uploaded image has its top
    // row at v = 0. Swapping them would restore the picture upside down.
    quad.bl = {Vec2(0.f, 0.f), white, 0.f, 1.f};
    quad.br = {Vec2(w, 0.f), white, 1.f, 1.f};
    quad.tl = {Vec2(0.f, h), white, 0.f, 0.f};
    quad.tr = {Vec2(w, h), white, 1.f, 0.f};
    renderer->beginRenderTarget(m_target.get(), Rect(Vec2(), m_contentSize));
    // Blending is off so that the kept pixels replace the contents, alpha included. Blended,
    // transparent pixels would let through whatever the target holds.
    renderer->drawQuads(&quad, 1, pixels, BlendFunc::disable());
    renderer->endRenderTarget();
    // The texture is needed only for this one quad and is let go after the pass that draws it has
    // ended.
    pixels->release();
}

void RenderTexture::onEnter() {
    Node::onEnter();
    // Node passes stage events to children only, so the sprite gets them by hand here and in
    // onExit() and cleanup(). It enters after this node and leaves before it.
    m_sprite->onEnter();
}

void RenderTexture::onExit() {
    m_sprite->onExit();
    Node::onExit();
}

void RenderTexture::cleanup() {
    m_sprite->cleanup();
    Node::cleanup();
}

bool RenderTexture::showsOnlyDrawnArea(const Renderer& renderer) const {
    // Children of the sprite may draw outside the target's drawn area, where a scissor would cut
    // them off.
    if (!m_target || m_sprite->getChildrenCount() > 0 || renderer.drawsStencilMask()) return false;
    // Transparent black must leave what lies below as it is.
    if (!m_sprite->getBlendFunc().keepsDestinationUnderClear()) return false;
    // Placed as made, so its own coordinates are the target's pixels.
    const float w = m_contentSize.width;
    const float h = m_contentSize.height;
    // Exact float comparison is intended: untouched values match to the bit, and any change merely
    // makes draw() show the whole sprite without a scissor.
    return m_sprite->getPosition() == Vec2(w * 0.5f, h * 0.5f) &&
           m_sprite->getAnchorPoint() == Vec2(0.5f, 0.5f) && m_sprite->getScaleX() == 1.f &&
           m_sprite->getScaleY() == 1.f && m_sprite->getRotation() == 0.f && m_sprite->getSkewX() == 0.f &&
           m_sprite->getSkewY() == 0.f && !m_sprite->isFlippedX() && !m_sprite->isFlippedY() &&
           m_sprite->getTextureRect() == Rect(0.f, 0.f, w, h);
}

// Pixels outside the drawn area are transparent black and change nothing on screen, so a scissor
// round that area keeps the picture as it was while filling only the part that shows.
void RenderTexture::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (!renderer || !showsOnlyDrawnArea(*renderer)) {
        m_sprite->visit(renderer, nodeToWorld);
        return;
    }
    if (m_target->isBlank()) return;
    const Rect& drawn = m_target->drawnArea();
    // An area as large as the picture leaves nothing to save, so the scissor is skipped.
    if (drawn.size.width >= m_contentSize.width && drawn.size.height >= m_contentSize.height) {
        m_sprite->visit(renderer, nodeToWorld);
        return;
    }
    // Linear filtering reaches one texel out, and the scissor's rounding half a screen pixel more:
    // the margin covers both down to screens showing a texel at a sixth of a pixel.
    constexpr float kMargin = 4.f;
    // An area at (10, 20) of 30 x 40 becomes one at (6, 16) of 38 x 48.
    const Rect padded(drawn.getMinX() - kMargin, drawn.getMinY() - kMargin, drawn.size.width + 2.f * kMargin,
                      drawn.size.height + 2.f * kMargin);
    // The padded area is in this node's coordinates, which equal the target's pixels, and is taken
    // to world space by the same transform the sprite is drawn under. The push needs its pop right
    // after the visit, or later nodes would be clipped as well.
    renderer->pushScissor(nodeToWorld.applyToRect(padded));
    m_sprite->visit(renderer, nodeToWorld);
    renderer->popScissor();
}

}  // namespace engine
