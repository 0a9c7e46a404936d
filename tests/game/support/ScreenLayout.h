#pragma once

#include "Component/VornVisibleRect.h"
#include "engine/base/Geometry.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"

namespace vftest {

// Lays the game out for a screen of `frame` pixels as the launch does: the real design area, and the
// director's view showing it with the no-border policy (so its visible origin and size are the
// screen's).
inline void layOutScreen(const engine::Size& frame) {
    namespaceVorn::VornVisibleRect::setupVisibleRect(frame, engine::Size(1024, 768));
    const engine::Size& real = namespaceVorn::VornVisibleRect::getRealDesignSize();
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    view->setFrameSize(frame.width, frame.height);
    view->setDesignResolutionSize(real.width, real.height, engine::ResolutionPolicy::NoBorder);
}

}  // namespace vftest
