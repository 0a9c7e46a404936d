/*
 * Builds the child pace and looks paces up by exact, case-sensitive name; an unknown name leaves
 * `out` as it was.
 */
#include "autoplay/Pace.h"

Pace Pace::child() {
    Pace pace;
    pace.reactionFrames = 36;  // 0.6 s
    pace.pressGapFrames = 30;  // two taps a second
    pace.strokeFrames = 24;    // 0.4 s
    return pace;
}

bool Pace::byName(const std::string& name, Pace& out) {
    if (name == "fast") {
        out = fast();
        return true;
    }
    if (name == "child") {
        out = child();
        return true;
    }
    return false;
}
