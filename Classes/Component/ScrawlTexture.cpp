/*
 * Draws strokes into a texture by stamping a pen sprite along the line between two points.
 * setUpPen has to come first, as the pen sprite carries size, colour and blend mode; without one
 * the setters and paint log a message and do nothing.
 */
#include "Component/ScrawlTexture.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"

namespace {

constexpr const char* kNoPen = "m_pPen can not be NULL.";
constexpr const char* kPenNotSetUp = "m_pPen should be setup first.";

}  // namespace

ScrawlTexture* ScrawlTexture::create(int width, int height) {
    auto* texture = new ScrawlTexture();
    if (!texture->initWithSize(width, height)) {
        delete texture;
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

ScrawlTexture::~ScrawlTexture() {
    engine::safeRelease(m_pPen);
}

void ScrawlTexture::setUpPen(BrushType type, const char* file, float size) {
    engine::Sprite* pen = engine::Sprite::create(file ? file : "");
    if (!pen) return;  // the texture cache named the picture; every later use logs the missing pen
    // The pen is stored before the setters run because each of them works on m_pPen. Every setup
    // also returns the colour to black, so a different colour has to be set afterwards.
    engine::assignRetained(m_pPen, pen);
    setPenSize(size);
    setBrushType(type);
    setPenColor(engine::Color3B(0, 0, 0));
}

bool ScrawlTexture::hasPen(const char* message) const {
    engine::logAssert(m_pPen != nullptr, message);
    return m_pPen != nullptr;
}

void ScrawlTexture::setPenColor(const engine::Color3B& color) {
    if (hasPen(kNoPen)) m_pPen->setColor(color);
}

void ScrawlTexture::setPenSize(float size) {
    if (hasPen(kNoPen)) m_pPen->setScale(size);
}

void ScrawlTexture::setBrushType(BrushType type) {
    if (!hasPen(kNoPen)) return;
    using engine::BlendFunc;
    // Painting lays the pen over what is there, with its colour taken as already multiplied by
    // alpha. The other mode multiplies both source and target by zero, which clears the pen's
    // whole rectangle, its transparent corners included.
    m_pPen->setBlendFunc(type == kBrushTypePaint ? BlendFunc{BlendFunc::kOne, BlendFunc::kOneMinusSrcAlpha}
                                                 : BlendFunc{BlendFunc::kZero, BlendFunc::kZero});
}

// Stamps are one unit apart and the end point is left out: from (0, 0) to (3.5, 0) they fall at x
// = 0, 1 and 2. A move shorter than one unit draws nothing, and with equal points the loop is
// skipped, so the division by distance never meets zero.
void ScrawlTexture::paint(const engine::Vec2& from, const engine::Vec2& to) {
    if (!m_bAllowPaint) return;
    if (!hasPen(kPenNotSetUp)) return;

    const float distance = from.distance(to);
    const int stamps = static_cast<int>(distance);
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    const engine::Vec2 delta = to - from;
    begin();
    for (int i = 0; i < stamps; ++i) {
        m_pPen->setPosition(from + delta * (static_cast<float>(i) / distance));
        m_pPen->visit(renderer, engine::AffineTransform::identity());
    }
    end();
}
