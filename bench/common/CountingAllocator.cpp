/*
 * Replaces the global operator new and delete so that heap allocations can be counted and, on
 * request, their call stacks kept. Each form of new passes through count, which raises a
 * program-wide and a per-thread counter and then fills the next free record of the calling
 * thread's buffer. The recording state is thread-local, so one thread's recording does not disturb
 * another's.
 */
#include "common/CountingAllocator.h"

#include <execinfo.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<uint64_t> g_allocations{0};
thread_local uint64_t t_allocations = 0;
thread_local vfbench::AllocationStack* t_stacks = nullptr;
thread_local size_t t_stackCapacity = 0;
thread_local size_t t_stackCount = 0;
thread_local uint32_t t_stackTag = 0;

void count() {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    ++t_allocations;
    if (!t_stacks || t_stackCount >= t_stackCapacity) return;
    vfbench::AllocationStack& stack = t_stacks[t_stackCount++];
    stack.tag = t_stackTag;
    stack.depth = backtrace(stack.frames, vfbench::AllocationStack::kDepth);
}

void* allocate(std::size_t size) {
    count();
    // Operator new must return a non-null pointer even for size 0, which malloc need not do, so at
    // least one byte is requested.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t align) {
    count();
    const auto alignment = static_cast<std::size_t>(align);
    // The size is rounded up to a multiple of the alignment for aligned_alloc: 20 bytes at
    // alignment 16 become (20 + 15) / 16 * 16 = 32. Size 0 stays 0 and is replaced by one full
    // alignment unit below.
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    if (void* p = std::aligned_alloc(alignment, rounded ? rounded : alignment)) return p;
    throw std::bad_alloc();
}

}  // namespace

uint64_t vfbench::allocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}

uint64_t vfbench::threadAllocationCount() {
    return t_allocations;
}

void vfbench::recordAllocationStacks(AllocationStack* records, size_t capacity) {
    t_stacks = nullptr;
    if (records) {
        // The first backtrace loads the unwinder, which allocates; that is no allocation to record.
        void* warm[1];
        backtrace(warm, 1);
    }
    t_stacks = records;
    t_stackCapacity = records ? capacity : 0;
    // Stopping with null clears the count too, so recordedAllocationStacks has to be read before
    // that.
    t_stackCount = 0;
}

void vfbench::setAllocationStackTag(uint32_t tag) {
    t_stackTag = tag;
}

size_t vfbench::recordedAllocationStacks() {
    return t_stackCount;
}

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return allocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return allocateAligned(size, align);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    count();
    // The nothrow forms report failure by returning null instead of throwing.
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    count();
    return std::malloc(size ? size : 1);
}
// Memory from malloc and from aligned_alloc is both released with free, so the delete forms need
// no size or alignment.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
