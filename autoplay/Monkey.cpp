/*
 * Alternates the helper's play with random input. playFrame counts down the current phase, hands
 * the screen over when it runs out, then plays a frame of host events, of the helper or new random
 * gestures, and of the fingers, in that order. Host events have their own queue, which runs on
 * through both phases. The draws here share m_random, so adding, dropping or reordering one
 * changes the rest of a seed's run.
 */
#include "autoplay/Monkey.h"

#include "autoplay/SceneReader.h"
#include "autoplay/ScriptTarget.h"

namespace {

constexpr int kFirstFinger = 1;
constexpr int kInterstitial = 0;

}  // namespace

Monkey::Monkey(uint32_t seed, std::string photoFolder)
    : m_random(seed), m_helper(std::move(photoFolder), true) {}

int Monkey::between(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(m_random);
}

bool Monkey::chance(double p) {
    return std::bernoulli_distribution(p)(m_random);
}

engine::Vec2 Monkey::randomPoint() {
    const engine::Rect screen = SceneReader::screen();
    std::uniform_real_distribution<float> x(screen.getMinX(), screen.getMaxX());
    std::uniform_real_distribution<float> y(screen.getMinY(), screen.getMaxY());
    // Drawn one after the other: the order of a call's arguments is up to the compiler and differs
    // between CPUs, and replays must not.
    const float atX = x(m_random);
    const float atY = y(m_random);
    return engine::Vec2(atX, atY);
}

uint64_t Monkey::eventsSent() const {
    uint64_t sent = m_helper.eventsSent() + m_host.eventsSent();
    for (const Hand& finger : m_fingers)
        sent += finger.eventsSent();
    return sent;
}

void Monkey::playFrame(ScriptTarget& target) {
    // The counter starts at 0, so the first call already flips m_helping and the run opens with
    // the helper. A phase lasts as many frames as drawn: 300 to 900 with the helper, 120 to 480 at
    // random.
    if (--m_phaseFramesLeft <= 0) {
        m_helping = !m_helping;
        m_phaseFramesLeft = m_helping ? between(5 * 60, 15 * 60) : between(2 * 60, 8 * 60);
        if (m_helping) {
            for (Hand& finger : m_fingers)
                finger.cancelAll(target);
        } else {
            m_helper.release(target);
        }
    }
    // A new trip or ad waits for an empty queue, so Background gets its Foreground, and AdShown
    // its AdDismissed, before another pair begins.
    if (m_host.isIdle()) {
        if (chance(0.002)) {
            m_host.event(ScriptEvent::Kind::Background);
            m_host.wait(between(1, 90));
            m_host.event(ScriptEvent::Kind::Foreground);
        } else if (chance(0.002)) {
            m_host.event(ScriptEvent::Kind::AdShown, kInterstitial);
            m_host.wait(between(1, 180));
            m_host.event(ScriptEvent::Kind::AdDismissed, kInterstitial);
        }
    }
    m_host.playFrame(target);
    if (m_helping) {
        m_helper.playFrame(target);
    } else {
        randomFrame();
    }
    for (Hand& finger : m_fingers)
        finger.playFrame(target);
}

void Monkey::randomFrame() {
    if (chance(0.004)) {
        m_host.event(ScriptEvent::Kind::Back);
        return;
    }
    for (size_t i = 0; i < m_fingers.size(); ++i) {
        Hand& finger = m_fingers[i];
        // The first finger is busy most of the time, the others now and then.
        if (!finger.isIdle() || !chance(i == 0 ? 0.15 : 0.01)) continue;
        const int id = kFirstFinger + static_cast<int>(i);
        // Ten equally likely values: 0 to 4 tap, 5 to 7 drag, 8 and 9 press for 30 to 120 frames.
        const int kind = between(0, 9);
        if (kind < 5) {
            const engine::Vec2 at = randomPoint();
            finger.tap(at, id, between(1, 6));
        } else if (kind < 8) {
            std::vector<engine::Vec2> points(static_cast<size_t>(between(2, 4)));
            for (engine::Vec2& point : points)
                point = randomPoint();
            finger.drag(points, between(2, 30), id);
        } else {
            const engine::Vec2 at = randomPoint();
            finger.tap(at, id, between(30, 120));
        }
        finger.wait(between(0, 20));
    }
}
