#pragma once

#include <cstddef>
#include <vector>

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
    std::vector<Ref*> m_objects;
    std::vector<Ref*> m_draining;
};

}  // namespace engine
