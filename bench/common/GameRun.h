#pragma once

#include <memory>
#include <string>

#include "Shell/AppDelegate.h"
#include "autoplay/ScriptTarget.h"
#include "desktop/host/Options.h"
#include "engine/core/GLView.h"

class GameSession;

namespace engine {
class Renderer;
}

namespace vfbench {

// The whole game in this process as the headless host runs it (1024 x 768 unless told, no sound, no
// ads), but with the frame loop left to the caller. The game starts from a fresh home folder, so first-play
// state and the photo folder are the same on every run; the folder goes when the run does.
class GameRun : public ScriptTarget {
public:
    GameRun(engine::Renderer* renderer, long seed, int width = 1024, int height = 768);
    ~GameRun() override;
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Runs the game's launch, which asks for the first scene. False with a message on stderr.
    bool launch();
    const Options& options() const { return m_options; }
    engine::Application& app() { return m_app; }

    void touch(engine::TouchPhase phase, int id, const engine::Vec2& location) override;
    void back() override;
    void background() override;
    void foreground() override;
    void adLoaded(int adType) override;
    void adFailed(int errorCode, int adType) override;
    void adShown(int adType) override;
    void adDismissed(int adType) override;

private:
    std::string m_home;
    Options m_options;
    engine::GLView m_view;
    AppDelegate m_app;
    std::unique_ptr<GameSession> m_session;
};

}  // namespace vfbench
