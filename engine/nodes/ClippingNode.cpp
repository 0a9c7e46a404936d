/*
 * Draws a node's children only where a separate stencil node leaves its mark. visit draws the
 * stencil into the renderer's mask, then the node's own content against it, then ends the stencil.
 * When the alpha threshold is below 1, the stencil is drawn through a forwarding renderer that
 * swaps in the alpha-test shader. The stencil is retained but kept apart from the children, so
 * enter, exit and cleanup calls are passed on to it by hand.
 */
#include "engine/nodes/ClippingNode.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"

namespace engine {

namespace detail {

// Passes everything to the real renderer but draws quads with the alpha-test shader, so a stencil's
// transparent pixels do not mark the mask. Its nodes draw as usual and never know.
class AlphaTestRenderer : public Renderer {
public:
    // Must run before any other call, as every override forwards through m_renderer unchecked. The
    // renderer is borrowed, not owned, and visit sets it anew each time.
    void use(Renderer* renderer, float threshold) {
        m_renderer = renderer;
        m_threshold = threshold;
    }

    void setViewport(int w, int h, const Rect& area) override { m_renderer->setViewport(w, h, area); }
    void beginFrame(const Color4F& clearColor) override { m_renderer->beginFrame(clearColor); }
    void endFrame() override { m_renderer->endFrame(); }
    void flush() override { m_renderer->flush(); }
    const RenderStats& stats() const override { return m_renderer->stats(); }
    Texture2D* createTexture(const Image& image) override { return m_renderer->createTexture(image); }
    bool updateTexture(Texture2D* texture, const Image& image) override {
        return m_renderer->updateTexture(texture, image);
    }
    Texture2D* whiteTexture() override { return m_renderer->whiteTexture(); }
    void setTextureAntiAlias(Texture2D* texture, bool smooth) override {
        m_renderer->setTextureAntiAlias(texture, smooth);
    }
    void reloadAfterContextLoss() override { m_renderer->reloadAfterContextLoss(); }
    // The caller's shader and its parameter are dropped on purpose; the alpha test and the stored
    // threshold take their place.
    void drawQuads(const Quad* quads, size_t count, Texture2D* texture, const BlendFunc& blend, ShaderKind,
                   float) override {
        m_renderer->drawQuads(quads, count, texture, blend, ShaderKind::TextureAlphaTest, m_threshold);
    }
    // Triangles are forwarded unchanged, so the threshold has no effect on them.
    void drawTriangles(const V2F_C4B_T2F* vertices, size_t vertexCount, const uint16_t* indices,
                       size_t indexCount, Texture2D* texture, const BlendFunc& blend) override {
        m_renderer->drawTriangles(vertices, vertexCount, indices, indexCount, texture, blend);
    }
    void pushScissor(const Rect& worldRect) override { m_renderer->pushScissor(worldRect); }
    void popScissor() override { m_renderer->popScissor(); }
    bool drawsStencilMask() const override { return m_renderer->drawsStencilMask(); }
    void beginStencilMask(bool inverted) override { m_renderer->beginStencilMask(inverted); }
    void beginStencilContent() override { m_renderer->beginStencilContent(); }
    void endStencil() override { m_renderer->endStencil(); }
    std::unique_ptr<RenderTarget> createRenderTarget(int w, int h) override {
        return m_renderer->createRenderTarget(w, h);
    }
    void beginRenderTarget(RenderTarget* target, const Rect& area) override {
        m_renderer->beginRenderTarget(target, area);
    }
    void clearRenderTarget(const Color4F& color) override { m_renderer->clearRenderTarget(color); }
    void endRenderTarget() override { m_renderer->endRenderTarget(); }
    bool readPixels(Image& out) override { return m_renderer->readPixels(out); }

private:
    Renderer* m_renderer = nullptr;
    float m_threshold = 0.f;
};

}  // namespace detail

ClippingNode::ClippingNode() : m_alphaTest(std::make_unique<detail::AlphaTestRenderer>()) {}

ClippingNode::~ClippingNode() {
    safeRelease(m_stencil);
}

ClippingNode* ClippingNode::create() {
    return create(nullptr);
}

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new ClippingNode();
    // A node that failed to initialise was never autoreleased, so it is deleted directly.
    if (!node->initWithStencil(stencil)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool ClippingNode::init() {
    return initWithStencil(nullptr);
}

bool ClippingNode::initWithStencil(Node* stencil) {
    if (!Node::init()) return false;
    setStencil(stencil);
    return true;
}

void ClippingNode::setStencil(Node* stencil) {
    // Setting the same stencil again must not send it through exit and enter.
    if (stencil == m_stencil) return;
    // The stencil shares this node's time on the stage.
    if (m_stencil && m_running) {
        m_stencil->onExitTransitionDidStart();
        m_stencil->onExit();
    }
    // The old stencil has had its exit calls by now, while this node still held it; the new one is
    // entered only once it is retained.
    assignRetained(m_stencil, stencil);
    if (m_stencil && m_running) {
        m_stencil->onEnter();
        m_stencil->onEnterTransitionDidFinish();
    }
}

void ClippingNode::setAlphaThreshold(float threshold) {
    // std::clamp would let NaN through, so NaN becomes 1, which turns the alpha test off. Other
    // values are limited: 1.7 gives 1 and -0.2 gives 0.
    m_alphaThreshold = std::isnan(threshold) ? 1.f : std::clamp(threshold, 0.f, 1.f);
}

// On entering, the node goes first and the stencil follows; on leaving, the stencil goes first, so
// it is on stage only while its owner is.
void ClippingNode::onEnter() {
    Node::onEnter();
    if (m_stencil) m_stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (m_stencil) m_stencil->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (m_stencil) m_stencil->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (m_stencil) m_stencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (m_stencil) m_stencil->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
    if (!m_visible) return;
    // Without a stencil the children are drawn unclipped.
    if (!renderer || !m_stencil) {
        Node::visit(renderer, parentToWorld);
        return;
    }
    // The stencil is placed in this node's own space, like a child, so it moves, turns and scales
    // with the node.
    const AffineTransform nodeToWorld = getNodeToParentTransform().concat(parentToWorld);
    // A stencil that swaps itself out while drawing must live until the mask is done.
    Node* stencil = m_stencil;
    stencil->retain();
    renderer->beginStencilMask(m_inverted);
    // At 0.5 the stencil goes through the alpha-test wrapper; at 1 it is drawn by the real
    // renderer, so its quads keep their own shader.
    if (m_alphaThreshold < 1.f) {
        m_alphaTest->use(renderer, m_alphaThreshold);
        stencil->visit(m_alphaTest.get(), nodeToWorld);
    } else {
        stencil->visit(renderer, nodeToWorld);
    }
    // Splits the two passes: what was drawn before this call forms the mask, what follows is
    // clipped by it.
    renderer->beginStencilContent();
    // Gets parentToWorld, not nodeToWorld, as in the unclipped case above; passing the combined
    // transform would apply this node's own twice.
    Node::visit(renderer, parentToWorld);
    renderer->endStencil();
    // Balances the retain above, through the local pointer because m_stencil may have changed
    // during the drawing.
    stencil->release();
}

}  // namespace engine
