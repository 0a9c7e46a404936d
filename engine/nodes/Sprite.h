#pragma once

#include <string>
#include <string_view>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/nodes/Node.h"
#include "engine/render/Renderer.h"

namespace engine {

class Texture2D;

// A picture, or a rectangle of one, drawn as a single quad through the renderer's batcher. Anchored at
// its centre; its content size is the rectangle's size. Colour and opacity are premultiplied into the
// vertex colour. Texture coordinates and colour are kept between draws; the quad itself is written
// straight into the renderer's pending batch.
class Sprite : public Node {
public:
    // A sprite without a picture (draws nothing until it gets a texture).
    static Sprite* create();
    // Null, with the texture cache's log line, when the picture is missing or broken.
    static Sprite* create(const std::string& file);
    // Null when the texture is null.
    static Sprite* createWithTexture(Texture2D* texture);
    // `rectInPixels` has its origin at the picture's top-left corner.
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rectInPixels);
    ~Sprite() override;

    virtual bool initWithFile(const std::string& file);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rectInPixels);
    const char* getClassName() const override { return "Sprite"; }

    // Retained. A sprite that had no rectangle yet takes the whole picture.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return m_texture; }
    // In pixels from the picture's top-left corner; also sets the content size.
    void setTextureRect(const Rect& rectInPixels);
    const Rect& getTextureRect() const { return m_rect; }

    // Shows another picture file in place; the content size follows it. A missing or broken file is
    // logged and the current picture stays (false).
    bool setDisplayFrameWithFile(const std::string& file);
    // Shows `rectInPixels` of `texture` (retained) under the given picture name, as a display-frame
    // swap does; the content size follows the rectangle. Animations use it with textures they resolved.
    void setDisplayFrame(Texture2D* texture, const Rect& rectInPixels, std::string_view pictureName);
    // The picture file shown (for scene dumps); empty for textures made in memory.
    const std::string& getPictureName() const { return m_pictureName; }

    void setBlendFunc(const BlendFunc& blend) { m_blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return m_blendFunc; }
    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return m_flippedX; }
    bool isFlippedY() const { return m_flippedY; }
    // Smooth or pixelated sampling of the texture, through the renderer that made it.
    void setAntiAliasTexParameters();
    void setAliasTexParameters();

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    // The quad it draws, in world design units, placed by its last visit.
    Quad getQuad() const;

protected:
    Sprite();

private:
    void setTextureAntiAlias(bool smooth);
    // Texture coordinates after flips: u of the left and right edges, v of the top and bottom ones.
    struct TexCoords {
        float left = 0.f, right = 0.f, top = 0.f, bottom = 0.f;
    };
    TexCoords texCoordsFor(int pixelsWide, int pixelsHigh) const;
    Color4B vertexColor() const;
    // Brings the kept coordinates and colour up to date.
    void refreshQuadParts();
    static void writeQuad(Quad& quad, const AffineTransform& nodeToWorld, const Size& size,
                          const TexCoords& uv, const Color4B& color);

    // Ordered to pack.
    Texture2D* m_texture = nullptr;
    // What the quad's texture coordinates were computed for.
    const Texture2D* m_uvTexture = nullptr;
    Rect m_rect;
    BlendFunc m_blendFunc = BlendFunc::alphaPremultiplied();
    int m_uvPixelsWide = 0;
    int m_uvPixelsHigh = 0;
    bool m_flippedX = false;
    bool m_flippedY = false;
    bool m_uvDirty = true;     // the frame or a flip changed since the coordinates were kept
    bool m_colorDirty = true;  // the displayed colour or opacity changed since the colour was kept
    Color4B m_vertexColor;
    TexCoords m_uv;
    std::string m_pictureName;
};

}  // namespace engine
