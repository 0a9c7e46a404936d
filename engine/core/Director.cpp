/*
 * Drives the game in fixed steps: advance() repeats step(), draws after the last one and lets
 * endFrame() drain the autorelease pool after each. Scene requests and input are only stored when
 * they arrive and take effect at the start of a step, while transitionDidFinish() switches scenes
 * at once. The director holds one reference each for m_pendingScene and m_runningScene, and code
 * that moves or clears these pointers must pass on or drop that reference.
 */
#include "engine/core/Director.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Color.h"
#include "engine/base/Log.h"
#include "engine/core/ActionManager.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Renderer.h"

namespace engine {

Director* Director::getInstance() {
    // Never destroyed: nodes still alive at exit call into the scheduler from their destructors.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : m_scheduler(std::make_unique<Scheduler>()),
      m_actionManager(std::make_unique<ActionManager>()),
      m_touchDispatcher(std::make_unique<TouchDispatcher>()),
      m_keypadDispatcher(std::make_unique<KeypadDispatcher>()) {
    m_input.reserve(64);
    m_delivering.reserve(64);
}

Director::~Director() = default;

void Director::setOpenGLView(GLView* view) {
    m_view = view ? view : &m_defaultView;
}

void Director::runWithScene(Scene* scene) {
    if (m_runningScene) logWarning("Director::runWithScene: a scene is already running; replacing it");
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        logError("Director::replaceScene: scene is null");
        return;
    }
    if (m_endRequested) {
        logWarning("Director::replaceScene: the director has ended; ignored");
        return;
    }
    if (scene == m_runningScene) {
        logWarning("Director::replaceScene: %s x%p is already running", scene->getClassName(),
                   static_cast<void*>(scene));
        return;
    }
    // Releases a scene still waiting from an earlier call; asking twice for the same one leaves
    // its count unchanged.
    assignRetained(m_pendingScene, scene);
}

bool Director::transitionDidFinish(Scene* transition, Scene* incoming) {
    if (!transition || transition != m_runningScene || !incoming) {
        logWarning("Director::transitionDidFinish: x%p is not the running scene",
                   static_cast<void*>(transition));
        return false;
    }
    // Becomes the director's own reference, taken before the transition exits and cleans up, so
    // the incoming scene survives whatever the transition lets go of.
    incoming->retain();
    m_runningScene = incoming;
    transition->onExit();
    transition->cleanup();
    // It is still inside its own update: the pool releases the director's reference after the frame.
    transition->autorelease();
    return true;
}

void Director::end() {
    m_endRequested = true;
    // Within a frame the purge is left to endFrame(), so a scene that calls end() is not torn down
    // while its code runs.
    if (!m_inFrame) purgeScenes();
}

void Director::purgeScenes() {
    if (m_purged) return;
    // Set before any scene code runs, so an end() called from onExit() or cleanup() returns at the
    // check above instead of starting a second teardown.
    m_purged = true;
    if (m_pendingScene) {
        m_pendingScene->release();
        m_pendingScene = nullptr;
    }
    if (Scene* scene = m_runningScene) {
        m_runningScene = nullptr;
        if (scene->isRunning()) scene->onExit();
        scene->cleanup();
        scene->release();
    }
}

// With steps = 3, three steps run and only the third is drawn. If the second stops the animation,
// that one is drawn, the third is dropped and m_totalFrames grows by 2.
void Director::advance(int steps) {
    if (!m_animating || m_endRequested) return;
    for (int i = 0; i < steps; ++i) {
        m_inFrame = true;
        step();
        // A step may stop the frame loop (an ad) or end the game: the steps still due are dropped.
        if (i + 1 == steps || !m_animating || m_endRequested) {
            drawScene();
            endFrame();
            ++m_totalFrames;
            return;
        }
        endFrame();
        ++m_totalFrames;
    }
    // Reached when steps is 0: the scene is drawn again without a step and without counting a
    // frame.
    m_inFrame = true;
    drawScene();
    endFrame();
}

void Director::step() {
    // Switching first means that input queued since the last frame goes to the handlers of the new
    // scene.
    switchToPendingScene();
    deliverInput();
    // Paused means frozen: no steps at all, so per-frame updates do not creep on with dt 0.
    if (!m_paused) {
        // Actions run before the scheduler, so scheduled updates see what this frame's actions
        // changed.
        m_actionManager->update(kFrameDelta);
        m_scheduler->update(kFrameDelta);
    }
}

void Director::endFrame() {
    m_inFrame = false;
    // Purged before the drain, so objects autoreleased during the teardown go in the same pass.
    if (m_endRequested) purgeScenes();
    AutoreleasePool::getInstance().clear();
}

ViewFit Director::currentFit() const {
    const Scene* shown = m_runningScene ? m_runningScene->getShownScene() : nullptr;
    return m_view->fitFor(shown ? shown->getLayoutSize() : m_view->getDesignResolutionSize());
}

void Director::switchToPendingScene() {
    Scene* next = m_pendingScene;
    if (!next) return;
    m_pendingScene = nullptr;  // the director's reference moves to m_runningScene
    Scene* old = m_runningScene;
    m_runningScene = next;
    // A true answer skips the old scene's exit and cleanup here. The director's reference is
    // dropped below either way, so a new scene that goes on using the old one needs its own.
    if (!next->takeOver(old) && old) {
        if (old->isRunning()) old->onExit();
        old->cleanup();
    }
    if (old) old->release();
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

void Director::queueTouch(TouchPhase phase, int id, float screenX, float screenY) {
    // Converted when queued, using the fit of the scene on display at that moment, not at
    // delivery.
    queueTouchInDesign(phase, id, m_view->convertScreenToDesign(screenX, screenY, currentFit()));
}

void Director::queueTouchInDesign(TouchPhase phase, int id, const Vec2& location) {
    QueuedInput input;
    input.phase = phase;
    input.id = id;
    input.location = location;
    m_input.push_back(input);
}

void Director::queueKey(KeyCode key) {
    QueuedInput input;
    input.isKey = true;
    input.key = key;
    m_input.push_back(input);
}

void Director::deliverInput() {
    // Swapped out first: handlers may queue more input, which waits for the next frame.
    m_delivering.swap(m_input);
    for (const QueuedInput& input : m_delivering) {
        if (input.isKey) {
            m_keypadDispatcher->dispatchKey(input.key);
            continue;
        }
        switch (input.phase) {
            case TouchPhase::Began:
                m_touchDispatcher->touchBegan(input.id, input.location);
                break;
            case TouchPhase::Moved:
                m_touchDispatcher->touchMoved(input.id, input.location);
                break;
            case TouchPhase::Ended:
                m_touchDispatcher->touchEnded(input.id, input.location);
                break;
            case TouchPhase::Cancelled:
                m_touchDispatcher->touchCancelled(input.id, input.location);
                break;
        }
    }
    // Leaves an empty buffer that keeps its capacity for the next swap.
    m_delivering.clear();
}

void Director::drawScene() {
    if (!m_renderer) return;
    if (m_frameObserver) m_frameObserver->drawWillBegin();
    const Size frame = m_view->getFrameSize();
    // Taken once, so the scissor push and pop below agree even if visit() changes the view or the
    // scene.
    const ViewFit fit = currentFit();
    m_renderer->setViewport(static_cast<int>(frame.width), static_cast<int>(frame.height), fit.drawnArea);
    m_renderer->beginFrame(Color4F(0.f, 0.f, 0.f, 1.f));
    // A letterboxed scene stays inside its own area: what it keeps off its edges must not show in the bars.
    if (fit.letterboxed) m_renderer->pushScissor(fit.visibleArea);
    if (m_runningScene) m_runningScene->visit(m_renderer, AffineTransform::identity());
    if (fit.letterboxed) m_renderer->popScissor();
    m_renderer->endFrame();
    if (m_frameObserver) m_frameObserver->drawDidEnd();
}

void Director::reset() {
    m_endRequested = false;
    // Cleared so that purgeScenes() does its work even after an earlier end(), and again
    // afterwards because the purge sets it, which would turn the next end() into a no-op.
    m_purged = false;
    purgeScenes();
    m_purged = false;
    m_input.clear();
    m_scheduler->unscheduleAll();
    m_actionManager->removeAllActions();
    m_touchDispatcher->removeAllDelegates();
    m_touchDispatcher->setDispatchEvents(true);
    // This is a new object, so a pointer obtained earlier from getKeypadDispatcher() must not be
    // used after a reset.
    m_keypadDispatcher = std::make_unique<KeypadDispatcher>();
    m_defaultView = GLView();
    m_view = &m_defaultView;
    m_renderer = nullptr;
    m_frameObserver = nullptr;
    m_totalFrames = 0;
    m_paused = false;
    m_animating = true;
    // Drained after the scheduler and actions were cleared so that dying nodes find nothing of theirs.
    AutoreleasePool::getInstance().clear();
}

}  // namespace engine
