#pragma once

namespace engine {

// Keeps a host's game at 60 frames per real second, whatever the display's refresh: it tells how many
// frames are due by now. A small slack absorbs the jitter of vsync on a 60 Hz display;
// after a long stall (a dragged window, a debugger) it drops the backlog instead of racing.
class FramePacer {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    static constexpr double kSlackSeconds = 0.002;
    static constexpr int kMaxCatchUp = 4;

    explicit FramePacer(double startSeconds) : m_nextFrame(startSeconds) {}

    // The frames to run now, counting them as run.
    int framesDue(double nowSeconds);
    // How long until the next frame is due (0 when one is due).
    double secondsUntilNextFrame(double nowSeconds) const;
    // Starts over with a frame due at `nowSeconds`: time spent away (in the background) is not caught up.
    void restart(double nowSeconds) { m_nextFrame = nowSeconds; }

private:
    double m_nextFrame;
};

}  // namespace engine
