#pragma once

#include <cstdlib>
#include <cstring>
#include <string>

namespace vfbench {

// "--name value" options shared by the frame-loop programs; anything unknown is ignored.
struct Args {
    int n = 1000;
    int size = 16;  // sprite edge in pixels; 1 leaves almost no fill, so fill can be subtracted
    int warmup = 60;
    int frames = 600;
    std::string mode = "move-rotate";  // or "sequence": each node runs a longer action chain
    std::string renderer = "null";     // or "gles2"

    static Args parse(int argc, char** argv) {
        Args args;
        for (int i = 1; i + 1 < argc; i += 2) {
            const char* key = argv[i];
            const char* value = argv[i + 1];
            if (!std::strcmp(key, "--n"))
                args.n = std::atoi(value);
            else if (!std::strcmp(key, "--size"))
                args.size = std::atoi(value);
            else if (!std::strcmp(key, "--warmup"))
                args.warmup = std::atoi(value);
            else if (!std::strcmp(key, "--frames"))
                args.frames = std::atoi(value);
            else if (!std::strcmp(key, "--mode"))
                args.mode = value;
            else if (!std::strcmp(key, "--renderer"))
                args.renderer = value;
        }
        return args;
    }
};

}  // namespace vfbench
