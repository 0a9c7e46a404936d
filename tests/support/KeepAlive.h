#pragma once

#include <set>

#include "engine/base/Ref.h"

namespace vftest {

// Holds a reference to every object handed to it until it goes away. A test that tells objects
// apart by address needs it: once an object is freed, the allocator may give its address to the
// next one made, and the new object would pass for the old.
class KeepAlive {
public:
    KeepAlive() = default;
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;
    ~KeepAlive() {
        for (engine::Ref* object : m_held)
            object->release();
    }

    // True the first time `object` is handed over.
    bool hold(engine::Ref* object) {
        if (!m_held.insert(object).second) return false;
        object->retain();
        return true;
    }

private:
    std::set<engine::Ref*> m_held;
};

}  // namespace vftest
