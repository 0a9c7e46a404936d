#pragma once

// Small helpers without a better home.
class Util {
public:
    // Milliseconds of the wall clock wrapped to 32 bits, as the photo file names have always used
    // them; the value is widened to long so "%ld" prints it.
    static long getCurrentTime();
};
