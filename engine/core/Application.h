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

private:
    bool m_launched = false;
    bool m_launchResult = false;
};

}  // namespace engine
