#pragma once

namespace engine {

// Intrusive reference count. A new object starts at 1 and belongs to its creator;
// factories hand it to the autorelease pool so the frame's end drops that first reference.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned int getReferenceCount() const { return m_referenceCount; }

protected:
    Ref() = default;

private:
    unsigned int m_referenceCount = 1;
};

// Releases the object if it is not null.
inline void safeRelease(Ref* ref) {
    if (ref) ref->release();
}

// Retains the new value before releasing the old one, so assigning an object to itself is safe.
template <class T>
void assignRetained(T*& slot, T* value) {
    if (value) value->retain();
    if (slot) slot->release();
    slot = value;
}

}  // namespace engine
