#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/nodes/Scene.h"
#include "game/support/GameTestEnvironment.h"
#include "support/HeadlessDirector.h"

class Dialog;

namespace engine {
class Node;
}

namespace vftest {

// A world for the scene tests: every picture and sound the bar, the home scene, the sleep scene,
// the dialog and the loading screen name, the game's font, the pause counter, a 4:3 screen unless
// a test lays out another, and the background music playing as it does after launch.
class SceneTestBase : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Lays the game out for a screen of `frame` pixels.
    static void useScreen(const engine::Size& frame);
    // Where the node's anchor stands in the scene.
    static engine::Vec2 worldOf(const engine::Node* node);
    // A finger down and up on the node.
    void tapNode(const engine::Node* node);
    // The first child of the running scene (through a fade, of the incoming one) of class T.
    template <class T>
    T* runningLayer() const;
    // The dialog somewhere under `node`, or null.
    static Dialog* findDialog(const engine::Node* node);
    static size_t countDialogs(const engine::Node* node);
    // Waits for the dialog to grow, answers it and runs `after` seconds more (its closing
    // animation takes 0.25 s).
    void answer(Dialog* dialog, bool positive, double after = 0.3);
    // Runs frame by frame for up to `seconds` and gives the parent of the first loading screen
    // that shows up, or null.
    engine::Node* watchLoadingScreen(double seconds);
    // The scene the director shows, looking through a fade to its incoming scene.
    engine::Scene* currentScene() const;

    GameTestEnvironment m_env;
    // After the environment, so the scenes leave the stage while their services still stand.
    HeadlessDirector m_director;
};

template <class T>
T* SceneTestBase::runningLayer() const {
    engine::Scene* scene = currentScene();
    if (!scene) return nullptr;
    for (engine::Node* child : scene->getChildren())
        if (auto* layer = dynamic_cast<T*>(child)) return layer;
    return nullptr;
}

}  // namespace vftest
