// velvetfinch: the game in an SDL2 window, or headless for tests and for looking at scenes.

#include <cstdio>
#include <string>
#include <vector>

#include "Shell/AppDelegate.h"
#include "desktop/host/HeadlessHost.h"
#include "desktop/host/Options.h"
#include "desktop/host/SceneTable.h"
#include "desktop/host/ScriptCheck.h"
#include "desktop/host/ScriptParser.h"
#include "desktop/host/WindowHost.h"

namespace {

// Usage problems exit with 2, before anything starts.
constexpr int kUsageError = 2;

// The parser's messages already name the script, so only the program's name goes in front.
bool readScript(const std::string& path, std::vector<ScriptEvent>& events) {
    std::string error;
    if (!ScriptParser::parseFile(path, events, error)) {
        std::fprintf(stderr, "velvetfinch: %s\n", error.c_str());
        return false;
    }
    return true;
}

}  // namespace

// Settles all that can be refused before the app object exists: options, scene name, script, and
// whether the run can do what the script asks. Each refusal prints its reason to stderr and
// returns 2; after that the exit status is the chosen host's.
int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!Options::parse(std::vector<std::string>(argv + 1, argv + argc), VF_DEFAULT_RESOURCE_DIR, options,
                        error)) {
        std::fprintf(stderr, "velvetfinch: %s\n", error.c_str());
        return kUsageError;
    }
    if (options.help) {
        std::fputs(Options::usage().c_str(), stdout);
        return 0;
    }
    if (!options.scene.empty() && !SceneTable::find(options.scene)) {
        std::fprintf(stderr, "velvetfinch: unknown scene '%s'; the scenes are:\n", options.scene.c_str());
        for (const std::string& name : SceneTable::names())
            std::fprintf(stderr, "  %s\n", name.c_str());
        return kUsageError;
    }
    std::vector<ScriptEvent> script;
    if (!options.script.empty() && !readScript(options.script, script)) return kUsageError;
    // Called without a script too, with an empty list, because the check also covers screenshots.
    const std::string problem = ScriptCheck::findProblem(script, options.script, options);
    if (!problem.empty()) {
        std::fprintf(stderr, "velvetfinch: %s\n", problem.c_str());
        return kUsageError;
    }

    // The launch seeds the random numbers with the clock's time unless told otherwise.
    AppDelegate::setRandomSeedOverride(options.seed);
    AppDelegate app;
    if (options.headless) return HeadlessHost(options, std::move(script)).run(app);
    // WindowHost keeps a reference to the options, which live until main returns. The script is
    // moved, as nothing here needs it afterwards.
    return WindowHost(options, std::move(script)).run(app);
}
