#pragma once

#include <string>
#include <vector>

#include "autoplay/ScriptEvent.h"

// Reads an input script: one event per line, "TIME COMMAND ARGS", `#` starts a comment, blank
// lines are skipped. The commands and their arguments are listed in the README.
class ScriptParser {
public:
    // The events in time order (lines with equal times keep their order). False at the first bad
    // line, with "NAME:LINE: what is wrong" in `error`; `out` is then empty.
    static bool parse(const std::string& text, const std::string& sourceName, std::vector<ScriptEvent>& out,
                      std::string& error);
    // Reads and parses the script file at `path`. False with a message for a path that is missing,
    // not a regular file or larger than RunLimits::kLargestScriptBytes, or for a bad line.
    static bool parseFile(const std::string& path, std::vector<ScriptEvent>& out, std::string& error);
};
