#pragma once

#include <functional>

#include "autoplay/ScriptTarget.h"

namespace engine {
class Application;
}

// The windowed host's input for the autoplayer and the monkey: touches and keys into the
// director's queue, background and foreground to the application, ad callbacks to the ad host, a new
// size to `resizer` (the window's own resize then reaches the game as a user's would).
class AppInput : public ScriptTarget {
public:
    using Resizer = std::function<void(int width, int height)>;
    explicit AppInput(engine::Application& app, Resizer resizer = {})
        : m_app(app), m_resizer(std::move(resizer)) {}

    void touch(engine::TouchPhase phase, int id, const engine::Vec2& location) override;
    void back() override;
    void background() override;
    void foreground() override;
    void adLoaded(int adType) override;
    void adFailed(int errorCode, int adType) override;
    void adShown(int adType) override;
    void adDismissed(int adType) override;
    void resize(int width, int height) override;

private:
    engine::Application& m_app;
    Resizer m_resizer;
};
