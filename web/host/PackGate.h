#pragma once

#include <string>

// The page downloads the pack in two parts: what the loading scene shows, then the rest while it
// shows. The game runs on the first part only in the loading scene and not to its end: from
// kHoldAfterSeconds of it on, its frames wait until the rest is in, so the home scene is never
// built from missing files. When the rest arrives during the loading scene, the home scene's
// pictures are asked for ahead again (the first ask found none).
class PackGate {
public:
    static constexpr double kHoldAfterSeconds = 2.5;

    // True once the whole pack is in the page's file system.
    bool complete();
    // Whether the next frame of the game may run, `scene` being the running scene's name; counts
    // the loading scene's frames of `frameSeconds` each.
    bool lets(const std::string& scene, double frameSeconds);

private:
    bool m_complete = false;
    bool m_waiting = false;
    double m_loadingSeconds = 0.0;
};
