#include "web/host/PackGate.h"

#include <emscripten.h>

#include "Shell/ScenePictures.h"
#include "engine/base/Log.h"
#include "engine/render/TexturePrefetcher.h"

namespace {

constexpr const char* kLoadingScene = "LoadingScene";

// The page sets it false while the rest of the pack is coming; a page without a second part has
// everything from the start.
// clang-format off
EM_JS(int, vf_page_pack_complete, (), { return Module.vfPackComplete === false ? 0 : 1; });
// clang-format on

}  // namespace

bool PackGate::complete() {
    if (!m_complete && vf_page_pack_complete()) m_complete = true;
    return m_complete;
}

bool PackGate::lets(const std::string& scene, double frameSeconds) {
    if (m_complete) return true;
    if (complete()) {
        engine::log("PackGate: the rest of the pack is in after %.2f s of the loading scene",
                    m_loadingSeconds);
        if (scene == kLoadingScene)
            engine::TexturePrefetcher::getInstance()->prefetch(
                ScenePictures::of(ScenePictures::successor(ChainScene::Loading)));
        return true;
    }
    if (scene != kLoadingScene) return true;
    if (m_loadingSeconds >= kHoldAfterSeconds) {
        if (!m_waiting) engine::log("PackGate: the loading scene waits for the rest of the pack");
        m_waiting = true;
        return false;
    }
    m_loadingSeconds += frameSeconds;
    return true;
}
