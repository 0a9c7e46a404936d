// The window of a build without SDL2 (a cross build for a phone's CPU): only --headless plays.
#include <cstdio>

#include "desktop/host/WindowHost.h"

int WindowHost::run(engine::Application&) {
    std::fprintf(stderr, "velvetfinch: this build has no window (made without SDL2); use --headless\n");
    return 1;
}
