#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/nodes/Node.h"
#include "engine/render/Renderer.h"

namespace engine {

class Sprite;

// Shows part of a sprite's picture by a percentage from 0 to 100.
// Bar: the visible part is the rectangle grown from the midpoint along the change-rate axes; on an axis
// with rate 0 the picture shows whole, with rate 1 the visible share is the percentage (midpoint (0, 0)
// and rate (1, 0): it fills from the left; rate (0, 1): from the bottom). One quad.
// Radial: a sector around the midpoint starting at 12 o'clock, revealed clockwise as the percentage
// grows (counter-clockwise when reversed). A triangle fan.
// The sprite is retained but is not a child; its texture, rectangle, flips, colour and blend are used.
// Content size is the sprite's; anchored at its centre. The bar's own colour and opacity multiply the
// sprite's.
class ProgressBar : public Node {
public:
    enum class Type : uint8_t { Radial, Bar };

    // Null, with a log line, when the sprite is null.
    static ProgressBar* create(Sprite* sprite);
    ~ProgressBar() override;
    bool initWithSprite(Sprite* sprite);
    const char* getClassName() const override { return "ProgressBar"; }

    // Radial by default.
    void setType(Type type);
    Type getType() const { return m_type; }
    // In fractions of the content size, clamped to [0, 1]; (0.5, 0.5) by default.
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return m_midpoint; }
    // Bar only; each component clamped to [0, 1]; (1, 1) by default.
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return m_barChangeRate; }
    // Clamped to [0, 100]; 0 by default.
    void setPercentage(float percentage);
    float getPercentage() const { return m_percentage; }
    // Radial only.
    void setReverseDirection(bool reverse);
    bool isReverseDirection() const { return m_reverse; }
    // Replaces the sprite (retained); the content size follows it. Null is ignored with a log line.
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return m_sprite; }

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

    // The geometry of the last draw, in world design units: for a bar one quad, for a radial bar a
    // fan whose first vertex is the midpoint.
    const Quad& getBarQuad() const { return m_quad; }
    size_t getFanVertexCount() const { return m_fanVertexCount; }
    const V2F_C4B_T2F* getFanVertices() const { return m_fan.data(); }

protected:
    ProgressBar();

private:
    // What the geometry was made from; a draw rebuilds it only when this changed.
    struct Source {
        AffineTransform transform;
        Size contentSize;
        Rect rect;
        Size textureSize;
        Color4B color;
        bool flippedX = false;
        bool flippedY = false;
        bool operator==(const Source& other) const = default;
    };

    void changed() { m_dirty = true; }
    Source currentSource(const AffineTransform& nodeToWorld) const;
    // The vertex at a point given in fractions of the content size.
    V2F_C4B_T2F vertexAt(const Vec2& fraction, const Source& source) const;
    void buildBar(const Source& source);
    void buildRadial(const Source& source);

    Sprite* m_sprite = nullptr;
    Type m_type = Type::Radial;
    Vec2 m_midpoint{0.5f, 0.5f};
    Vec2 m_barChangeRate{1.f, 1.f};
    float m_percentage = 0.f;
    bool m_reverse = false;

    bool m_dirty = true;
    Source m_source;
    Quad m_quad;
    // Centre, the start of the sweep, up to four corners, the end of the sweep.
    std::array<V2F_C4B_T2F, 7> m_fan{};
    size_t m_fanVertexCount = 0;
    std::array<uint16_t, 15> m_fanIndices{};
    size_t m_fanIndexCount = 0;
};

}  // namespace engine
