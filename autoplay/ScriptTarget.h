#pragma once

#include "engine/base/Geometry.h"
#include "engine/core/Director.h"

// Where a replayed script's events go: the host's input and its ad callbacks.
class ScriptTarget {
public:
    virtual ~ScriptTarget() = default;
    // A location in design units, as a touch has it inside the game.
    virtual void touch(engine::TouchPhase phase, int id, const engine::Vec2& location) = 0;
    virtual void back() = 0;
    virtual void background() = 0;
    virtual void foreground() = 0;
    virtual void adLoaded(int adType) = 0;
    virtual void adFailed(int errorCode, int adType) = 0;
    virtual void adShown(int adType) = 0;
    virtual void adDismissed(int adType) = 0;
    // The window or surface becomes `width` x `height` pixels; a target without one logs and ignores it.
    virtual void resize(int width, int height);
};
