/*
 * Answers the page's questions about the running game through C functions that JavaScript calls by
 * name. Counts and places are worked out afresh from the running scene on each call. Only the
 * watched classes keep state, in the single PageProbe: vf_probe_watch adds a class, afterFrame
 * adds to its frame count, and vf_probe_watched reads it. A place is two numbers, so it goes back
 * through Module.vfPlace instead of the return value.
 */
#include "web/host/PageProbe.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include "autoplay/SceneReader.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/nodes/Scene.h"

namespace {

// May be null while no scene runs, so both callers test it before searching.
engine::Scene* running() {
    return engine::Director::getInstance()->getRunningScene();
}

int countOf(const char* className) {
    engine::Scene* scene = running();
    if (!scene || !className) return 0;
    const std::string name = className;
    return static_cast<int>(SceneReader::findAll(scene, [&name](const engine::Node* node) {
                                return name == node->getClassName();
                            }).size());
}

// clang-format off
EM_JS(void, vf_page_place, (bool found, double x, double y), {
    Module.vfPlace = found ? [x, y] : null;
});
// clang-format on

}  // namespace

PageProbe& PageProbe::instance() {
    static PageProbe probe;
    return probe;
}

// Adds at most one per class and frame, however many nodes of it there are: three nodes on two
// frames count 2. Each watched class costs a search of the scene on every frame.
void PageProbe::afterFrame() {
    for (auto& [name, frames] : m_watched)
        if (countOf(name.c_str()) > 0) ++frames;
}

// Uses find, so that asking about a class does not start watching it; one that was never watched
// gives 0.
int PageProbe::watched(const std::string& className) const {
    const auto found = m_watched.find(className);
    return found == m_watched.end() ? 0 : found->second;
}

extern "C" {

// KEEPALIVE keeps the function in the WebAssembly although no C++ code calls it, and C linkage
// keeps its name plain for the page.
EMSCRIPTEN_KEEPALIVE int vf_probe_count(const char* className) {
    return countOf(className);
}

// Leaves the centre, in page (CSS) pixels, of the shown node of that class and tag under the first
// node of class `within` in Module.vfPlace, or null there when there is none; answers whether there is
// one.
EMSCRIPTEN_KEEPALIVE int vf_probe_place(const char* within, const char* className, int tag) {
    engine::Scene* scene = running();
    // Each step passes null on, so a missing scene, name, root or node all end in the one "not
    // found" answer below.
    engine::Node* root = scene && within ? SceneReader::findClass(scene, within) : nullptr;
    engine::Node* node = root && className ? SceneReader::findShown(root, className, tag) : nullptr;
    if (!node) {
        vf_page_place(false, 0.0, 0.0);
        return 0;
    }
    engine::Director* director = engine::Director::getInstance();
    const engine::ViewFit fit = director->currentFit();
    const engine::Vec2 design = SceneReader::centre(node);
    const float frameHeight = director->getOpenGLView()->getFrameSize().height;
    // Canvas pixels per page pixel: the device's ratio, or less where the canvas is capped.
    int canvasWidth = 0, canvasHeight = 0;
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_canvas_element_size("#canvas", &canvasWidth, &canvasHeight);
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    // A canvas 1500 wide shown over 750 page pixels gives 2. Without a laid-out width the device's
    // ratio stands in, which also avoids dividing by zero.
    const double ratio = cssWidth > 0.0 ? canvasWidth / cssWidth : emscripten_get_device_pixel_ratio();
    const double x = (design.x - fit.drawnArea.origin.x) * fit.scale / ratio;
    // Design y grows upwards and page y downwards, hence the subtraction from the frame height.
    // With scale 2, ratio 2, the drawn area at 0,0 and a frame 1000 high, design point 100,200
    // becomes x = 200 / 2 = 100 and y = (1000 - 400) / 2 = 300.
    const double y = (frameHeight - (design.y - fit.drawnArea.origin.y) * fit.scale) / ratio;
    vf_page_place(true, x, y);
    return 1;
}

EMSCRIPTEN_KEEPALIVE int vf_probe_paused() {
    engine::Director* director = engine::Director::getInstance();
    // Being paused is not enough: while the director still animates, the answer is 0.
    return director->isPaused() && !director->isAnimating() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE double vf_probe_frames() {
    return static_cast<double>(engine::Director::getInstance()->getTotalFrames());
}

EMSCRIPTEN_KEEPALIVE void vf_probe_watch(const char* className) {
    // Watching a class again keeps the count it already has.
    if (className) PageProbe::instance().watch(className);
}

EMSCRIPTEN_KEEPALIVE int vf_probe_watched(const char* className) {
    return className ? PageProbe::instance().watched(className) : 0;
}

}  // extern "C"
