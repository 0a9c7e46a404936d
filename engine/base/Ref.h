#pragma once

namespace engine {

// Intrusive reference count. A new object starts at 1 and belongs to its creator;
// factories hand it to the autorelease pool so the frame's end drops that first reference.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    // Inline: the frame loop retains and releases around every node and action it steps.
    void retain() { ++m_referenceCount; }
    void release() {
        if (m_referenceCount > 1)
            --m_referenceCount;
        else
            releaseLast();
    }
    Ref* autorelease();
    unsigned int getReferenceCount() const { return m_referenceCount; }

protected:
    Ref() = default;

private:
    void releaseLast();  // count 1 (delete) or 0 (logged misuse)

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
