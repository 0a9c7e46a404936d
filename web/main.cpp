// velvetfinch in a web page: the page's query options, then the frame loop in the browser.

#include <emscripten.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Shell/AppDelegate.h"
#include "desktop/host/SceneTable.h"
#include "engine/base/Log.h"
#include "web/host/QueryOptions.h"
#include "web/host/WebHost.h"

namespace {

// Where the page's data file puts the pack.
constexpr const char* kResources = "/resources";

// clang-format off
EM_JS(char*, vf_page_query, (), { return allocateUTF8(location.search); });

// A link the game cannot start from says why on the page, in place of the loading bar.
EM_JS(void, vf_page_problem, (const char* text), {
    var message = UTF8ToString(text);
    Module.vfProblem = message;
    if (Module.vfOnProblem) Module.vfOnProblem(message);
});
// clang-format on

int refuse(const std::string& message) {
    engine::logError("velvetfinch: %s", message.c_str());
    vf_page_problem(message.c_str());
    return 2;
}

}  // namespace

int main() {
    char* query = vf_page_query();
    const std::string search = query ? query : "";
    std::free(query);

    Options options;
    std::string error;
    std::vector<std::string> ignored;
    if (!QueryOptions::parse(search, kResources, options, error, ignored)) return refuse(error);
    if (!ignored.empty()) {
        std::string keys;
        for (const std::string& key : ignored)
            keys += (keys.empty() ? "'" : ", '") + key + "'";
        engine::log("velvetfinch: left out the link's options that are not the game's: %s", keys.c_str());
    }
    if (!options.scene.empty() && !SceneTable::find(options.scene))
        return refuse("unknown scene '" + QueryOptions::shown(options.scene) + "'");
    AppDelegate::setRandomSeedOverride(options.seed);
    // Both live for the whole page: the browser calls back into them after main returns.
    static AppDelegate app;
    static WebHost host(options, app);
    if (!host.start()) return refuse("this browser cannot show the game: it gives no WebGL");
    return 0;
}
