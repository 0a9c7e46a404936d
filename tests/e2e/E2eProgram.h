#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "TempFolder.h"

namespace vftest {

inline std::string readText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// How a run of the velvetfinch program ended.
struct E2eOutcome {
    // The exit status, or -1 when a signal ended it.
    int status = -1;
    std::string out;
    std::string err;

    // A sanitizer report or a crash; empty when there was none.
    std::string fault() const {
        for (const char* mark : {"AddressSanitizer", "LeakSanitizer", "runtime error:", "Segmentation fault"})
            if (err.find(mark) != std::string::npos) return err.substr(err.find(mark), 2000);
        return status < 0 ? "ended by a signal" : "";
    }
    size_t count(const std::string& text) const {
        size_t n = 0;
        for (size_t at = err.find(text); at != std::string::npos; at = err.find(text, at + 1))
            ++n;
        return n;
    }
    // The photo an autoplay run's last line names; "" when the run did not reach the finish page.
    std::string autoplayPhoto() const {
        const std::string line = "autoplay: reached DressUpLayer finish page, photo ";
        const size_t at = out.find(line);
        if (at == std::string::npos) return "";
        const size_t start = at + line.size();
        return out.substr(start, out.find(" (", start) - start);
    }
    // The chain's scenes the watchdog did not see start exactly once (a game lost and played again, or
    // one never reached), each followed by a space; "" when every one came once.
    std::string scenesNotPlayedOnce() const {
        std::string wrong;
        for (const char* scene :
             {"SleepLayer", "TrackLayer", "ShootLayer", "ClimbLayer", "RaceLayer", "DressUpLayer"})
            if (count(std::string("watchdog: ") + scene + " at") != 1) wrong += std::string(scene) + " ";
        return wrong;
    }
};

// Runs the program in `folder` with its own home and data folders there (home/, data/). `prefix`
// goes before it (xvfb-run); a cross build's program runs through its emulator (VF_LAUNCHER). The
// sanitizer's tracking of dynamic TLS is off: with Mesa loaded it can make the leak check itself
// crash at exit; leaks are still checked.
inline E2eOutcome runVelvetfinch(const TempFolder& folder, const std::string& args,
                                 const std::string& env = "", const std::string& prefix = "") {
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asanOptions = std::string(asan ? asan : "detect_leaks=1") + ":intercept_tls_get_addr=0";
    const std::string command = "cd '" + folder.path() + "' && HOME='" + folder.path() +
                                "/home' XDG_DATA_HOME='" + folder.path() + "/data' XDG_CONFIG_HOME='" +
                                folder.path() + "/config' SDL_AUDIODRIVER=dummy ASAN_OPTIONS='" +
                                asanOptions + "' " + env + " " + prefix + " " + VF_LAUNCHER + " '" +
                                VF_VELVETFINCH + "' " + args + " >out.txt 2>err.txt";
    const int raw = std::system(command.c_str());
    E2eOutcome outcome;
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    outcome.out = readText(folder / "out.txt");
    outcome.err = readText(folder / "err.txt");
    return outcome;
}

}  // namespace vftest
