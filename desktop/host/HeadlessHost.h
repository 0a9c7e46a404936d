#pragma once

#include <cstdint>
#include <vector>

#include "autoplay/ScriptEvent.h"
#include "autoplay/ScriptTarget.h"
#include "desktop/host/Options.h"

namespace engine {
class Application;
class EglOffscreenContext;
}  // namespace engine

// Runs the game without a window for --seconds: as fast as the machine allows, one frame per
// 1/60 s of a hand-driven wall clock, so a run with the same seed and script repeats exactly.
// Draws offscreen through EGL (or not at all with --no-render), replays the script, and writes
// the screenshots and dumps. A capture at T shows the frame that starts at T, input included.
// With --autoplay or --monkey the player or the monkey gives input too, and the run may end early.
class HeadlessHost : public ScriptTarget {
public:
    HeadlessHost(const Options& options, std::vector<ScriptEvent> script);

    // The exit status: 0 when every capture was written, 1 when something failed (logged), 2 when
    // a capture falls after the end of the run, 3 when an autoplay or monkey run got stuck, 4 when
    // autoplay did not reach the finish page.
    int run(engine::Application& app);

    void touch(engine::TouchPhase phase, int id, const engine::Vec2& location) override;
    void back() override;
    void background() override;
    void foreground() override;
    void adLoaded(int adType) override;
    void adFailed(int errorCode, int adType) override;
    void adShown(int adType) override;
    void adDismissed(int adType) override;
    // The offscreen screen takes the new size, then the game is told as a window's resize tells it.
    void resize(int width, int height) override;

private:
    const Options& m_options;
    std::vector<ScriptEvent> m_script;
    engine::Application* m_app = nullptr;
    engine::EglOffscreenContext* m_screen = nullptr;  // null without drawing
};
