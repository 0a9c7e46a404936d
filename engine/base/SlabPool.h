#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace engine {

// Storage for scene-graph objects: blocks are carved out of large slabs by size class and freed blocks
// go back to a free list of their class, so making and dropping nodes in a steady frame reaches the
// heap only when a class runs out. Slabs are kept for the program's life. Main thread only, like the
// scene graph itself. Blocks larger than the biggest class come from the heap.
class SlabPool {
public:
    static constexpr size_t kGranule = 16;
    static constexpr size_t kMaxBlock = 1024;
    static constexpr size_t kClasses = kMaxBlock / kGranule;

    static SlabPool& nodes();

    void* allocate(size_t size);
    // `size` is what allocate was asked for.
    void deallocate(void* block, size_t size);

    // Blocks handed out and not yet returned, of the pooled sizes.
    size_t liveBlocks() const { return m_live; }

private:
    SlabPool() = default;
    static size_t classOf(size_t size) { return (size + kGranule - 1) / kGranule - 1; }
    void* carve(size_t sizeClass);

    struct FreeBlock {
        FreeBlock* next;
    };
    // Each class carves fresh blocks from its current slab, so untouched blocks cost no memory.
    struct Carving {
        std::byte* next = nullptr;
        std::byte* end = nullptr;
    };
    std::array<FreeBlock*, kClasses> m_free{};
    std::array<Carving, kClasses> m_carving{};
    // Held so that leak checkers see the slabs as reachable.
    std::vector<void*> m_slabs;
    size_t m_live = 0;
};

}  // namespace engine
