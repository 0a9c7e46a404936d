#pragma once

#include <cstdint>
#include <string>

namespace vfbench {

// CPU time of the calling thread only, so GL driver threads (llvmpipe rasterisers) are not counted.
int64_t threadCpuNs();
int64_t wallNs();
// Peak resident set of the whole process so far, in MiB.
double peakRssMb();
// What the figures depend on: the machine's core count and llvmpipe's thread count ("unset" if so).
int cpuCount();
std::string lpNumThreads();
// The machine's one-minute load average when the run started: other work on it makes timings noisy.
double loadAverage();

// Main-thread CPU and wall time over a run of frames.
struct FrameTimes {
    double cpuMsPerFrame = 0.0;
    double wallMsPerFrame = 0.0;
};

// Times `frames` calls of `frame` after `warmup` untimed ones.
template <class Frame>
FrameTimes timeFrames(int warmup, int frames, Frame&& frame) {
    for (int i = 0; i < warmup; ++i)
        frame();
    const int64_t cpu0 = threadCpuNs();
    const int64_t wall0 = wallNs();
    for (int i = 0; i < frames; ++i)
        frame();
    const double n = frames > 0 ? frames : 1;
    return {static_cast<double>(threadCpuNs() - cpu0) / 1e6 / n,
            static_cast<double>(wallNs() - wall0) / 1e6 / n};
}

}  // namespace vfbench
