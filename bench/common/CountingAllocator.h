#pragma once

#include <cstddef>
#include <cstdint>

namespace vfbench {

// Heap allocations made through operator new since the program started (all threads). Counted by the
// replacement operators in CountingAllocator.cpp, linked into every engine bench program.
uint64_t allocationCount();
// The same, made by the calling thread only.
uint64_t threadAllocationCount();

// The call stack of one allocation, innermost return address first.
struct AllocationStack {
    static constexpr int kDepth = 24;
    uint32_t tag = 0;
    int depth = 0;
    void* frames[kDepth] = {};
};

// While `records` is set, the calling thread's allocations are recorded there, tagged with the tag last
// set, until `capacity` are recorded (the rest are only counted). The buffer is the caller's, so
// recording allocates nothing. Null stops recording.
void recordAllocationStacks(AllocationStack* records, size_t capacity);
void setAllocationStackTag(uint32_t tag);
// Stacks recorded since recording started.
size_t recordedAllocationStacks();

}  // namespace vfbench
