#include "engine/actions/TintTo.h"

#include <algorithm>
#include <cmath>

#include "engine/nodes/Node.h"

namespace engine {
namespace {

uint8_t blend(uint8_t from, uint8_t to, float t) {
    const float value = static_cast<float>(from) * (1.f - t) + static_cast<float>(to) * t;
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.f, 255.f)));
}

}  // namespace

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
    m_fromColor = target->getColor();
}

void TintTo::update(float t) {
    if (!m_target) return;
    m_target->setColor(Color3B(blend(m_fromColor.r, m_toColor.r, t), blend(m_fromColor.g, m_toColor.g, t),
                               blend(m_fromColor.b, m_toColor.b, t)));
}

}  // namespace engine
