/*
 * Measures what drawing costs per frame and condenses lists of samples into percentile, maximum
 * and mean, each of which is 0 for an empty list.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/CountingAllocator.h"
#include "common/Measure.h"
#include "engine/core/Director.h"

namespace vfbench {

// Main-thread CPU and heap allocations of the director's draw (visit, sorting, batching, submission).
class DrawTimer : public engine::FrameObserver {
public:
    void drawWillBegin() override {
        m_allocationsBegin = allocationCount();
        m_begin = threadCpuNs();
    }
    void drawDidEnd() override {
        m_ns += threadCpuNs() - m_begin;
        // The time is the calling thread's own, but this count covers all threads, so allocations
        // made elsewhere during a draw are included.
        m_allocations += allocationCount() - m_allocationsBegin;
    }
    // The draw time since the last call, and its allocations.
    int64_t take(uint64_t& allocations) {
        const int64_t ns = m_ns;
        allocations = m_allocations;
        m_ns = 0;
        m_allocations = 0;
        return ns;
    }

private:
    int64_t m_begin = 0;
    int64_t m_ns = 0;
    uint64_t m_allocationsBegin = 0;
    uint64_t m_allocations = 0;
};

// Nearest-rank percentile (0..100) of `values`; 0 when empty.
template <class T>
double percentile(std::vector<T> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    // Adding 0.999999 before the cut rounds up: the 50th percentile of 5 values gives 2.5 +
    // 0.999999, so rank 3, the middle one. For p = 0 the rank would be 0, which the clamp raises
    // to 1.
    size_t rank = static_cast<size_t>(p / 100.0 * static_cast<double>(values.size()) + 0.999999);
    rank = std::clamp<size_t>(rank, 1, values.size());
    return static_cast<double>(values[rank - 1]);
}

template <class T>
double maximum(const std::vector<T>& values) {
    return values.empty() ? 0.0 : static_cast<double>(*std::max_element(values.begin(), values.end()));
}

template <class T>
double mean(const std::vector<T>& values) {
    if (values.empty()) return 0.0;
    double sum = 0.0;
    for (T v : values)
        sum += static_cast<double>(v);
    return sum / static_cast<double>(values.size());
}

}  // namespace vfbench
