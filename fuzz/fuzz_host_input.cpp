/*
 * Connects libFuzzer's two entry points to driveHostInput, with logging silenced once before the
 * first input.
 */
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzHostInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vf::fuzz::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)vf::fuzz::driveHostInput(data, size);
    return 0;
}
