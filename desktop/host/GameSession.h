#pragma once

#include <memory>
#include <string>

#include "desktop/host/Options.h"
#include "engine/audio/AudioBackend.h"

namespace engine {
class Application;
class GLView;
class Renderer;
}  // namespace engine

// What both hosts do around the game: point the engine at the resources and the player's
// folders, pick the ad mode and the sound, launch the application with the --scene override, and
// take everything down in an order that keeps GL objects valid.
class GameSession {
public:
    explicit GameSession(const Options& options) : m_options(options) {}
    ~GameSession() { shutdown(); }
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // False with a message when the resource folder is missing. Without `sound` the engine's silent
    // backend plays.
    bool prepare(std::unique_ptr<engine::AudioBackend> sound, std::string& error);
    // Neither is owned; both must outlive shutdown().
    void useScreen(engine::GLView& view, engine::Renderer* renderer);
    // Runs the launch handler, reports the --safe-area insets, then starts at the asked-for scene. False with
    // a message when the launch fails or the asked-for scene cannot be made.
    bool launch(engine::Application& app, std::string& error);
    // Ends the director, the scenes and the sound, and lets go of the renderer. Safe to call twice.
    void shutdown();

private:
    const Options& m_options;
    bool m_prepared = false;
};
