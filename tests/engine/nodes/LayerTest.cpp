/*
 * Checks when a Layer is registered for touches and keys, in which order layers are asked, and
 * what area a plain layer covers. Probe layers write the calls they receive into the fixture's
 * journal, and the tests compare it with the expected sequence after simulated input. SetUp puts
 * an empty scene on the stage, so adding a layer to it or removing it is what switches the layer's
 * registration.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/KeypadDispatcher.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "support/EnginePrinters.h"
#include "support/HeadlessDirector.h"

namespace {

using engine::Vec2;
using Journal = std::vector<std::string>;

// Claims every touch and writes touches and keys into the journal under its name.
class ProbeLayer : public engine::Layer {
public:
    // The new layer belongs to the autorelease pool, so a test must add it to a parent or retain
    // it before a frame runs if it is to survive.
    static ProbeLayer* create(std::string name, Journal& journal) {
        auto* layer = new ProbeLayer(std::move(name), journal);
        layer->init();
        layer->autorelease();
        return layer;
    }
    // Returning true claims the touch. That is what brings the matching onTouchEnded, and what
    // keeps the touch from later layers when this one swallows.
    bool onTouchBegan(engine::Touch*) override {
        m_journal.push_back(m_name + ".began");
        return true;
    }
    void onTouchEnded(engine::Touch*) override { m_journal.push_back(m_name + ".ended"); }
    void onKeyBack() override { m_journal.push_back(m_name + ".back"); }

protected:
    ProbeLayer(std::string name, Journal& journal) : m_name(std::move(name)), m_journal(journal) {}
    std::string m_name;
    Journal& m_journal;
};

// Registers with its own priority and without swallowing, as game layers do.
class CustomRegistration : public ProbeLayer {
public:
    static CustomRegistration* create(Journal& journal) {
        auto* layer = new CustomRegistration(journal);
        layer->init();
        layer->autorelease();
        return layer;
    }
    // Replaces the base registration altogether. The arguments are the priority, -50, and false
    // for not swallowing.
    void registerWithTouchDispatcher() override {
        engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, -50, false);
    }

private:
    explicit CustomRegistration(Journal& journal) : ProbeLayer("custom", journal) {}
};

class LayerTest : public testing::Test {
protected:
    // The frame is run so that the scene is already on the stage when a test body starts adding
    // layers.
    void SetUp() override {
        scene = engine::Scene::create();
        headless.director()->replaceScene(scene);
        headless.runFrames(1);
    }
    engine::TouchDispatcher* touches() { return headless.director()->getTouchDispatcher(); }
    // Probe layers keep a reference to this journal. Declared before headless, it is destroyed
    // after it.
    Journal journal;
    vftest::HeadlessDirector headless;
    engine::Scene* scene = nullptr;
};

TEST_F(LayerTest, TouchHandlersRegisterOnlyWhileOnTheStage) {
    auto* layer = ProbeLayer::create("layer", journal);
    layer->setTouchEnabled(true);
    EXPECT_FALSE(touches()->hasDelegate(layer));
    scene->addChild(layer);
    EXPECT_TRUE(touches()->hasDelegate(layer));
    headless.tap(Vec2(5, 5));
    EXPECT_EQ(journal, (Journal{"layer.began", "layer.ended"}));

    // Keeps the layer alive once the scene lets go of it, so that the pointer can still be used in
    // the checks below.
    layer->retain();
    layer->removeFromParent();
    EXPECT_FALSE(touches()->hasDelegate(layer));
    headless.tap(Vec2(5, 5));
    EXPECT_EQ(journal.size(), 2u);
    layer->release();
}

TEST_F(LayerTest, EnablingOnTheStageRegistersAtOnceAndDisablingUnregisters) {
    auto* layer = ProbeLayer::create("layer", journal);
    scene->addChild(layer);
    // Being on the stage is not enough: a layer registers only when touches are enabled as well.
    EXPECT_FALSE(touches()->hasDelegate(layer));
    layer->setTouchEnabled(true);
    EXPECT_TRUE(touches()->hasDelegate(layer));
    layer->setTouchEnabled(false);
    EXPECT_FALSE(touches()->hasDelegate(layer));
    EXPECT_FALSE(layer->isTouchEnabled());
}

TEST_F(LayerTest, PriorityAndSwallowingChangesApplyWhileRegistered) {
    auto* first = ProbeLayer::create("first", journal);
    auto* second = ProbeLayer::create("second", journal);
    first->setTouchEnabled(true);
    second->setTouchEnabled(true);
    scene->addChild(first);
    scene->addChild(second);
    headless.touchDown(Vec2(1, 1));
    EXPECT_EQ(journal, (Journal{"first.began"})) << "equal priority: first registered, swallows by default";

    journal.clear();
    // Lower values are asked first, so -1 moves the second layer ahead without registering it
    // anew. It still swallows, so the first layer hears nothing.
    second->setTouchPriority(-1);
    headless.touchDown(Vec2(1, 1), 1);
    EXPECT_EQ(journal, (Journal{"second.began"}));

    journal.clear();
    second->setSwallowsTouches(false);
    // The earlier touches are never lifted, so each new one gets its own number.
    headless.touchDown(Vec2(1, 1), 2);
    EXPECT_EQ(journal, (Journal{"second.began", "first.began"}));
}

// The custom layer is added last but is asked first because of its priority of -50. As it does not
// swallow, the touch goes on to the plain layer too.
TEST_F(LayerTest, ASubclassMayRegisterItsOwnWay) {
    auto* plain = ProbeLayer::create("plain", journal);
    plain->setTouchEnabled(true);
    scene->addChild(plain);
    auto* custom = CustomRegistration::create(journal);
    custom->setTouchEnabled(true);
    scene->addChild(custom);
    headless.touchDown(Vec2(1, 1));
    EXPECT_EQ(journal, (Journal{"custom.began", "plain.began"}));
}

TEST_F(LayerTest, KeysReachEnabledLayersOnTheStage) {
    auto* layer = ProbeLayer::create("layer", journal);
    layer->setKeypadEnabled(true);
    scene->addChild(layer);
    scene->removeChild(layer, false);  // off the stage again, kept alive by this test
    // Retaining after the removal is in time, because no frame has run since create and the pool
    // still holds the layer.
    layer->retain();
    headless.pressBack();
    EXPECT_TRUE(journal.empty());
    scene->addChild(layer);
    // The scene owns the layer again, so the test can give up its own reference.
    layer->release();
    headless.pressBack();
    EXPECT_EQ(journal, (Journal{"layer.back"}));
    // Of the next two presses only the one after enabling again is recorded, which gives two
    // entries in all. The press after the removal must not add a third.
    layer->setKeypadEnabled(false);
    headless.pressBack();
    layer->setKeypadEnabled(true);
    headless.pressBack();
    EXPECT_EQ(journal, (Journal{"layer.back", "layer.back"}));
    layer->removeFromParent();
    headless.pressBack();
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(LayerTest, ADyingLayerLeavesNoHandlerBehind) {
    auto* layer = ProbeLayer::create("layer", journal);
    // Registered by hand while off the stage, so no onExit will undo it.
    touches()->addTargetedDelegate(layer, 0, true);
    headless.director()->getKeypadDispatcher()->addListener(layer);
    // From here on the pointer refers to a destroyed layer and serves only as a value to look up.
    // The input that follows would reach a dead object if either dispatcher still listed it.
    headless.runFrames(1);  // the pool drops the only reference
    EXPECT_FALSE(touches()->hasDelegate(layer));
    headless.tap(Vec2(1, 1));
    headless.pressBack();
    EXPECT_TRUE(journal.empty());
}

// The anchor point is ignored for positioning, so a layer at the default position has its lower
// left corner at the origin.
TEST_F(LayerTest, LayersCoverTheDesignAreaFromTheLowerLeftCorner) {
    auto* layer = engine::Layer::create();
    EXPECT_EQ(layer->getContentSize(), engine::Size(1024, 768));
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(layer->getBoundingBox(), engine::Rect(0, 0, 1024, 768));
}

}  // namespace
