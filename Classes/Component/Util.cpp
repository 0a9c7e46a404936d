#include "Component/Util.h"

#include "Component/GridlarkHelper.h"

long Util::getCurrentTime() {
    return GridlarkHelper::milliSecondNow();
}
