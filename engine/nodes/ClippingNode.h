#pragma once

#include <memory>

#include "engine/nodes/Node.h"

namespace engine {

namespace detail {
class AlphaTestRenderer;
}

// Shows its children only where its stencil node draws (or, inverted, only where it does not). The
// stencil is not a child, but it is placed in the clipping node's space and enters and leaves the stage
// with it, so its actions run. With an alpha threshold below 1 only stencil pixels whose alpha is above
// the threshold count; at 1 (the default) every quad of the stencil counts whole. Without a stencil
// the children draw unclipped.
class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    ~ClippingNode() override;
    bool init() override;
    virtual bool initWithStencil(Node* stencil);
    const char* getClassName() const override { return "ClippingNode"; }

    // Retained; may be null.
    void setStencil(Node* stencil);
    Node* getStencil() const { return m_stencil; }
    void setInverted(bool inverted) { m_inverted = inverted; }
    bool isInverted() const { return m_inverted; }
    // Clamped to [0, 1].
    void setAlphaThreshold(float threshold);
    float getAlphaThreshold() const { return m_alphaThreshold; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer* renderer, const AffineTransform& parentToWorld) override;

protected:
    ClippingNode();

private:
    Node* m_stencil = nullptr;
    bool m_inverted = false;
    float m_alphaThreshold = 1.f;
    std::unique_ptr<detail::AlphaTestRenderer> m_alphaTest;
};

}  // namespace engine
