#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/Layer.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "support/HeadlessDirector.h"

namespace widgettest {

using engine::Vec2;
using Journal = std::vector<std::string>;

// A picture stand-in: an empty node of the given size.
inline engine::Node* makeImage(float width, float height) {
    engine::Node* image = engine::Node::create();
    image->setContentSize(engine::Size(width, height));
    return image;
}

// A layer that claims every touch at its priority and writes what reaches it into a journal.
class ProbeLayer : public engine::Layer {
public:
    static ProbeLayer* create(Journal& journal, int priority, bool swallows = true) {
        auto* layer = new ProbeLayer(journal);
        layer->init();
        layer->setTouchPriority(priority);
        layer->setSwallowsTouches(swallows);
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    bool onTouchBegan(engine::Touch*) override {
        m_journal.push_back("probe.began");
        return true;
    }
    void onTouchEnded(engine::Touch*) override { m_journal.push_back("probe.ended"); }

private:
    explicit ProbeLayer(Journal& journal) : m_journal(journal) {}
    Journal& m_journal;
};

// A running scene under the headless director.
class WidgetTest : public testing::Test {
protected:
    void SetUp() override {
        scene = engine::Scene::create();
        headless.director()->replaceScene(scene);
        headless.runFrames(1);
    }

    Journal journal;
    vftest::HeadlessDirector headless;
    engine::Scene* scene = nullptr;
};

}  // namespace widgettest
