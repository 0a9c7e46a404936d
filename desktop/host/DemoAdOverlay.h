#pragma once

namespace engine {
class GLView;
class Label;
class LayerColor;
class Renderer;
}  // namespace engine

// The stand-in full-screen ad the desktop host draws while a demo ad shows (the game's frame loop
// is stopped meanwhile): a coloured page with a caption and the seconds left. Built on first use,
// so that the resource folder is known by then.
class DemoAdOverlay {
public:
    DemoAdOverlay() = default;
    ~DemoAdOverlay();
    DemoAdOverlay(const DemoAdOverlay&) = delete;
    DemoAdOverlay& operator=(const DemoAdOverlay&) = delete;

    // Draws a whole frame: the ad covers the game.
    void draw(engine::Renderer& renderer, const engine::GLView& view, int framesLeft);

private:
    void build(const engine::GLView& view);

    engine::LayerColor* m_page = nullptr;
    engine::Label* m_countdown = nullptr;
    int m_shownSeconds = -1;
};
