/*
 * Names photos by the low 32 bits of the millisecond clock, so names come round again after about
 * 49.7 days.
 */
#include "Component/Util.h"

#include <cstdint>

#include "Component/GridlarkHelper.h"

unsigned long Util::getCurrentTime() {
    return static_cast<uint32_t>(GridlarkHelper::milliSecondNow());
}

std::string Util::getPhotoFileName() {
    return std::to_string(getCurrentTime()) + ".jpg";
}
