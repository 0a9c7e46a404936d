/*
 * Default for targets without a window: logs the requested size and changes nothing.
 */
#include "autoplay/ScriptTarget.h"

#include "engine/base/Log.h"

void ScriptTarget::resize(int width, int height) {
    engine::logWarning("ScriptTarget: this host has no screen to make %dx%d; ignored", width, height);
}
