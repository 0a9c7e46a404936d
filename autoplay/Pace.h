#pragma once

#include <string>

// How fast the robot's finger may go. The fast pace has no limits (for long runs and replays); the child
// pace reacts, taps and drags no quicker than a young child. Counted in frames of 1/60 s.
struct Pace {
    // A target is touched no sooner than this after it first showed on the screen.
    int reactionFrames = 0;
    // Two presses (touch downs) are at least this far apart.
    int pressGapFrames = 0;
    // A stroke lasts at least this long from down to up.
    int strokeFrames = 0;

    static Pace fast() { return Pace(); }
    static Pace child();
    // "fast" or "child"; false for any other name.
    static bool byName(const std::string& name, Pace& out);
    bool isLimited() const { return reactionFrames > 0 || pressGapFrames > 0 || strokeFrames > 0; }
};
