/*
 * Reads clocks, memory use and machine facts straight from POSIX and Linux calls. Both clocks come
 * back as whole nanoseconds, so callers subtract two readings to get a span.
 */
#include "common/Measure.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

namespace vfbench {

int64_t threadCpuNs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

int64_t wallNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

double peakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
}

int cpuCount() {
    return static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
}

std::string lpNumThreads() {
    const char* value = std::getenv("LP_NUM_THREADS");
    return value && *value ? value : "unset";
}

double loadAverage() {
    double load[1] = {0.0};
    // getloadavg returns how many samples it filled, so anything but 1 gives -1, a value no real
    // load can have.
    return getloadavg(load, 1) == 1 ? load[0] : -1.0;
}

}  // namespace vfbench
