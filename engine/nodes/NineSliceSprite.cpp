/*
 * Draws a picture from the texture cache as nine quads, keeping them between frames. Loading fixes
 * the cap insets and starts at the picture's own size; a later size change only marks the quads
 * stale. The next draw compares that mark, the world transform and the colour with what the quads
 * were built from, calls updateQuads if something differs, and hands the array to the renderer.
 * Without a loaded texture draw does nothing.
 */
#include "engine/nodes/NineSliceSprite.h"

#include <algorithm>

#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

NineSliceSprite* finish(NineSliceSprite* sprite, bool ok) {
    // A sprite whose init failed was not autoreleased yet, so deleting it here frees it exactly
    // once.
    if (!ok) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

// Splits `length` into the two caps and what is left between them; caps that do not fit shrink
// in proportion.
void edges(float length, float lowCap, float highCap, float out[4]) {
    const float caps = lowCap + highCap;
    // Caps of 20 and 40 in a length of 30 shrink by 30 / 60 = 0.5, giving 0, 10, 10, 30: the
    // middle part has no width left. The test for caps above 0 avoids a division by zero when the
    // length is negative and there are no caps.
    const float shrink = caps > length && caps > 0.f ? length / caps : 1.f;
    out[0] = 0.f;
    out[1] = lowCap * shrink;
    out[2] = length - highCap * shrink;
    out[3] = length;
}

}  // namespace

NineSliceSprite::NineSliceSprite() {
    m_anchorPoint = Vec2(0.5f, 0.5f);
}

NineSliceSprite::~NineSliceSprite() {
    safeRelease(m_texture);
}

NineSliceSprite* NineSliceSprite::create(const std::string& file) {
    auto* sprite = new NineSliceSprite();
    return finish(sprite, sprite->initWithFile(file));
}

NineSliceSprite* NineSliceSprite::create(const std::string& file, const Rect& capInsets) {
    auto* sprite = new NineSliceSprite();
    return finish(sprite, sprite->initWithFile(file, capInsets));
}

bool NineSliceSprite::initWithFile(const std::string& file) {
    return initWith(file, std::nullopt);
}

bool NineSliceSprite::initWithFile(const std::string& file, const Rect& capInsets) {
    return initWith(file, capInsets);
}

bool NineSliceSprite::initWith(const std::string& file, const std::optional<Rect>& capInsets) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture || !Node::init()) return false;
    assignRetained(m_texture, texture);
    m_pictureName = file;
    const Size picture = texture->getContentSize();
    if (!capInsets) {
        m_capInsets =
            Rect(picture.width / 3.f, picture.height / 3.f, picture.width / 3.f, picture.height / 3.f);
    } else {
        // The origin is clamped first so that the room left for the size cannot be negative, which
        // std::clamp needs. In a picture 90 wide, x = 60 with width 50 becomes width 30.
        const float x = std::clamp(capInsets->origin.x, 0.f, picture.width);
        const float y = std::clamp(capInsets->origin.y, 0.f, picture.height);
        m_capInsets = Rect(x, y, std::clamp(capInsets->size.width, 0.f, picture.width - x),
                           std::clamp(capInsets->size.height, 0.f, picture.height - y));
    }
    setContentSize(picture);
    return true;
}

void NineSliceSprite::setContentSize(const Size& size) {
    Node::setContentSize(size);
    m_quadsDirty = true;
}

void NineSliceSprite::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (!renderer || !m_texture) return;
    const uint8_t a = m_displayedOpacity;
    // Premultiplies the colour to match the default blend function: red 200 at opacity 128 becomes
    // 200 * 128 / 255 = 100.
    const Color4B color(static_cast<uint8_t>(m_displayedColor.r * a / 255),
                        static_cast<uint8_t>(m_displayedColor.g * a / 255),
                        static_cast<uint8_t>(m_displayedColor.b * a / 255), a);
    // The corners are stored in world space, so a moved ancestor also forces a rebuild. The blend
    // function is not part of the quads and needs none.
    if (m_quadsDirty || !(nodeToWorld == m_quadTransform) || color != m_quadColor)
        updateQuads(nodeToWorld, color);
    renderer->drawQuads(m_quads.data(), m_quads.size(), m_texture, m_blendFunc);
}

void NineSliceSprite::updateQuads(const AffineTransform& nodeToWorld, const Color4B& color) {
    const Size picture = m_texture->getContentSize();
    const float left = m_capInsets.getMinX();
    const float right = picture.width - m_capInsets.getMaxX();
    // Insets count from the top, positions from the bottom.
    const float top = m_capInsets.getMinY();
    const float bottom = picture.height - m_capInsets.getMaxY();

    float xs[4];
    float ys[4];
    edges(m_contentSize.width, left, right, xs);
    edges(m_contentSize.height, bottom, top, ys);
    // Texture coordinates use the unshrunk insets, so caps that had to shrink show their whole
    // picture squeezed, not cropped.
    const float us[4] = {0.f, left / picture.width, m_capInsets.getMaxX() / picture.width, 1.f};
    // vs[i] pairs with ys[i]: bottom of the picture first.
    const float vs[4] = {1.f, m_capInsets.getMaxY() / picture.height, top / picture.height, 0.f};

    size_t i = 0;
    // Rows count upwards from the bottom, so starting at row 2 puts the top-left cell first, the
    // order getQuads promises.
    for (int row = 2; row >= 0; --row) {
        for (int col = 0; col < 3; ++col) {
            Quad& q = m_quads[i++];
            q.bl = {nodeToWorld.apply(Vec2(xs[col], ys[row])), color, us[col], vs[row]};
            q.br = {nodeToWorld.apply(Vec2(xs[col + 1], ys[row])), color, us[col + 1], vs[row]};
            q.tl = {nodeToWorld.apply(Vec2(xs[col], ys[row + 1])), color, us[col], vs[row + 1]};
            q.tr = {nodeToWorld.apply(Vec2(xs[col + 1], ys[row + 1])), color, us[col + 1], vs[row + 1]};
        }
    }
    m_quadTransform = nodeToWorld;
    m_quadColor = color;
    m_quadsDirty = false;
}

}  // namespace engine
