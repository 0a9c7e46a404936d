#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Component/VornVisibleRect.h"
#include "DressUp/ItemTouchDelegate.h"
#include "engine/core/Touch.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/render/TextureCache.h"
#include "game/support/GameTestEnvironment.h"
#include "support/HeadlessDirector.h"

namespace vftest {

// A 4:3 screen, a running empty scene and a fresh texture cache, so pictures come from this
// test's own resource root.
class DressTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespaceVorn::VornVisibleRect::setupVisibleRect(engine::Size(1024, 768), engine::Size(1024, 768));
        engine::TextureCache::getInstance()->removeAllTextures();
        m_scene = engine::Scene::create();
        m_director.director()->runWithScene(m_scene);
        m_director.runFrames(1);
    }
    void TearDown() override { engine::TextureCache::getInstance()->removeAllTextures(); }

    GameTestEnvironment m_env;
    // After the environment, so the scenes leave the stage while their services still stand.
    HeadlessDirector m_director;
    engine::Scene* m_scene = nullptr;
};

// The pictures of the item picker: frames, and icons and pictures of the three categories.
inline void addPickerPictures(GameTestEnvironment& env) {
    env.addPicture("Content/dress/kuang.png");
    env.addPicture("Content/dress/kuang_1.png");
    for (int n = 1; n <= 30; ++n)
        env.addPicture("Content/dress/extras/icon/" + std::to_string(n) + ".png");
    for (int n = 1; n <= 15; ++n)
        env.addPicture("Content/dress/glasses/icon/" + std::to_string(n) + ".png");
    for (int n = 1; n <= 3; ++n)
        env.addPicture("Content/dress/model/" + std::to_string(n) + ".png");
}

// Writes down every item notification as "<event> <touch id>".
class RecordingItemDelegate : public ItemTouchDelegate {
public:
    void itemTouchDidBegan(ItemBase*, engine::Touch* touch) override { add("began", touch); }
    void itemTouchDidMoved(ItemBase*, engine::Touch* touch) override { add("moved", touch); }
    void itemTouchDidEnded(ItemBase*, engine::Touch* touch) override { add("ended", touch); }
    void itemTouchDidCancel(ItemBase*, engine::Touch* touch) override { add("cancel", touch); }

    std::vector<std::string> events;

private:
    void add(const char* event, const engine::Touch* touch) {
        events.push_back(std::string(event) + " " + std::to_string(touch->getId()));
    }
};

// A layer that claims every touch and counts the beginnings it saw.
class CountingLayer : public engine::Layer {
public:
    static CountingLayer* create(int priority) {
        auto* layer = new CountingLayer();
        layer->init();
        layer->setTouchPriority(priority);
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    bool onTouchBegan(engine::Touch*) override {
        ++began;
        return true;
    }

    int began = 0;
};

}  // namespace vftest
