#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/core/GLView.h"

namespace engine {

class ActionManager;
class KeypadDispatcher;
class Renderer;
class Scene;
class Scheduler;
class TouchDispatcher;
enum class KeyCode;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Told around each frame's draw (visit, sorting, batching, submission), so a benchmark can split a
// frame's time into update and draw without the engine keeping clocks.
class FrameObserver {
public:
    virtual void drawWillBegin() = 0;
    virtual void drawDidEnd() = 0;

protected:
    ~FrameObserver() = default;
};

// Runs the game one fixed frame at a time and owns the running scene and the frame's services.
// A frame (mainLoop): switch to the pending scene, deliver queued input, step actions, run the
// scheduler, draw, drain the autorelease pool. Hosts queue input at any time; it is delivered in the
// order it was queued at the next frame.
class Director {
public:
    static constexpr float kFrameDelta = 1.f / 60.f;

    static Director* getInstance();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    Scheduler* getScheduler() const { return m_scheduler.get(); }
    ActionManager* getActionManager() const { return m_actionManager.get(); }
    TouchDispatcher* getTouchDispatcher() const { return m_touchDispatcher.get(); }
    KeypadDispatcher* getKeypadDispatcher() const { return m_keypadDispatcher.get(); }

    // Not owned; null restores the built-in view (1024x768 frame and design), which logic tests use.
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return m_view; }
    // Not owned; null draws nothing.
    void setRenderer(Renderer* renderer) { m_renderer = renderer; }
    Renderer* getRenderer() const { return m_renderer; }
    // Not owned; null (the default) tells no one.
    void setFrameObserver(FrameObserver* observer) { m_frameObserver = observer; }

    // The design resolution new scenes are built for, and the part of it on screen.
    Size getWinSize() const { return m_view->getDesignResolutionSize(); }
    Size getVisibleSize() const { return m_view->getVisibleSize(); }
    Vec2 getVisibleOrigin() const { return m_view->getVisibleOrigin(); }
    // How the running scene (for a transition, the scene it shows) lands on the frame: as above, or
    // letterboxed while it keeps a layout made for an earlier screen size. Drawing and touches follow it.
    ViewFit currentFit() const;

    // Both take effect at the start of the next frame; a later call before then wins. A transition is
    // just a scene that runs the hand-over itself.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return m_runningScene; }
    // The scene asked for that starts with the next frame, or null.
    Scene* getPendingScene() const { return m_pendingScene; }
    // Called by a transition when its hand-over is done: `incoming` becomes the running scene at once and
    // the transition leaves the stage. False (nothing changes) when `transition` is not the running scene.
    bool transitionDidFinish(Scene* transition, Scene* incoming);

    // Freezes timers and actions; frames still draw.
    void pause() { m_paused = true; }
    void resume() { m_paused = false; }
    bool isPaused() const { return m_paused; }
    // While stopped, mainLoop does nothing at all (queued input waits).
    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    bool isAnimating() const { return m_animating; }
    // Takes the running scene off the stage and cleans it up (at the end of the current frame when
    // called during one); afterwards mainLoop does nothing.
    void end();
    bool isEnded() const { return m_endRequested; }

    // One frame of kFrameDelta seconds.
    void mainLoop() { advance(1); }
    // `steps` frames of kFrameDelta seconds, drawing only after the last; 0 draws the same frame again.
    // Hosts that pace the game by a real clock call this once per displayed frame.
    void advance(int steps);
    uint64_t getTotalFrames() const { return m_totalFrames; }
    float getDeltaTime() const { return kFrameDelta; }

    // Screen pixels (origin top-left), converted through the current view.
    void queueTouch(TouchPhase phase, int id, float screenX, float screenY);
    void queueTouchInDesign(TouchPhase phase, int id, const Vec2& location);
    void queueKey(KeyCode key);

    // Back to a clean start (for tests): the scenes leave the stage, every timer, action, handler and
    // queued input is dropped, the built-in view and default states return, the autorelease pool drains.
    void reset();

private:
    struct QueuedInput {
        bool isKey = false;
        TouchPhase phase = TouchPhase::Began;
        int id = 0;
        Vec2 location;
        KeyCode key{};
    };

    Director();
    ~Director();
    void switchToPendingScene();
    void deliverInput();
    void step();
    void drawScene();
    void endFrame();
    void purgeScenes();

    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<ActionManager> m_actionManager;
    std::unique_ptr<TouchDispatcher> m_touchDispatcher;
    std::unique_ptr<KeypadDispatcher> m_keypadDispatcher;
    GLView m_defaultView;
    GLView* m_view = &m_defaultView;
    Renderer* m_renderer = nullptr;
    FrameObserver* m_frameObserver = nullptr;

    Scene* m_runningScene = nullptr;
    Scene* m_pendingScene = nullptr;
    std::vector<QueuedInput> m_input;
    std::vector<QueuedInput> m_delivering;
    uint64_t m_totalFrames = 0;
    bool m_paused = false;
    bool m_animating = true;
    bool m_endRequested = false;
    bool m_purged = false;
    bool m_inFrame = false;
};

}  // namespace engine
