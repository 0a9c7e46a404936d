#include "engine/core/GLView.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr Size kDefaultSize(1024.f, 768.f);

bool isUsableSize(float width, float height) {
    // Written so that NaN fails too.
    return width > 0.f && height > 0.f;
}

}  // namespace

GLView::GLView() : m_frameSize(kDefaultSize), m_designSize(kDefaultSize) {
    updateScale();
}

void GLView::setFrameSize(float width, float height) {
    if (!isUsableSize(width, height)) {
        logError("GLView::setFrameSize: ignoring unusable size %gx%g", width, height);
        return;
    }
    m_frameSize = Size(width, height);
    updateScale();
}

void GLView::resizeFrame(float width, float height) {
    if (!isUsableSize(width, height)) {
        logError("GLView::resizeFrame: ignoring unusable size %gx%g", width, height);
        return;
    }
    m_frameSize = Size(width, height);
    m_designStale = true;
    updateScale();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (!isUsableSize(width, height)) {
        logError("GLView::setDesignResolutionSize: ignoring unusable size %gx%g", width, height);
        return;
    }
    m_designStale = false;
    m_designSize = Size(width, height);
    m_policy = policy;
    updateScale();
}

void GLView::updateScale() {
    const float scale =
        std::max(m_frameSize.width / m_designSize.width, m_frameSize.height / m_designSize.height);
    m_scaleX = m_scaleY = scale;
    const Size viewport(m_designSize.width * scale, m_designSize.height * scale);
    m_viewport = Rect((m_frameSize.width - viewport.width) * 0.5f,
                      (m_frameSize.height - viewport.height) * 0.5f, viewport.width, viewport.height);
}

Size GLView::getVisibleSize() const {
    return Size(m_frameSize.width / m_scaleX, m_frameSize.height / m_scaleY);
}

Vec2 GLView::getVisibleOrigin() const {
    const Size visible = getVisibleSize();
    return Vec2((m_designSize.width - visible.width) * 0.5f, (m_designSize.height - visible.height) * 0.5f);
}

Rect GLView::getSafeArea() const {
    const Vec2 origin = getVisibleOrigin();
    const Size visible = getVisibleSize();
    const float left = m_safeInsets.left / m_scaleX;
    const float bottom = m_safeInsets.bottom / m_scaleY;
    return Rect(origin.x + left, origin.y + bottom, visible.width - left - m_safeInsets.right / m_scaleX,
                visible.height - bottom - m_safeInsets.top / m_scaleY);
}

Vec2 GLView::convertScreenToDesign(float pixelX, float pixelY) const {
    const float fromBottom = m_frameSize.height - pixelY;
    return Vec2((pixelX - m_viewport.origin.x) / m_scaleX, (fromBottom - m_viewport.origin.y) / m_scaleY);
}

ViewFit GLView::fitFor(const Size& sceneDesignSize) const {
    ViewFit fit;
    const bool laidOutForFrame = sceneDesignSize == m_designSize && !m_designStale;
    if (laidOutForFrame || !isUsableSize(sceneDesignSize.width, sceneDesignSize.height)) {
        fit.scale = m_scaleX;
        fit.drawnArea = Rect(getVisibleOrigin(), getVisibleSize());
        fit.visibleArea = fit.drawnArea;
        return fit;
    }
    fit.letterboxed = true;
    fit.scale =
        std::min(m_frameSize.width / sceneDesignSize.width, m_frameSize.height / sceneDesignSize.height);
    const Size drawn(m_frameSize.width / fit.scale, m_frameSize.height / fit.scale);
    fit.drawnArea = Rect((sceneDesignSize.width - drawn.width) * 0.5f,
                         (sceneDesignSize.height - drawn.height) * 0.5f, drawn.width, drawn.height);
    fit.visibleArea = Rect(Vec2(0.f, 0.f), sceneDesignSize);
    return fit;
}

Vec2 GLView::convertScreenToDesign(float pixelX, float pixelY, const ViewFit& fit) const {
    const float fromBottom = m_frameSize.height - pixelY;
    return Vec2(fit.drawnArea.origin.x + pixelX / fit.scale, fit.drawnArea.origin.y + fromBottom / fit.scale);
}

}  // namespace engine
