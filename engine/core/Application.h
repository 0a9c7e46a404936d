#pragma once

namespace engine {

// The game's application object: the host creates one, then calls run() once its GL surface and
// view are ready. The host drives the frames itself (Director::mainLoop) and reports going to the
// background and coming back through the two call-ins.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The live application object, or null when there is none.
    static Application* getInstance();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Calls the launch handler once; later calls return its first answer.
    bool run();
    bool hasLaunched() const { return m_launched; }

    // The host's surface is now `width` x `height` pixels (a window resized, a phone rotated). The view
    // takes the size at once; the game lays itself out for it as it builds its next scene and shows the
    // running one whole, letterboxed, until then. Every host reports resizes here.
    void resizeScreen(int width, int height);
    // Pixels at each edge of the surface that cutouts or rounded corners may hide (all 0 by default).
    // Scenes built from then on keep their controls inside; insets that leave no room are ignored.
    void setSafeAreaInsets(int left, int top, int right, int bottom);
    // Follows a resize not yet laid out for; the game calls it before it builds each scene.
    void layOutPendingResize();

protected:
    // Lays the game out again for the view's frame size; called before the first scene built after a
    // resize.
    virtual void applicationScreenSizeChanged() {}

private:
    bool m_launched = false;
    bool m_launchResult = false;
    bool m_resizePending = false;
};

}  // namespace engine
