#pragma once

#include "desktop/host/ScriptTarget.h"

namespace engine {
class Application;
}

// The windowed host's input for the autoplayer and the monkey: touches and keys into the
// director's queue, background and foreground to the application, ad callbacks to the ad host.
class AppInput : public ScriptTarget {
public:
    explicit AppInput(engine::Application& app) : m_app(app) {}

    void touch(engine::TouchPhase phase, int id, const engine::Vec2& location) override;
    void back() override;
    void background() override;
    void foreground() override;
    void adLoaded(int adType) override;
    void adFailed(int errorCode, int adType) override;
    void adShown(int adType) override;
    void adDismissed(int adType) override;

private:
    engine::Application& m_app;
};
