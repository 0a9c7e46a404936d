#pragma once

#include "engine/base/Geometry.h"

// One line of an input script: at `seconds` from the start, a touch (in design units), a key, a
// change of foreground, a new window or surface size, or one of the host's ad callbacks.
struct ScriptEvent {
    enum class Kind {
        Down,
        Move,
        Up,
        Cancel,
        Tap,   // down, then up 0.05 s later
        Drag,  // down at `from`, a move every frame, up at `to` after `duration`
        Back,
        Background,
        Foreground,
        AdLoaded,
        AdFailed,
        AdShown,
        AdDismissed,
        Resize,
    };

    double seconds = 0.0;
    Kind kind = Kind::Back;
    int id = 0;
    engine::Vec2 from;
    engine::Vec2 to;
    double duration = 0.0;
    int errorCode = 0;
    int adType = 0;
    int width = 0;
    int height = 0;
    // The script line it came from (1 and up), 0 when made by the program.
    int line = 0;
};
