// velvetfinch in a web page: the page's query options, then the frame loop in the browser.

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Shell/AppDelegate.h"
#include "desktop/host/SceneTable.h"
#include "web/host/QueryOptions.h"
#include "web/host/WebHost.h"

namespace {

// Where the page's data file puts the pack.
constexpr const char* kResources = "/resources";

EM_JS(char*, vf_page_query, (), { return allocateUTF8(location.search); });

}  // namespace

int main() {
    char* query = vf_page_query();
    const std::string search = query ? query : "";
    std::free(query);

    Options options;
    std::string error;
    if (!QueryOptions::parse(search, kResources, options, error)) {
        std::fprintf(stderr, "velvetfinch: %s\n", error.c_str());
        return 2;
    }
    if (!options.scene.empty() && !SceneTable::find(options.scene)) {
        std::fprintf(stderr, "velvetfinch: unknown scene '%s'\n", options.scene.c_str());
        return 2;
    }
    AppDelegate::setRandomSeedOverride(options.seed);
    // Both live for the whole page: the browser calls back into them after main returns.
    static AppDelegate app;
    static WebHost host(options, app);
    return host.start() ? 0 : 1;
}
