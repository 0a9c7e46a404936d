#pragma once

#include <memory>
#include <string>

namespace engine {
class EglOffscreenContext;
class Renderer;
}  // namespace engine

namespace vfbench {

// The renderer a bench program draws with: "null" (GL stubbed out, so only our own CPU is timed) or
// "gles2" (an offscreen EGL context, 1024 x 768, on whatever driver Mesa offers). Installs itself as the
// director's renderer and takes itself out again when destroyed.
class BenchRenderer {
public:
    // Null with a message on stderr when the GLES2 context cannot be made.
    static std::unique_ptr<BenchRenderer> create(const std::string& kind);
    ~BenchRenderer();

    engine::Renderer* renderer() const { return m_renderer.get(); }
    // Ends the frame as presenting would: waits for the GL driver to finish drawing it.
    void finishFrame();
    bool isGl() const { return m_context != nullptr; }

private:
    BenchRenderer() = default;
    std::unique_ptr<engine::EglOffscreenContext> m_context;
    std::unique_ptr<engine::Renderer> m_renderer;
};

}  // namespace vfbench
