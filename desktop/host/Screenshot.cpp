/*
 * Reads the current frame back from an offscreen context and writes it to an image file, logging
 * the outcome either way.
 */
#include "desktop/host/Screenshot.h"

#include "engine/base/Log.h"
#include "engine/io/Image.h"
#include "engine/render/gles2/EglOffscreenContext.h"

bool Screenshot::save(engine::EglOffscreenContext& context, const std::string& path) {
    engine::Image frame;
    // A failed read returns before the path is touched, so an existing file there stays as it was.
    if (!context.readFrame(frame)) {
        engine::logError("Screenshot: cannot read the frame for %s", path.c_str());
        return false;
    }
    // The screen is cleared opaque each frame, so its alpha carries nothing.
    if (!frame.saveToFile(path, true)) {
        engine::logError("Screenshot: cannot write %s", path.c_str());
        return false;
    }
    engine::log("Screenshot: wrote %s", path.c_str());
    return true;
}
