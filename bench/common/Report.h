#pragma once

#include <cstdio>

#include "common/Measure.h"

namespace vfbench {

// One result line of "key=value" fields, which scripts/bench collects; starts with the program name
// and ends with the machine's core count and llvmpipe thread setting.
class Report {
public:
    explicit Report(const char* program) { std::printf("program=%s", program); }
    ~Report() { std::printf(" nproc=%d lp_num_threads=%s\n", cpuCount(), lpNumThreads().c_str()); }
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    Report& add(const char* key, double value) {
        std::printf(" %s=%.6g", key, value);
        return *this;
    }
    Report& add(const char* key, const char* value) {
        std::printf(" %s=%s", key, value);
        return *this;
    }
    Report& times(const FrameTimes& t) {
        return add("cpu_ms", t.cpuMsPerFrame).add("wall_ms", t.wallMsPerFrame);
    }
};

}  // namespace vfbench
