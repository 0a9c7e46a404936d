#pragma once

#include <functional>

#include "engine/actions/ActionInstant.h"

namespace engine {

// Calls a function once; an empty function makes it do nothing.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);

    CallFunc* clone() const override;
    void update(float t) override;

private:
    explicit CallFunc(std::function<void()> function);

    std::function<void()> m_function;
};

}  // namespace engine
