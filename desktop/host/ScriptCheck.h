#pragma once

#include <string>
#include <vector>

#include "autoplay/ScriptEvent.h"
#include "desktop/host/Options.h"

// What a script asks that the run cannot do, found before the run starts: a touch outside the part of
// the screen that is shown, or a screenshot of a frame too large to hold. The screen has the size
// --size gives, and each `resize` changes it from its time on; with --fullscreen, touches are not checked.
class ScriptCheck {
public:
    // "" when all is well, else "NAME:LINE: what is wrong" (or a message about a screenshot).
    static std::string findProblem(const std::vector<ScriptEvent>& events, const std::string& sourceName,
                                   const Options& options);
};
