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

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (!isUsableSize(width, height)) {
        logError("GLView::setDesignResolutionSize: ignoring unusable size %gx%g", width, height);
        return;
    }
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

Vec2 GLView::convertScreenToDesign(float pixelX, float pixelY) const {
    const float fromBottom = m_frameSize.height - pixelY;
    return Vec2((pixelX - m_viewport.origin.x) / m_scaleX, (fromBottom - m_viewport.origin.y) / m_scaleY);
}

}  // namespace engine
