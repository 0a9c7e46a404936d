#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/Pace.h"
#include "autoplay/RunDriver.h"
#include "desktop/host/RunLimits.h"

// What the velvetfinch program was asked to do, parsed from its command line. Every option is
// described by usage().
struct Options {
    // A capture (screenshot or dump) due at a time of the run.
    struct TimedFile {
        double seconds = 0.0;
        std::string path;
    };

    int width = 1024;
    int height = 768;
    bool fullscreen = false;
    std::string resources;
    std::optional<long> seed;
    bool mute = false;
    bool demoAds = false;
    bool headless = false;
    bool noRender = false;
    // Headless: the length of the run. Windowed: quit after this much game time when given. At most
    // RunLimits::kLatestSeconds, as is every other time.
    std::optional<double> seconds;
    std::string script;
    std::vector<TimedFile> screenshots;
    std::vector<TimedFile> dumps;
    std::string scene;
    // Plays the chain itself, through the input, to the dress-up finish page and its photo.
    bool autoplay = false;
    // How fast the autoplayer's finger goes.
    Pace pace;
    // Random play with this seed, helped along the chain now and then.
    std::optional<long> monkeySeed;
    // Autoplay and monkey runs fail when the running scene stays the same this long.
    double stuckSeconds = kDefaultStuckSeconds;
    // The frame's unsafe edges in pixels (left, top, right, bottom), reported once the game has launched.
    std::optional<std::array<int, 4>> safeArea;
    // Headless: times at which the GL context is lost and made again.
    std::vector<double> contextLosses;
    bool help = false;

    // The headless run's length when --seconds is not given; autoplay and monkey runs go on until
    // they finish or get stuck instead.
    static constexpr double kDefaultHeadlessSeconds = 10.0;
    static constexpr double kDefaultStuckSeconds = 180.0;

    // False with a one-line message in `error` for an unknown option, a missing or bad value, or
    // options that do not go together. `defaultResources` is the folder used without --resources.
    static bool parse(const std::vector<std::string>& args, const std::string& defaultResources, Options& out,
                      std::string& error);
    static std::string usage();

    // What the autoplayer or the monkey is to do, photos going to the player's pictures folder.
    RunDriver::Settings runSettings() const;

    double headlessSeconds() const {
        if (seconds) return *seconds;
        return autoplay || monkeySeed ? RunLimits::kLatestSeconds : kDefaultHeadlessSeconds;
    }
};
