#pragma once

#include <string>
#include <vector>

#include "desktop/host/Options.h"

// The page's query string (`?seed=1&autoplay=1`) as the program options a browser can use: seed,
// autoplay, monkey, stuck-seconds, scene, mute, demo-ads. Each `key=value` reads as `--key value`
// and an empty or `1` value of a switch as `--key`, so values are checked as on the command line.
// Links carry keys of their own (`utm_source`, `fbclid`, ...): any other key is left out.
class QueryOptions {
public:
    // False with a one-line message for a bad value of a known key; `query` may start with '?'.
    // The keys left out are added to `ignored` (as shown()).
    static bool parse(const std::string& query, const std::string& resources, Options& out,
                      std::string& error, std::vector<std::string>& ignored);
    // %XX and '+' decoded; a broken escape is kept as it stands.
    static std::string decode(const std::string& text);
    // A decoded text fit for a message: control bytes and '%' written back as %XX, so a name with
    // a NUL in it is shown whole.
    static std::string shown(const std::string& text);
};
