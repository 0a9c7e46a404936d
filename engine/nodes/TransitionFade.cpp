#include "engine/nodes/TransitionFade.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/nodes/LayerColor.h"

namespace engine {
namespace {

// Absorbs float rounding of the summed frame steps, so a 0.75 s fade ends on frame 45.
constexpr float kTolerance = 1e-4f;

TouchDispatcher* touchDispatcher() {
    return Director::getInstance()->getTouchDispatcher();
}

}  // namespace

TransitionFade* TransitionFade::create(float duration, Scene* incoming, const Color3B& color) {
    if (!incoming) {
        logError("TransitionFade::create: incoming scene is null");
        return nullptr;
    }
    auto* transition = new TransitionFade();
    if (!transition->initWithDuration(duration, incoming, color)) {
        delete transition;
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

TransitionFade::~TransitionFade() {
    safeRelease(m_in);
    safeRelease(m_out);
}

bool TransitionFade::initWithDuration(float duration, Scene* incoming, const Color3B& color) {
    if (!Scene::init()) return false;
    m_duration = duration > 0.f ? duration : 0.f;
    assignRetained(m_in, incoming);
    m_fade = LayerColor::create(Color4B(color, 0));
    if (!m_fade) return false;
    addChild(m_fade);
    return true;
}

bool TransitionFade::takeOver(Scene* outgoing) {
    if (outgoing == m_in) {
        logWarning("TransitionFade: the incoming scene x%p is the running one", static_cast<void*>(m_in));
        outgoing = nullptr;
    }
    assignRetained(m_out, outgoing);
    return true;
}

void TransitionFade::onEnter() {
    Scene::onEnter();
    m_touchesWereOn = touchDispatcher()->isDispatchEvents();
    // A fade cut short by this one has touches off already: take over the state it would have put
    // back, or its end would turn them on mid-fade and this one's end would leave them off for good.
    if (auto* previous = dynamic_cast<TransitionFade*>(m_out); previous && previous->m_touchesSuspended) {
        m_touchesWereOn = previous->m_touchesWereOn;
        previous->m_touchesSuspended = false;
    }
    touchDispatcher()->setDispatchEvents(false);
    m_touchesSuspended = true;
    if (m_out) m_out->onExitTransitionDidStart();
    m_incomingWasRunning = m_in->isRunning();
    if (!m_incomingWasRunning) m_in->onEnter();
    scheduleUpdate();
}

void TransitionFade::onExitTransitionDidStart() {
    Scene::onExitTransitionDidStart();
    if (m_in && m_in->isRunning()) m_in->onExitTransitionDidStart();
}

void TransitionFade::onExit() {
    Scene::onExit();
    resumeTouches();
    // Only reached with scenes still held when the fade was cut short (replaced or the director reset).
    if (m_out && m_out->isRunning()) m_out->onExit();
    if (m_in && m_in->isRunning()) m_in->onExit();
}

void TransitionFade::cleanup() {
    Scene::cleanup();
    if (m_out) m_out->cleanup();
    if (m_in) m_in->cleanup();
}

void TransitionFade::update(float dt) {
    if (m_finished) return;
    m_elapsed += dt;
    if (m_elapsed + kTolerance >= m_duration) {
        finish();
        return;
    }
    const float half = m_duration * 0.5f;
    float coverage;
    if (m_elapsed + kTolerance < half) {
        coverage = m_elapsed / half;
    } else {
        m_showingIncoming = true;
        coverage = 1.f - (m_elapsed - half) / half;
    }
    m_fade->setOpacity(static_cast<uint8_t>(std::clamp(coverage, 0.f, 1.f) * 255.f + 0.5f));
    // The two scenes may be laid out for different screens: the colour covers the one shown.
    if (const Scene* shown = m_showingIncoming ? m_in : m_out) m_fade->setContentSize(shown->getLayoutSize());
}

void TransitionFade::finish() {
    m_finished = true;
    m_showingIncoming = true;
    unscheduleUpdate();
    m_fade->setVisible(false);
    if (Scene* out = m_out) {
        m_out = nullptr;
        if (out->isRunning()) out->onExit();
        out->cleanup();
        out->release();
    }
    if (!m_incomingWasRunning) m_in->onEnterTransitionDidFinish();
    resumeTouches();
    Scene* in = m_in;
    // Cleared first: the director makes this transition leave the stage, which must not take `in` along.
    m_in = nullptr;
    if (Director::getInstance()->transitionDidFinish(this, in))
        in->release();
    else
        m_in = in;  // another scene took over meanwhile; keep showing the incoming one until it goes
}

void TransitionFade::resumeTouches() {
    if (!m_touchesSuspended) return;
    m_touchesSuspended = false;
    touchDispatcher()->setDispatchEvents(m_touchesWereOn);
}

void TransitionFade::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    Scene* shown = m_showingIncoming ? m_in : m_out;
    if (shown) shown->visit(renderer, nodeToWorld);
}

const Scene* TransitionFade::getShownScene() const {
    const Scene* shown = m_showingIncoming || !m_out ? m_in : m_out;
    return shown ? shown->getShownScene() : this;
}

}  // namespace engine
