#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Component/VornVisibleRect.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "game/support/GameTestEnvironment.h"
#include "support/HeadlessDirector.h"

namespace shoot_test {

// A running scene over the generated art pack (its sounds found by bare name, as the game's search
// paths allow), the recording audio backend and a 4:3 screen. Without the pack a test sees only the
// files it adds to the environment's root.
class ShootTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        m_previousSearchPaths = files->getSearchPaths();
        if (usesPack()) {
            files->addSearchPath(VF_RESOURCE_DIR);
            files->addSearchPath(std::string(VF_RESOURCE_DIR) + "/Sounds");
        }
        files->purgeCachedEntries();
        m_env.settleSound();
        namespaceVorn::VornVisibleRect::setupVisibleRect(engine::Size(1024, 768), engine::Size(1024, 768));
        m_scene = engine::Scene::create();
        m_director.director()->runWithScene(m_scene);
        m_director.runFrames(1);
    }

    void TearDown() override {
        engine::FileUtils::getInstance()->setSearchPaths(m_previousSearchPaths);
        namespaceVorn::VornVisibleRect::setupVisibleRect(engine::Size(1024, 768), engine::Size(1024, 768));
    }

    virtual bool usesPack() const { return true; }

    // Declared before the director, so the sound service still has its backend while nodes leave.
    vftest::GameTestEnvironment m_env;
    vftest::HeadlessDirector m_director;
    std::vector<std::string> m_previousSearchPaths;
    engine::Scene* m_scene = nullptr;
};

// The same world with no art pack behind it.
class ShootTestWithoutPack : public ShootTest {
protected:
    bool usesPack() const override { return false; }
};

// A scene layer that claims and counts every touch it is offered, at a priority of its own.
class TouchCountingLayer : public engine::Layer {
public:
    static TouchCountingLayer* create(int priority) {
        auto* layer = new TouchCountingLayer();
        layer->init();
        layer->autorelease();
        layer->setTouchPriority(priority);
        layer->setTouchEnabled(true);
        return layer;
    }
    bool onTouchBegan(engine::Touch* /*touch*/) override {
        ++m_iBegan;
        return true;
    }
    int began() const { return m_iBegan; }

private:
    TouchCountingLayer() = default;
    int m_iBegan = 0;
};

}  // namespace shoot_test
