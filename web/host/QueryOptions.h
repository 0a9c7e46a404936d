#pragma once

#include <string>

#include "desktop/host/Options.h"

// The page's query string (`?seed=1&autoplay=1`) as the program options a browser can use: seed,
// autoplay, monkey, stuck-seconds, scene, mute. Each `key=value` reads as `--key value` and an
// empty or `1` value of a switch as `--key`, so values are checked as on the command line.
class QueryOptions {
public:
    // False with a one-line message for an unknown key or a bad value; `query` may start with '?'.
    static bool parse(const std::string& query, const std::string& resources, Options& out,
                      std::string& error);
    // %XX and '+' decoded; a broken escape is kept as it stands.
    static std::string decode(const std::string& text);
};
