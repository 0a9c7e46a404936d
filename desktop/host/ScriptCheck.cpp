#include "desktop/host/ScriptCheck.h"

#include <cstdio>

#include "Component/VornVisibleRect.h"
#include "engine/io/DecodedImage.h"

namespace {

using Kind = ScriptEvent::Kind;

const engine::Size kDesignSize(1024.f, 768.f);

// The part of the screen's design area the game shows at `width` x `height`, by the game's own rule.
engine::Rect visibleAt(int width, int height) {
    namespaceVorn::VornVisibleRect::setupVisibleRect(
        engine::Size(static_cast<float>(width), static_cast<float>(height)), kDesignSize);
    return namespaceVorn::VornVisibleRect::getVisibleRect();
}

bool inside(const engine::Rect& area, const engine::Vec2& p) {
    return p.x >= area.getMinX() && p.x <= area.getMaxX() && p.y >= area.getMinY() && p.y <= area.getMaxY();
}

std::string offScreen(const engine::Vec2& p, const engine::Rect& area, int width, int height) {
    char text[192];
    std::snprintf(text, sizeof text,
                  "the touch at (%g, %g) lies outside the visible screen (x %g to %g, y %g to %g at %dx%d)",
                  static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(area.getMinX()),
                  static_cast<double>(area.getMaxX()), static_cast<double>(area.getMinY()),
                  static_cast<double>(area.getMaxY()), width, height);
    return text;
}

std::string tooLarge(const Options::TimedFile& shot, int width, int height, const char* problem) {
    return "the screenshot " + shot.path + " would capture a " + std::to_string(width) + "x" +
           std::to_string(height) + " frame: " + problem;
}

// The first touch outside what the screen shows at its time, as "NAME:LINE: ..."; "" when there is none.
std::string touchProblem(const std::vector<ScriptEvent>& events, const std::string& sourceName, int width,
                         int height) {
    engine::Rect visible = visibleAt(width, height);
    for (const ScriptEvent& event : events) {
        if (event.kind == Kind::Resize) {
            width = event.width;
            height = event.height;
            visible = visibleAt(width, height);
            continue;
        }
        std::vector<engine::Vec2> points;
        switch (event.kind) {
            case Kind::Down:
            case Kind::Move:
            case Kind::Up:
            case Kind::Tap:
                points = {event.to};
                break;
            case Kind::Drag:
                points = {event.from, event.to};
                break;
            default:
                break;
        }
        for (const engine::Vec2& point : points) {
            if (!inside(visible, point))
                return sourceName + ":" + std::to_string(event.line) + ": " +
                       offScreen(point, visible, width, height);
        }
    }
    return "";
}

}  // namespace

std::string ScriptCheck::findProblem(const std::vector<ScriptEvent>& events, const std::string& sourceName,
                                     const Options& options) {
    // A full screen's size is known only once the window is open.
    if (!options.fullscreen) {
        const std::string problem = touchProblem(events, sourceName, options.width, options.height);
        // Left as the launch finds it anyway: laid out for the size the run starts at.
        visibleAt(options.width, options.height);
        if (!problem.empty()) return problem;
    }
    for (const Options::TimedFile& shot : options.screenshots) {
        // The frame a capture at T shows has the size of the last resize at or before T (the options
        // have checked --size itself).
        const ScriptEvent* resize = nullptr;
        for (const ScriptEvent& event : events)
            if (event.kind == Kind::Resize && event.seconds <= shot.seconds) resize = &event;
        if (!resize) continue;
        if (const char* size = engine::detail::imageSizeProblem(static_cast<uint64_t>(resize->width),
                                                                static_cast<uint64_t>(resize->height)))
            return sourceName + ":" + std::to_string(resize->line) + ": " +
                   tooLarge(shot, resize->width, resize->height, size);
    }
    return "";
}
