/*
 * Rounds each request up to a size class and serves it from that class's free list, or carves the
 * next block of the class's slab when the list is empty. Deallocate works out the class again from
 * the caller's size, so a different size could put the block on the wrong list. The list link is
 * stored in the freed block itself.
 */
#include "engine/base/SlabPool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define VF_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VF_POOL_ASAN 1
#endif
#endif

#ifdef VF_POOL_ASAN
#include <sanitizer/asan_interface.h>
// A freed block stays poisoned while it waits on its free list, so a use after free is still caught.
#define VF_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define VF_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define VF_POISON(p, n) ((void)(p), (void)(n))
#define VF_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {
namespace {

constexpr size_t kSlabBytes = 64 * 1024;

}  // namespace

SlabPool& SlabPool::nodes() {
    // Never destroyed: nodes held by other singletons may die after static destruction began.
    static SlabPool* pool = new SlabPool();
    return *pool;
}

void* SlabPool::allocate(size_t size) {
    if (size == 0 || size > kMaxBlock) return ::operator new(size);
    // 17 bytes give (17 + 15) / 16 - 1 = class 1, a 32-byte block.
    const size_t sizeClass = classOf(size);
    ++m_live;
    FreeBlock* block = m_free[sizeClass];
    if (!block) return carve(sizeClass);
    // The link lies inside the poisoned block, so this must come before reading it.
    VF_UNPOISON(block, (sizeClass + 1) * kGranule);
    m_free[sizeClass] = block->next;
    return block;
}

void SlabPool::deallocate(void* block, size_t size) {
    if (!block) return;
    if (size == 0 || size > kMaxBlock) {
        ::operator delete(block);
        return;
    }
    const size_t sizeClass = classOf(size);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = m_free[sizeClass];
    m_free[sizeClass] = freed;
    --m_live;
    VF_POISON(block, (sizeClass + 1) * kGranule);
}

void* SlabPool::carve(size_t sizeClass) {
    const size_t blockBytes = (sizeClass + 1) * kGranule;
    Carving& carving = m_carving[sizeClass];
    // Both pointers start null, so a class's first carve finds 0 bytes left and takes a slab.
    if (static_cast<size_t>(carving.end - carving.next) < blockBytes) {
        auto* slab = static_cast<std::byte*>(::operator new(kSlabBytes));
        m_slabs.push_back(slab);
        carving.next = slab;
        // Whole blocks only: at 48 bytes, 65536 / 48 = 1365 blocks, ending at 65520.
        carving.end = slab + kSlabBytes / blockBytes * blockBytes;
    }
    void* block = carving.next;
    carving.next += blockBytes;
    return block;
}

}  // namespace engine
