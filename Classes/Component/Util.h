#pragma once

#include <string>

// Small helpers without a better home.
class Util {
public:
    // Milliseconds of the wall clock wrapped to 32 bits, as the photo file names have always used
    // them, read as unsigned: a name never starts with a minus.
    static unsigned long getCurrentTime();
    // "<getCurrentTime()>.jpg", the name of a photo taken now.
    static std::string getPhotoFileName();
};
