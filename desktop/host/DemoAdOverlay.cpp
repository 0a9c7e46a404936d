/*
 * Draws a small node tree that belongs to no scene by visiting it directly with the renderer. The
 * first draw() builds the page to the design size and later ones reuse it, changing only the
 * countdown text. If the page could not be made, the frame is plain black and the next draw()
 * tries again.
 */
#include "desktop/host/DemoAdOverlay.h"

#include <string>

#include "engine/core/GLView.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/render/Renderer.h"

namespace {

constexpr const char* kFont = "fonts/SWZ721KR.ttf";

}  // namespace

DemoAdOverlay::~DemoAdOverlay() {
    // Gives back the reference taken in build(). The countdown is a child of the page and is not
    // released separately.
    if (m_page) m_page->release();
}

void DemoAdOverlay::build(const engine::GLView& view) {
    const engine::Size design = view.getDesignResolutionSize();
    m_page = engine::LayerColor::create(engine::Color4B(40, 90, 170, 255), design.width, design.height);
    if (!m_page) return;
    // The page has no parent to hold it, so this reference keeps it alive between frames.
    m_page->retain();
    const engine::Vec2 centre(design.width * 0.5f, design.height * 0.5f);
    // Without the font the page still shows; the label factory has logged why.
    if (engine::Label* caption = engine::Label::create("Stand-in advertisement", kFont, 64.f)) {
        caption->setPosition(centre + engine::Vec2(0.f, 40.f));
        m_page->addChild(caption);
    }
    m_countdown = engine::Label::create("", kFont, 36.f);
    if (m_countdown) {
        m_countdown->setPosition(centre - engine::Vec2(0.f, 50.f));
        m_page->addChild(m_countdown);
    }
}

void DemoAdOverlay::draw(engine::Renderer& renderer, const engine::GLView& view, int framesLeft) {
    if (!m_page) build(view);
    // Rounds up, so the last second reads 1 until no frames are left: 61 frames give 2, 60 give 1,
    // 0 gives 0.
    const int seconds = (framesLeft + 59) / 60;
    // The text is set again only when the second changes; the initial -1 makes the first draw set
    // it.
    if (m_countdown && seconds != m_shownSeconds) {
        m_countdown->setString("closes in " + std::to_string(seconds) + " s");
        m_shownSeconds = seconds;
    }
    const engine::Size frame = view.getFrameSize();
    renderer.setViewport(static_cast<int>(frame.width), static_cast<int>(frame.height),
                         engine::Rect(view.getVisibleOrigin(), view.getVisibleSize()));
    renderer.beginFrame(engine::Color4F(0.f, 0.f, 0.f, 1.f));
    if (m_page) m_page->visit(&renderer, engine::AffineTransform::identity());
    renderer.endFrame();
}
