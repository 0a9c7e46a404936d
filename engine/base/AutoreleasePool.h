#pragma once

#include <cstddef>
#include <deque>

namespace engine {

class Ref;

// Objects handed over here lose one reference when the pool is drained at the end of a frame.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    void addObject(Ref* object);
    // Releases every object added so far; objects autoreleased during the drain wait for the next one.
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return m_objects.size(); }

private:
    AutoreleasePool();
    // Deques: building a big scene hands over hundreds of thousands of objects in one frame, and a
    // vector's regrowth would briefly hold that list twice and keep the largest size for good.
    std::deque<Ref*> m_objects;
    std::deque<Ref*> m_draining;
};

}  // namespace engine
