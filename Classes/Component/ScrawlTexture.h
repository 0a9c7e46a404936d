#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/nodes/RenderTexture.h"

namespace engine {
class Sprite;
}

// The pen's blend: 0 paints the pen image over what is there; any other value erases every pixel
// under the pen image's rectangle.
enum BrushType : int {
    kBrushTypePaint = 0,
    kBrushTypeErase = 1,
};

// An offscreen drawing surface on which one pen image is stamped at every unit of length along a
// finger movement, so that a stroke leaves a continuous line. Points are in its own coordinates.
class ScrawlTexture : public engine::RenderTexture {
public:
    // Null when the engine cannot make a surface of that size.
    static ScrawlTexture* create(int width, int height);
    ~ScrawlTexture() override;
    const char* getClassName() const override { return "ScrawlTexture"; }

    virtual bool getAllowPaint() const { return m_bAllowPaint; }
    virtual void setAllowPaint(bool allow) { m_bAllowPaint = allow; }

    // The pen becomes a black sprite of `file` at scale `size`; a missing picture leaves no pen.
    void setUpPen(BrushType type, const char* file, float size);
    void setPenColor(const engine::Color3B& color);
    void setPenSize(float size);
    void setBrushType(BrushType type);

    // Stamps the pen one unit apart from `from` towards `to` (which is left for the next segment),
    // in one begin/end of the surface.
    void paint(const engine::Vec2& from, const engine::Vec2& to);

protected:
    ScrawlTexture() = default;

private:
    // Logs the assertion line when there is no pen.
    bool hasPen(const char* message) const;

    engine::Sprite* m_pPen = nullptr;
    bool m_bAllowPaint = false;
};
