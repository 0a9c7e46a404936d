/*
 * Blends the target's colour, channel by channel, from the one it has at the start to a fixed end
 * colour.
 */
#include "engine/actions/TintTo.h"

#include <algorithm>
#include <cmath>

#include "engine/nodes/Node.h"

namespace engine {
TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    auto* action = new TintTo(duration, Color3B(red, green, blue));
    action->autorelease();
    return action;
}

TintTo::TintTo(float duration, const Color3B& color) : ActionInterval(duration), m_toColor(color) {}

TintTo* TintTo::clone() const {
    return create(m_duration, m_toColor.r, m_toColor.g, m_toColor.b);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at each start, so a repeated run begins from the colour the node has by then.
    m_fromColor = target->getColor();
}

void TintTo::update(float t) {
    if (!m_target) return;
    const auto blend = [t](uint8_t from, uint8_t to) {
        const float start = from;
        const float end = to;
        const float value = along(start, end - start, end, t);
        // Clamping comes before the cast because an ease may overshoot: a blended value of 260 is
        // stored as 255, where the bare cast would wrap it to 4.
        return static_cast<uint8_t>(std::lround(std::clamp(value, 0.f, 255.f)));
    };
    m_target->setColor(Color3B(blend(m_fromColor.r, m_toColor.r), blend(m_fromColor.g, m_toColor.g),
                               blend(m_fromColor.b, m_toColor.b)));
}

}  // namespace engine
