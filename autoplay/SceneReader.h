#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

// What a player can see of the running scene: nodes by class name, tag and picture, where they are
// on the screen (design units) and whether they are shown at all. Reads only; never changes a node.
class SceneReader {
public:
    using Match = std::function<bool(const engine::Node*)>;

    // The running scene, or null during a fade and before the first scene.
    static engine::Scene* settledScene();
    // The scene's first child: the game layer every scene of the game wraps.
    static engine::Node* gameLayer(engine::Scene* scene);
    // The class name of the running scene's game layer, the transition's or "" when none.
    static std::string runningName();

    // Every node under `root` (itself included) that matches, in depth-first order.
    static std::vector<engine::Node*> findAll(engine::Node* root, const Match& match);
    // The first such node, or null.
    static engine::Node* find(engine::Node* root, const Match& match);
    static engine::Node* findClass(engine::Node* root, const char* className);
    // A node of class `className` with `tag`, shown on the screen; null when there is none.
    static engine::Node* findShown(engine::Node* root, const char* className, int tag);

    // The node and all its ancestors are visible and none is scaled flat, and it is not fully
    // transparent.
    static bool isShown(const engine::Node* node);
    // The node and all its ancestors are visible, however transparent (a see-through panel).
    static bool isVisible(const engine::Node* node);
    static engine::Vec2 centre(const engine::Node* node);
    static engine::Rect worldRect(const engine::Node* node);
    // Whether the picture's name contains `part`.
    static bool pictureHas(const engine::Node* node, const char* part);
    // The on-screen design area.
    static engine::Rect screen();
    // The part of the running scene on screen, in its design units (all of a letterboxed scene).
    static engine::Rect visibleArea();
    // Where a finger can press: the visible area less the screen's unsafe edges.
    static engine::Rect reachableArea();
    // The node lies wholly inside the reachable area.
    static bool isReachable(const engine::Node* node);
    static bool isReachable(const engine::Vec2& point);
};
