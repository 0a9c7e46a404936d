#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "desktop/host/RunLimits.h"
#include "desktop/host/ScriptParser.h"
#include "fuzz/FuzzSupport.h"

namespace vf::fuzz {

// Parses the text as an input script; true when it is one. Checks what the parser promises: on
// success events in time order at times from 0 to the latest a run may name, drags no longer than
// the longest; on failure no events and a message.
inline bool parseScript(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<ScriptEvent> events;
    std::string error;
    const bool parsed = ScriptParser::parse(text, "fuzz", events, error);
    if (!parsed) {
        if (!events.empty() || error.rfind("fuzz:", 0) != 0)
            broken("a refused script left events or no message");
        return false;
    }
    for (const ScriptEvent& event : events) {
        if (!std::isfinite(event.seconds) || event.seconds < 0.0 ||
            event.seconds > RunLimits::kLatestSeconds || event.id < 0)
            broken("an event with a bad time or touch id");
        if (event.kind == ScriptEvent::Kind::Drag &&
            !(event.duration > 0.0 && event.duration <= RunLimits::kLongestDragSeconds))
            broken("a drag without a duration in range");
    }
    if (!std::is_sorted(events.begin(), events.end(),
                        [](const ScriptEvent& a, const ScriptEvent& b) { return a.seconds < b.seconds; }))
        broken("events out of time order");
    return true;
}

}  // namespace vf::fuzz
