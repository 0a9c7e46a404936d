/*
 * Answers the players' questions about the running scene from the engine's node tree and the
 * Director's view. The searches all go through findAll, with a Match deciding which nodes count.
 * Positions are taken from a node's own box through its world transform, so they can be compared
 * with the reachable area, which is worked out afresh on each call.
 */
#include "autoplay/SceneReader.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

namespace {

// Positions come out of float transforms: an edge laid exactly on the screen's edge may miss it by a
// rounding step.
constexpr float kEdgeSlack = 0.01f;

// Tests a node before its children, so a parent comes ahead of its descendants in `out`. A match
// does not end the descent: matches nested inside it are collected too.
void collect(engine::Node* node, const SceneReader::Match& match, std::vector<engine::Node*>& out) {
    if (match(node)) out.push_back(node);
    for (engine::Node* child : node->getChildren())
        collect(child, match, out);
}

}  // namespace

engine::Scene* SceneReader::settledScene() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || std::strcmp(scene->getClassName(), "TransitionFade") == 0) return nullptr;
    return scene;
}

engine::Node* SceneReader::gameLayer(engine::Scene* scene) {
    if (!scene || scene->getChildren().empty()) return nullptr;
    return scene->getChildren().front();
}

// Unlike settledScene, this names a running fade instead of hiding it. A scene without children
// answers with its own class name.
std::string SceneReader::runningName() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return "";
    if (std::strcmp(scene->getClassName(), "TransitionFade") == 0) return scene->getClassName();
    engine::Node* layer = gameLayer(scene);
    return layer ? layer->getClassName() : scene->getClassName();
}

std::vector<engine::Node*> SceneReader::findAll(engine::Node* root, const Match& match) {
    std::vector<engine::Node*> out;
    if (root) collect(root, match, out);
    return out;
}

// Walks the whole tree even when the root matches, so `match` is called for every node and should
// stay cheap and free of side effects.
engine::Node* SceneReader::find(engine::Node* root, const Match& match) {
    std::vector<engine::Node*> all = findAll(root, match);
    return all.empty() ? nullptr : all.front();
}

engine::Node* SceneReader::findClass(engine::Node* root, const char* className) {
    return find(
        root, [className](const engine::Node* n) { return std::strcmp(n->getClassName(), className) == 0; });
}

engine::Node* SceneReader::findShown(engine::Node* root, const char* className, int tag) {
    return find(root, [className, tag](const engine::Node* n) {
        return n->getTag() == tag && std::strcmp(n->getClassName(), className) == 0 && isShown(n);
    });
}

bool SceneReader::isShown(const engine::Node* node) {
    if (!node || node->getDisplayedOpacity() == 0 || !isVisible(node)) return false;
    // Scaled flat (a button still to unfold from a line), it is drawn as nothing and takes no touch.
    for (const engine::Node* n = node; n; n = n->getParent())
        if (n->getScaleX() == 0.f || n->getScaleY() == 0.f) return false;
    return true;
}

bool SceneReader::isVisible(const engine::Node* node) {
    if (!node) return false;
    for (const engine::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// The middle of the content box in the node's own space, carried to the world by its transform.
// The node's anchor, scale and parents therefore need no separate handling here.
engine::Vec2 SceneReader::centre(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->getNodeToWorldTransform().apply(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
}

engine::Rect SceneReader::worldRect(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->getNodeToWorldTransform().applyToRect(engine::Rect(0.f, 0.f, size.width, size.height));
}

// Null and nodes that are not sprites answer false, so searches can pass in any node.
bool SceneReader::pictureHas(const engine::Node* node, const char* part) {
    const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    return sprite && sprite->getPictureName().find(part) != std::string::npos;
}

engine::Rect SceneReader::screen() {
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size size = director->getVisibleSize();
    return engine::Rect(origin.x, origin.y, size.width, size.height);
}

engine::Rect SceneReader::visibleArea() {
    return engine::Director::getInstance()->currentFit().visibleArea;
}

engine::Rect SceneReader::reachableArea() {
    engine::Director* director = engine::Director::getInstance();
    const engine::ViewFit fit = director->currentFit();
    const engine::EdgeInsets& insets = director->getOpenGLView()->getSafeAreaInsets();
    // The insets are frame pixels; the frame shows the drawn area.
    const engine::Rect& drawn = fit.drawnArea;
    // Dividing by fit.scale turns inset pixels into design units, and each side keeps the tighter
    // of two limits. With scale 2, a drawn top of 800 and a visible top of 768, a 60 pixel inset
    // gives min(800 - 30, 768) = 768: it falls outside the visible area and costs nothing. A 100
    // pixel inset gives min(800 - 50, 768) = 750.
    const float left = std::max(drawn.getMinX() + insets.left / fit.scale, fit.visibleArea.getMinX());
    const float bottom = std::max(drawn.getMinY() + insets.bottom / fit.scale, fit.visibleArea.getMinY());
    const float right = std::min(drawn.getMaxX() - insets.right / fit.scale, fit.visibleArea.getMaxX());
    const float top = std::min(drawn.getMaxY() - insets.top / fit.scale, fit.visibleArea.getMaxY());
    // Insets that meet or cross would make a negative size; the area then shrinks to zero width or
    // height instead.
    return engine::Rect(left, bottom, std::max(right - left, 0.f), std::max(top - bottom, 0.f));
}

// Both rectangles have sides parallel to the axes, so two opposite corners inside the area put the
// whole node inside. A node partly over an edge fails, even if its centre could be pressed.
bool SceneReader::isReachable(const engine::Node* node) {
    const engine::Rect rect = worldRect(node);
    return isReachable(rect.origin) && isReachable(engine::Vec2(rect.getMaxX(), rect.getMaxY()));
}

bool SceneReader::isReachable(const engine::Vec2& point) {
    const engine::Rect area = reachableArea();
    // The edges count as inside, widened by the slack: with a right edge at 1024, x = 1024.005
    // passes and 1024.02 does not.
    return point.x >= area.getMinX() - kEdgeSlack && point.y >= area.getMinY() - kEdgeSlack &&
           point.x <= area.getMaxX() + kEdgeSlack && point.y <= area.getMaxY() + kEdgeSlack;
}
