#pragma once

#include <cstdint>

namespace vfbench {

// Heap allocations made through operator new since the program started (all threads). Counted by the
// replacement operators in CountingAllocator.cpp, linked into every engine bench program.
uint64_t allocationCount();

}  // namespace vfbench
