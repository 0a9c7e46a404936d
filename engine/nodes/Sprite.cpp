#include "engine/nodes/Sprite.h"

#include <string_view>
#include <utility>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/RendererBase.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

template <class Init>
Sprite* make(Sprite* sprite, Init init) {
    if (!init(sprite)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

Rect wholePicture(const Texture2D* texture) {
    return texture ? Rect(Vec2(), texture->getContentSize()) : Rect();
}

// Scene dumps should not depend on where the game is installed, so a cached picture is named relative
// to the resource root.
std::string_view pictureNameOf(const Texture2D* texture) {
    if (!texture) return {};
    const std::string_view path = texture->getSourcePath();
    std::string_view root = FileUtils::getInstance()->getResourceRoot();
    if (root.empty() || !path.starts_with(root)) return path;
    const std::string_view rest = path.substr(root.size());
    if (root.back() == '/') return rest;
    return rest.starts_with('/') ? rest.substr(1) : path;
}

}  // namespace

Sprite::Sprite() {
    m_anchorPoint = Vec2(0.5f, 0.5f);
}

// Node's destructor also stops actions, but by then this part is gone; an animation that restores its
// frame on stop must still find a whole sprite.
Sprite::~Sprite() {
    stopAllActions();
    safeRelease(m_texture);
}

Sprite* Sprite::create() {
    return make(new Sprite(), [](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& file) {
    return make(new Sprite(), [&](Sprite* s) { return s->initWithFile(file); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return make(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture, wholePicture(texture)); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rectInPixels) {
    return make(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture, rectInPixels); });
}

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture || !initWithTexture(texture, wholePicture(texture))) return false;
    m_pictureName = file;
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rectInPixels) {
    if (!texture) {
        logError("Sprite: cannot be made from a null texture");
        return false;
    }
    if (!Node::init()) return false;
    setDisplayFrame(texture, rectInPixels, pictureNameOf(texture));
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture == m_texture) return;
    const bool hadRect = m_rect.size.width > 0.f && m_rect.size.height > 0.f;
    assignRetained(m_texture, texture);
    m_pictureName.assign(pictureNameOf(texture));
    if (!hadRect) setTextureRect(wholePicture(texture));
    m_uvDirty = true;
}

void Sprite::setTextureRect(const Rect& rectInPixels) {
    m_rect = rectInPixels;
    setContentSize(rectInPixels.size);
    m_uvDirty = true;
}

bool Sprite::setDisplayFrameWithFile(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) return false;
    setDisplayFrame(texture, wholePicture(texture), file);
    return true;
}

void Sprite::setDisplayFrame(Texture2D* texture, const Rect& rectInPixels, std::string_view pictureName) {
    assignRetained(m_texture, texture);
    // Into the kept buffer: an animation's frame names then cost no allocation.
    m_pictureName.assign(pictureName);
    setTextureRect(rectInPixels);
}

void Sprite::setFlippedX(bool flipped) {
    if (flipped == m_flippedX) return;
    m_flippedX = flipped;
    m_uvDirty = true;
}

void Sprite::setFlippedY(bool flipped) {
    if (flipped == m_flippedY) return;
    m_flippedY = flipped;
    m_uvDirty = true;
}

void Sprite::setAntiAliasTexParameters() {
    setTextureAntiAlias(true);
}

void Sprite::setAliasTexParameters() {
    setTextureAntiAlias(false);
}

// The texture's own renderer, since sampling state lives with the texture's backend object.
void Sprite::setTextureAntiAlias(bool smooth) {
    if (m_texture && m_texture->getOwner()) m_texture->getOwner()->setTextureAntiAlias(m_texture, smooth);
}

void Sprite::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (!renderer || !m_texture || m_rect.size.width <= 0.f || m_rect.size.height <= 0.f) return;
    // Fully transparent, its quad would change no pixel; a stencil mask counts every fragment.
    if (m_displayedOpacity == 0 && m_blendFunc.keepsDestinationUnderClear() && !renderer->drawsStencilMask())
        return;
    refreshQuadParts();
    if (detail::RendererBase* batch = renderer->quadBatch()) {
        writeQuad(batch->beginQuad(m_texture, m_blendFunc), nodeToWorld, m_rect.size, m_uv, m_vertexColor);
        batch->commitQuad();
        return;
    }
    Quad quad;
    writeQuad(quad, nodeToWorld, m_rect.size, m_uv, m_vertexColor);
    renderer->drawQuads(&quad, 1, m_texture, m_blendFunc);
}

Quad Sprite::getQuad() const {
    Quad quad;
    const TexCoords uv =
        m_texture ? texCoordsFor(m_texture->getPixelsWide(), m_texture->getPixelsHigh()) : TexCoords{};
    writeQuad(quad, lastWorldTransform(), m_rect.size, uv, vertexColor());
    return quad;
}

// Every change of the displayed colour comes through these, so a draw need not recompute it.
void Sprite::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    m_colorDirty = true;
}

void Sprite::updateDisplayedOpacity(uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    m_colorDirty = true;
}

void Sprite::refreshQuadParts() {
    // Texture coordinates change only with the frame, flips or the picture's size, not with motion.
    const int pixelsWide = m_texture->getPixelsWide();
    const int pixelsHigh = m_texture->getPixelsHigh();
    if (m_uvDirty || m_uvTexture != m_texture || m_uvPixelsWide != pixelsWide ||
        m_uvPixelsHigh != pixelsHigh) {
        m_uv = texCoordsFor(pixelsWide, pixelsHigh);
        m_uvTexture = m_texture;
        m_uvPixelsWide = pixelsWide;
        m_uvPixelsHigh = pixelsHigh;
        m_uvDirty = false;
    }
    if (m_colorDirty) {
        m_vertexColor = vertexColor();
        m_colorDirty = false;
    }
}

Color4B Sprite::vertexColor() const {
    const uint8_t a = m_displayedOpacity;
    return Color4B(static_cast<uint8_t>(m_displayedColor.r * a / 255),
                   static_cast<uint8_t>(m_displayedColor.g * a / 255),
                   static_cast<uint8_t>(m_displayedColor.b * a / 255), a);
}

void Sprite::writeQuad(Quad& quad, const AffineTransform& t, const Size& size, const TexCoords& uv,
                       const Color4B& color) {
    // The corners of (0, 0)-(w, h) share their products; the sums keep apply()'s order, so the result
    // is the same to the bit.
    const float aw = t.a * size.width;
    const float bw = t.b * size.width;
    const float ch = t.c * size.height;
    const float dh = t.d * size.height;
    quad.bl = {Vec2(t.tx, t.ty), color, uv.left, uv.bottom};
    quad.br = {Vec2(aw + t.tx, bw + t.ty), color, uv.right, uv.bottom};
    quad.tl = {Vec2(ch + t.tx, dh + t.ty), color, uv.left, uv.top};
    quad.tr = {Vec2(aw + ch + t.tx, bw + dh + t.ty), color, uv.right, uv.top};
}

Sprite::TexCoords Sprite::texCoordsFor(int pixelsWide, int pixelsHigh) const {
    const float texW = static_cast<float>(pixelsWide);
    const float texH = static_cast<float>(pixelsHigh);
    TexCoords uv;
    uv.left = texW > 0.f ? m_rect.getMinX() / texW : 0.f;
    uv.right = texW > 0.f ? m_rect.getMaxX() / texW : 0.f;
    // v = 0 is the picture's top edge, and the rectangle's origin is its top-left corner.
    uv.top = texH > 0.f ? m_rect.getMinY() / texH : 0.f;
    uv.bottom = texH > 0.f ? m_rect.getMaxY() / texH : 0.f;
    if (m_flippedX) std::swap(uv.left, uv.right);
    if (m_flippedY) std::swap(uv.top, uv.bottom);
    return uv;
}

}  // namespace engine
