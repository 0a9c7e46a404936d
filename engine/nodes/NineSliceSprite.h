#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/nodes/Node.h"
#include "engine/render/Renderer.h"

namespace engine {

class Texture2D;

// A picture cut into a 3 x 3 grid by its cap insets and stretched to a preferred size: the corners
// keep their size, the edges stretch along one axis, the centre along both. When the preferred size is
// smaller than two caps, the caps shrink in proportion so nothing turns inside out. Nine quads in one
// batch; anchored at its centre.
class NineSliceSprite : public Node {
public:
    // Cap insets: the middle third of each side.
    static NineSliceSprite* create(const std::string& file);
    // `capInsets` is the centre cell, in pixels from the picture's top-left corner; it is clamped to
    // the picture.
    static NineSliceSprite* create(const std::string& file, const Rect& capInsets);
    ~NineSliceSprite() override;

    bool initWithFile(const std::string& file);
    bool initWithFile(const std::string& file, const Rect& capInsets);
    const char* getClassName() const override { return "NineSliceSprite"; }

    // The content size.
    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return m_contentSize; }
    const Rect& getCapInsets() const { return m_capInsets; }
    Texture2D* getTexture() const { return m_texture; }
    const std::string& getPictureName() const { return m_pictureName; }

    void setBlendFunc(const BlendFunc& blend) { m_blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return m_blendFunc; }

    void setContentSize(const Size& size) override;
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;
    // The quads of the last draw (world design units), row by row from the top-left.
    const std::array<Quad, 9>& getQuads() const { return m_quads; }

protected:
    NineSliceSprite();

private:
    bool initWith(const std::string& file, const std::optional<Rect>& capInsets);
    void updateQuads(const AffineTransform& nodeToWorld, const Color4B& color);

    Texture2D* m_texture = nullptr;
    std::string m_pictureName;
    Rect m_capInsets;
    BlendFunc m_blendFunc = BlendFunc::alphaPremultiplied();

    std::array<Quad, 9> m_quads{};
    AffineTransform m_quadTransform;
    Color4B m_quadColor;
    bool m_quadsDirty = true;
};

}  // namespace engine
