#pragma once

#include "engine/base/Color.h"
#include "engine/nodes/Layer.h"

namespace engine {

// A layer filled with one colour. Unless sized, it is as large as the view's design resolution (the
// whole design area, cropped parts included). Draws one quad in its displayed colour and opacity.
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);
    const char* getClassName() const override { return "LayerColor"; }

    void setBlendFunc(const BlendFunc& blend) { m_blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return m_blendFunc; }

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

protected:
    LayerColor() = default;

private:
    BlendFunc m_blendFunc = BlendFunc::alphaPremultiplied();
};

}  // namespace engine
