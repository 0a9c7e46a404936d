/*
 * Fits a design area, in its own units, onto a frame in pixels and converts between the two. The
 * setters refuse unusable input, store the rest and end in updateScale, whose scale and viewport
 * the visible area, safe area and screen conversions read. A stale mark links resizeFrame, which
 * sets it when the frame's shape no longer matches the one the design was set for, to fitFor,
 * which then shows scenes whole between bars.
 */
#include "engine/core/GLView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr Size kDefaultSize(1024.f, 768.f);

bool isUsableSize(float width, float height) {
    // Written so that NaN fails too.
    return width > 0.f && height > 0.f;
}

}  // namespace

GLView::GLView() : m_frameSize(kDefaultSize), m_designSize(kDefaultSize), m_layoutFrame(kDefaultSize) {
    updateScale();
}

void GLView::setFrameSize(float width, float height) {
    if (!isUsableSize(width, height)) {
        logError("GLView::setFrameSize: ignoring unusable size %gx%g", width, height);
        return;
    }
    m_frameSize = Size(width, height);
    // While the design is stale the old layout frame must stay, since resizeFrame compares against
    // it to notice a return to that shape; otherwise the new frame counts as the one laid out for.
    if (!m_designStale) m_layoutFrame = m_frameSize;
    updateScale();
}

void GLView::resizeFrame(float width, float height) {
    if (!isUsableSize(width, height)) {
        logError("GLView::resizeFrame: ignoring unusable size %gx%g", width, height);
        return;
    }
    m_frameSize = Size(width, height);
    // Back at the shape the scenes were laid out for, they fit as they were made to.
    m_designStale = !sameShownShape(m_frameSize, m_layoutFrame);
    updateScale();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (!isUsableSize(width, height)) {
        logError("GLView::setDesignResolutionSize: ignoring unusable size %gx%g", width, height);
        return;
    }
    m_designStale = false;
    m_layoutFrame = m_frameSize;
    m_designSize = Size(width, height);
    m_policy = policy;
    updateScale();
}

void GLView::setNarrowestShape(float widthOverHeight) {
    // Written so that NaN fails too.
    if (!(widthOverHeight >= 0.f) || widthOverHeight > 1e6f) {
        logError("GLView::setNarrowestShape: ignoring %g", widthOverHeight);
        return;
    }
    m_narrowestShape = widthOverHeight;
    updateScale();
}

Size GLView::shownFrameOf(const Size& frame) const {
    // With a limit of 0.75, a 600x1000 frame is narrower than the 750 needed, so 600x800 is shown
    // and the other 200 pixels of height go to the bars.
    if (m_narrowestShape > 0.f && frame.width < frame.height * m_narrowestShape)
        return Size(frame.width, frame.width / m_narrowestShape);
    return frame;
}

Size GLView::getShownFrameSize() const {
    return shownFrameOf(m_frameSize);
}

// Cross-multiplies, so 1920x1080 and 1280x720 match (both products are 1382400), with a tolerance
// relative to the product for rounding. Two frames narrower than the limit also match, as only
// their bars differ.
bool GLView::sameShownShape(const Size& a, const Size& b) const {
    const Size shownA = shownFrameOf(a);
    const Size shownB = shownFrameOf(b);
    const float across = shownA.width * shownB.height;
    return std::abs(across - shownA.height * shownB.width) <= across * 1e-5f;
}

// The larger ratio covers the shown frame: 1024x768 on 1920x1080 gives max(1.875, 1.40625) =
// 1.875, a viewport of 1920x1440 and a lower edge at -180. Centring on the full frame also centres
// the shown part between its bars.
void GLView::updateScale() {
    const Size shown = getShownFrameSize();
    const float scale = std::max(shown.width / m_designSize.width, shown.height / m_designSize.height);
    m_scaleX = m_scaleY = scale;
    const Size viewport(m_designSize.width * scale, m_designSize.height * scale);
    m_viewport = Rect((m_frameSize.width - viewport.width) * 0.5f,
                      (m_frameSize.height - viewport.height) * 0.5f, viewport.width, viewport.height);
}

Size GLView::getVisibleSize() const {
    const Size shown = getShownFrameSize();
    return Size(shown.width / m_scaleX, shown.height / m_scaleY);
}

Vec2 GLView::getVisibleOrigin() const {
    const Size visible = getVisibleSize();
    return Vec2((m_designSize.width - visible.width) * 0.5f, (m_designSize.height - visible.height) * 0.5f);
}

Rect GLView::getSafeArea() const {
    // The insets are the frame's: in a letterboxed frame they may lie over the bars rather than the scene.
    const Vec2 lowest((m_safeInsets.left - m_viewport.origin.x) / m_scaleX,
                      (m_safeInsets.bottom - m_viewport.origin.y) / m_scaleY);
    const Vec2 highest((m_frameSize.width - m_safeInsets.right - m_viewport.origin.x) / m_scaleX,
                       (m_frameSize.height - m_safeInsets.top - m_viewport.origin.y) / m_scaleY);
    const Vec2 origin = getVisibleOrigin();
    const Size visible = getVisibleSize();
    // An inset lying wholly over a bar ends outside the visible area, so the visible edge wins and
    // the scene loses no room to it.
    const float left = std::max(origin.x, lowest.x);
    const float bottom = std::max(origin.y, lowest.y);
    const float right = std::min(origin.x + visible.width, highest.x);
    const float top = std::min(origin.y + visible.height, highest.y);
    // Insets kept from a larger frame may leave no room: an empty area off the scene's edge would put its
    // controls out of reach, so they are not applied.
    if (!(right > left && top > bottom)) return Rect(origin.x, origin.y, visible.width, visible.height);
    return Rect(left, bottom, right - left, top - bottom);
}

Vec2 GLView::convertScreenToDesign(float pixelX, float pixelY) const {
    const float fromBottom = m_frameSize.height - pixelY;
    return Vec2((pixelX - m_viewport.origin.x) / m_scaleX, (fromBottom - m_viewport.origin.y) / m_scaleY);
}

ViewFit GLView::fitFor(const Size& sceneDesignSize) const {
    ViewFit fit;
    const bool laidOutForFrame = sceneDesignSize == m_designSize && !m_designStale;
    // An unusable scene size takes the view's own fit too, which keeps the divisions below from
    // meeting a zero.
    if (laidOutForFrame || !isUsableSize(sceneDesignSize.width, sceneDesignSize.height)) {
        fit.scale = m_scaleX;
        const Size drawn(m_frameSize.width / m_scaleX, m_frameSize.height / m_scaleY);
        fit.drawnArea = Rect((m_designSize.width - drawn.width) * 0.5f,
                             (m_designSize.height - drawn.height) * 0.5f, drawn.width, drawn.height);
        fit.visibleArea = Rect(getVisibleOrigin(), getVisibleSize());
        fit.letterboxed = !(getShownFrameSize() == m_frameSize);
        return fit;
    }
    fit.letterboxed = true;
    // The smaller ratio keeps the scene whole: 1024x768 on 1920x1080 scales by 1.40625 to
    // 1440x1080, leaving 240-pixel bars left and right, and drawnArea starts at x = -170.67 to
    // take them in.
    fit.scale =
        std::min(m_frameSize.width / sceneDesignSize.width, m_frameSize.height / sceneDesignSize.height);
    const Size drawn(m_frameSize.width / fit.scale, m_frameSize.height / fit.scale);
    fit.drawnArea = Rect((sceneDesignSize.width - drawn.width) * 0.5f,
                         (sceneDesignSize.height - drawn.height) * 0.5f, drawn.width, drawn.height);
    fit.visibleArea = Rect(Vec2(0.f, 0.f), sceneDesignSize);
    return fit;
}

// Starts from drawnArea's corner, not m_viewport, because a letterboxed fit has its own scale.
// `fit` must belong to the current frame size, as the y flip uses the present height.
Vec2 GLView::convertScreenToDesign(float pixelX, float pixelY, const ViewFit& fit) const {
    const float fromBottom = m_frameSize.height - pixelY;
    return Vec2(fit.drawnArea.origin.x + pixelX / fit.scale, fit.drawnArea.origin.y + fromBottom / fit.scale);
}

}  // namespace engine
