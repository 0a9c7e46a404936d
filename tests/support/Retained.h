#pragma once

#include "engine/base/Ref.h"

namespace vftest {

// Holds a reference for a test's scope, so that a node made later cannot be given the held one's
// address and pass for it in comparisons by pointer.
class Retained {
public:
    explicit Retained(engine::Ref* ref) : m_ref(ref) {
        if (m_ref) m_ref->retain();
    }
    ~Retained() {
        if (m_ref) m_ref->release();
    }
    Retained(const Retained&) = delete;
    Retained& operator=(const Retained&) = delete;

private:
    engine::Ref* m_ref;
};

}  // namespace vftest
