#pragma once

// Replaces the global operator new to count every allocation made in the program. Include it in
// exactly one source file of a binary of its own: the replacement applies to the whole program.

#include <atomic>
#include <cstdlib>
#include <new>

namespace vftest {
inline std::atomic<long> g_allocations{0};

inline long allocationCount() {
    return g_allocations.load();
}
}  // namespace vftest

// Kept out of line: inlined into one caller, GCC pairs malloc with operator delete and warns of a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
    ++vftest::g_allocations;
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    return operator new(size);
}
[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}
[[gnu::noinline]] void operator delete[](void* memory) noexcept {
    std::free(memory);
}
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
[[gnu::noinline]] void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
