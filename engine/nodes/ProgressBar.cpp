/*
 * Draws the part of a sprite's picture that a percentage selects, as one quad or as a triangle
 * fan. Setters only store clamped values and mark the geometry dirty. On draw, the sprite's
 * present state and the transform are gathered into a Source, and the geometry is rebuilt when
 * that differs from the last one or the dirty mark is set. Both builders work in fractions of the
 * content size and leave positions, texture coordinates and colour to vertexAt.
 */
#include "engine/nodes/ProgressBar.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;

// The product is computed as int, so it cannot overflow, and the division truncates: 128 * 128 /
// 255 gives 64, while 255 leaves the other factor unchanged.
uint8_t multiply(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>(a * b / 255);
}

// The sweep angle of `direction`, from 12 o'clock, growing clockwise (or counter-clockwise), in [0, 2pi).
float sweepAngle(const Vec2& direction, bool counterClockwise) {
    // Passing x before y measures from the up axis instead of the right one. Direction (1, 0)
    // gives pi/2 clockwise; counter-clockwise it gives -pi/2, which the next step lifts to 3pi/2.
    float angle = std::atan2(counterClockwise ? -direction.x : direction.x, direction.y);
    if (angle < 0.f) angle += kTwoPi;
    return angle;
}

// Where a ray from `from` (inside the unit square) leaves the square.
Vec2 exitPoint(const Vec2& from, const Vec2& direction) {
    // The nearest side the ray heads for wins, and an axis without movement is skipped to avoid
    // dividing by zero. From (0.5, 0.5) along (1, 0.5) the sides are at t = 0.5 and t = 1, so the
    // exit is (1, 0.75). The direction must not be zero, or t stays infinite.
    float t = std::numeric_limits<float>::infinity();
    if (direction.x > 0.f) t = std::min(t, (1.f - from.x) / direction.x);
    if (direction.x < 0.f) t = std::min(t, -from.x / direction.x);
    if (direction.y > 0.f) t = std::min(t, (1.f - from.y) / direction.y);
    if (direction.y < 0.f) t = std::min(t, -from.y / direction.y);
    return from + direction * t;
}

}  // namespace

ProgressBar::ProgressBar() {
    m_anchorPoint = Vec2(0.5f, 0.5f);
}

ProgressBar::~ProgressBar() {
    safeRelease(m_sprite);
}

ProgressBar* ProgressBar::create(Sprite* sprite) {
    auto* bar = new ProgressBar();
    if (!bar->initWithSprite(sprite)) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

bool ProgressBar::initWithSprite(Sprite* sprite) {
    if (!sprite) {
        logError("ProgressBar: cannot be made from a null sprite");
        return false;
    }
    if (!Node::init()) return false;
    setSprite(sprite);
    return true;
}

void ProgressBar::setType(Type type) {
    m_type = type;
    changed();
}

void ProgressBar::setMidpoint(const Vec2& midpoint) {
    // exitPoint needs a start inside the unit square, so a midpoint outside it is moved to the
    // nearest edge.
    m_midpoint = Vec2(std::clamp(midpoint.x, 0.f, 1.f), std::clamp(midpoint.y, 0.f, 1.f));
    changed();
}

void ProgressBar::setBarChangeRate(const Vec2& rate) {
    m_barChangeRate = Vec2(std::clamp(rate.x, 0.f, 1.f), std::clamp(rate.y, 0.f, 1.f));
    changed();
}

void ProgressBar::setPercentage(float percentage) {
    // NaN would poison every vertex; it reads as empty.
    m_percentage = std::isnan(percentage) ? 0.f : std::clamp(percentage, 0.f, 100.f);
    changed();
}

void ProgressBar::setReverseDirection(bool reverse) {
    m_reverse = reverse;
    changed();
}

void ProgressBar::setSprite(Sprite* sprite) {
    if (!sprite) {
        logError("ProgressBar::setSprite: sprite is null");
        return;
    }
    assignRetained(m_sprite, sprite);
    setContentSize(sprite->getContentSize());
    changed();
}

// Collects the inputs that can change without a setter of this node being called. The sprite and
// its texture must exist; draw checks both first.
ProgressBar::Source ProgressBar::currentSource(const AffineTransform& nodeToWorld) const {
    Source source;
    source.transform = nodeToWorld;
    source.contentSize = m_contentSize;
    source.rect = m_sprite->getTextureRect();
    source.textureSize = m_sprite->getTexture()->getContentSize();
    // The colour is premultiplied: each channel is scaled by the combined alpha as well. A full
    // white bar over a channel of 128 at alpha 128 ends at 64.
    const uint8_t a = multiply(m_displayedOpacity, m_sprite->getDisplayedOpacity());
    const Color3B& own = m_displayedColor;
    const Color3B& picture = m_sprite->getDisplayedColor();
    source.color = Color4B(multiply(multiply(own.r, picture.r), a), multiply(multiply(own.g, picture.g), a),
                           multiply(multiply(own.b, picture.b), a), a);
    source.flippedX = m_sprite->isFlippedX();
    source.flippedY = m_sprite->isFlippedY();
    return source;
}

void ProgressBar::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    // At 0 percent nothing is drawn and the geometry getters keep the values of the last build.
    if (!renderer || !m_sprite || !m_sprite->getTexture() || m_percentage <= 0.f) return;
    const Source source = currentSource(nodeToWorld);
    // The dirty mark covers this node's setters; the comparison catches a moved node or a sprite
    // whose rectangle, flips or colour changed.
    if (m_dirty || !(source == m_source)) {
        if (m_type == Type::Bar)
            buildBar(source);
        else
            buildRadial(source);
        m_source = source;
        m_dirty = false;
    }
    Texture2D* texture = m_sprite->getTexture();
    const BlendFunc& blend = m_sprite->getBlendFunc();
    if (m_type == Type::Bar)
        renderer->drawQuads(&m_quad, 1, texture, blend);
    else
        renderer->drawTriangles(m_fan.data(), m_fanVertexCount, m_fanIndices.data(), m_fanIndexCount, texture,
                                blend);
}

V2F_C4B_T2F ProgressBar::vertexAt(const Vec2& fraction, const Source& source) const {
    const float texW = source.textureSize.width;
    const float texH = source.textureSize.height;
    // A texture of zero size yields coordinate 0 instead of a division by zero.
    float left = texW > 0.f ? source.rect.getMinX() / texW : 0.f;
    float right = texW > 0.f ? source.rect.getMaxX() / texW : 0.f;
    // The rectangle's origin is its top-left corner and v = 0 the picture's top edge.
    float top = texH > 0.f ? source.rect.getMinY() / texH : 0.f;
    float bottom = texH > 0.f ? source.rect.getMaxY() / texH : 0.f;
    // Swapping the edges mirrors only the picture. Positions stay, so a flipped sprite still fills
    // in the same direction.
    if (source.flippedX) std::swap(left, right);
    if (source.flippedY) std::swap(top, bottom);
    const Vec2 local(fraction.x * source.contentSize.width, fraction.y * source.contentSize.height);
    return {source.transform.apply(local), source.color, left + fraction.x * (right - left),
            bottom + fraction.y * (top - bottom)};
}

void ProgressBar::buildBar(const Source& source) {
    const float alpha = m_percentage / 100.f;
    // The rate scales the hidden share. At 25 percent, rate 1 shows 0.25 of the axis, rate 0.5
    // shows 1 - 0.5 * 0.75 = 0.625, and rate 0 shows all of it.
    const float shownX = 1.f - m_barChangeRate.x * (1.f - alpha);
    const float shownY = 1.f - m_barChangeRate.y * (1.f - alpha);
    // The midpoint splits the hidden share between both sides: with midpoint 0.5 and 0.25 shown,
    // the bar runs from 0.375 to 0.625.
    const float x0 = m_midpoint.x * (1.f - shownX);
    const float y0 = m_midpoint.y * (1.f - shownY);
    m_quad.bl = vertexAt(Vec2(x0, y0), source);
    m_quad.br = vertexAt(Vec2(x0 + shownX, y0), source);
    m_quad.tl = vertexAt(Vec2(x0, y0 + shownY), source);
    m_quad.tr = vertexAt(Vec2(x0 + shownX, y0 + shownY), source);
}

void ProgressBar::buildRadial(const Source& source) {
    // Angles are taken in fractions of the content size, so a quarter is a quadrant whatever the
    // picture's aspect.
    const float sweep = kTwoPi * m_percentage / 100.f;
    const float sign = m_reverse ? -1.f : 1.f;
    const Vec2 centre = m_midpoint;
    const Vec2 start = exitPoint(centre, Vec2(0.f, 1.f));
    // At 100 percent the end falls back onto the start, up to rounding, and the corners between
    // them close the shape.
    const Vec2 end = exitPoint(centre, Vec2(sign * std::sin(sweep), std::cos(sweep)));

    // The corners the sweep passes, in the order it passes them.
    std::array<std::pair<float, Vec2>, 4> corners;
    size_t cornerCount = 0;
    for (const Vec2 corner : {Vec2(0.f, 0.f), Vec2(1.f, 0.f), Vec2(0.f, 1.f), Vec2(1.f, 1.f)}) {
        const Vec2 direction = corner - centre;
        // A midpoint lying on a corner has no direction to it, and the fan's centre already covers
        // that point.
        if (direction.x == 0.f && direction.y == 0.f) continue;
        const float angle = sweepAngle(direction, m_reverse);
        // Corners level with the start or the end are left out because those vertices already
        // stand there. From the middle at 50 percent, (1, 1) at pi/4 and (1, 0) at 3pi/4 remain.
        if (angle <= 0.f || angle >= sweep) continue;
        // Insertion by angle: at most four entries.
        size_t at = cornerCount++;
        while (at > 0 && corners[at - 1].first > angle) {
            corners[at] = corners[at - 1];
            --at;
        }
        corners[at] = {angle, corner};
    }

    size_t n = 0;
    m_fan[n++] = vertexAt(centre, source);
    m_fan[n++] = vertexAt(start, source);
    for (size_t i = 0; i < cornerCount; ++i)
        m_fan[n++] = vertexAt(corners[i].second, source);
    m_fan[n++] = vertexAt(end, source);
    m_fanVertexCount = n;

    m_fanIndexCount = 0;
    // Each triangle joins the centre to two neighbouring rim vertices. The full 7 vertices give 5
    // triangles and 15 indices, exactly what m_fanIndices holds; 3 vertices give one triangle.
    for (size_t i = 1; i + 1 < n; ++i) {
        m_fanIndices[m_fanIndexCount++] = 0;
        m_fanIndices[m_fanIndexCount++] = static_cast<uint16_t>(i);
        m_fanIndices[m_fanIndexCount++] = static_cast<uint16_t>(i + 1);
    }
}

}  // namespace engine
