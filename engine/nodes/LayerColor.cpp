/*
 * Fills a rectangle with one colour, drawn as a single quad on the renderer's white texture. The
 * create() overloads share make(), and the init functions lead into the sized initWithColor().
 * That one splits the colour into node colour and opacity, so a parent's cascade is already
 * included when draw() reads the displayed values.
 */
#include "engine/nodes/LayerColor.h"

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Deletes a layer whose init fails; otherwise returns it autoreleased, so a caller that keeps it
// must retain it.
template <class Init>
LayerColor* make(LayerColor* layer, Init init) {
    if (!init(layer)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

}  // namespace

LayerColor* LayerColor::create() {
    return make(new LayerColor(), [](LayerColor* l) { return l->init(); });
}

LayerColor* LayerColor::create(const Color4B& color) {
    return make(new LayerColor(), [&](LayerColor* l) { return l->initWithColor(color); });
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return make(new LayerColor(), [&](LayerColor* l) { return l->initWithColor(color, width, height); });
}

bool LayerColor::init() {
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color) {
    // The Director must already have a view, because its design size is read here.
    const Size design = Director::getInstance()->getOpenGLView()->getDesignResolutionSize();
    return initWithColor(color, design.width, design.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (!renderer) return;
    const uint8_t a = m_displayedOpacity;
    // Fully transparent, its quad would change no pixel; a stencil mask counts every fragment.
    if (a == 0 && m_blendFunc.keepsDestinationUnderClear() && !renderer->drawsStencilMask()) return;
    // Channels are scaled by opacity to suit the default blend function: 255 at opacity 128
    // becomes 128.
    const Color4B premultiplied(static_cast<uint8_t>(m_displayedColor.r * a / 255),
                                static_cast<uint8_t>(m_displayedColor.g * a / 255),
                                static_cast<uint8_t>(m_displayedColor.b * a / 255), a);
    const float w = m_contentSize.width;
    const float h = m_contentSize.height;
    Quad quad;
    // Corners are local, from (0, 0) to the content size, so the anchor acts only through
    // nodeToWorld.
    quad.bl = {nodeToWorld.apply(Vec2(0.f, 0.f)), premultiplied, 0.f, 1.f};
    quad.br = {nodeToWorld.apply(Vec2(w, 0.f)), premultiplied, 1.f, 1.f};
    quad.tl = {nodeToWorld.apply(Vec2(0.f, h)), premultiplied, 0.f, 0.f};
    quad.tr = {nodeToWorld.apply(Vec2(w, h)), premultiplied, 1.f, 0.f};
    renderer->drawQuads(&quad, 1, renderer->whiteTexture(), m_blendFunc);
}

}  // namespace engine
