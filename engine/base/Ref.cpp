/*
 * Holds the uncommon paths of reference counting: the last release, which deletes the object, and
 * the hand-over of a reference to the autorelease pool.
 */
#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

namespace engine {

Ref::~Ref() = default;

void Ref::releaseLast() {
    if (m_referenceCount == 0) {
        logError("Ref::release on a dead object x%p", static_cast<void*>(this));
        return;
    }
    if (--m_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

}  // namespace engine
