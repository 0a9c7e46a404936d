/*
 * Checks who gets a touch when a menu, the touch layer and a race-like layer are stacked by
 * priority. Lower numbers are asked first: the menu at -128, the touch layer at -127 and the probe
 * at 10. The touch layer tells its delegate and lets the touch travel on, whereas a menu button
 * that is hit keeps it. Counters on the delegate, the probe and the button show how far a tap got.
 */
#include "Chase/TouchLayer.h"

#include <gtest/gtest.h>

#include "Component/TouchLayerDelegate.h"
#include "engine/core/Director.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/Sprite.h"
#include "game/chase/ChaseTestSupport.h"
#include "support/EnginePrinters.h"

namespace {

constexpr const char* kButton = "UI/button.png";

class CountingDelegate : public TouchLayerDelegate {
public:
    void touchDidBegan() override { ++m_iTouches; }
    int m_iTouches = 0;
};

// Stands for the race layer: registered after the touch layer, at the race's priority, swallowing.
class RaceProbe : public engine::Layer {
public:
    // The priority is set before touches are enabled, so the layer registers at 10 from the start.
    // Autorelease leaves the scene as owner once the layer is added.
    static RaceProbe* create() {
        auto* layer = new RaceProbe();
        layer->init();
        layer->setTouchPriority(10);
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    // Returning true claims the touch; the count rises only when nothing ahead has swallowed it.
    bool onTouchBegan(engine::Touch*) override {
        ++m_iTouches;
        return true;
    }
    int m_iTouches = 0;
};

class TouchLayerTest : public vftest::ChaseTest {
protected:
    void SetUp() override {
        ChaseTest::SetUp();
        addPictures({kButton});
        m_pTouchLayer = TouchLayer::createOne();
        ASSERT_NE(m_pTouchLayer, nullptr);
        // The layer is given the address of a fixture member, so that member has to outlast any
        // touch sent to the layer.
        m_pTouchLayer->setTouchDelegate(&m_delegate);
        m_scene->addChild(m_pTouchLayer);
        m_pRace = RaceProbe::create();
        m_scene->addChild(m_pRace);
    }

    // A button bar stand-in: one item at (900, 700) in a menu at the engine's menu priority.
    int addBarButton() {
        engine::MenuItemSprite* item = engine::MenuItemSprite::create(
            engine::Sprite::create(kButton), nullptr, nullptr, [this](engine::Ref*) { ++m_iPressed; });
        item->setPosition(900.f, 700.f);
        engine::Menu* menu = engine::Menu::create({item});
        // With the menu at the origin, the item's own position is also its place on the screen, so
        // a tap at (900, 700) lands on it.
        menu->setPosition(0.f, 0.f);
        m_scene->addChild(menu);
        return menu->getTouchPriority();
    }

    CountingDelegate m_delegate;
    TouchLayer* m_pTouchLayer = nullptr;
    RaceProbe* m_pRace = nullptr;
    int m_iPressed = 0;
};

TEST_F(TouchLayerTest, EveryTouchReachesTheDelegateAndTheLayersBehind) {
    EXPECT_EQ(std::string(m_pTouchLayer->getClassName()), "TouchLayer");
    EXPECT_EQ(m_pTouchLayer->getTouchPriority(), -127);
    EXPECT_FALSE(m_pTouchLayer->isSwallowsTouches());
    m_director.tap(engine::Vec2(100.f, 100.f));
    m_director.tap(engine::Vec2(600.f, 500.f), 1);
    EXPECT_EQ(m_delegate.m_iTouches, 2);
    EXPECT_EQ(m_pRace->m_iTouches, 2);
}

TEST_F(TouchLayerTest, TouchOnABarButtonStaysWithTheButton) {
    EXPECT_EQ(addBarButton(), -128);
    m_director.tap(engine::Vec2(900.f, 700.f));
    EXPECT_EQ(m_iPressed, 1);
    EXPECT_EQ(m_delegate.m_iTouches, 0);
    EXPECT_EQ(m_pRace->m_iTouches, 0);

    // Away from the button the menu does not claim the touch, so being first in line does not cut
    // off the delegate.
    m_director.tap(engine::Vec2(500.f, 300.f));
    EXPECT_EQ(m_delegate.m_iTouches, 1);
}

TEST_F(TouchLayerTest, WithoutADelegateTouchesStillPassThrough) {
    // A null delegate is allowed: there is nobody to tell, but the touch still goes on to the
    // probe.
    m_pTouchLayer->setTouchDelegate(nullptr);
    m_director.tap(engine::Vec2(100.f, 100.f));
    EXPECT_EQ(m_pRace->m_iTouches, 1);
}

TEST_F(TouchLayerTest, OffTheStageItHearsNothing) {
    // Removal drops the scene's reference, so this one keeps the pointer valid for the dispatcher
    // lookup.
    m_pTouchLayer->retain();
    m_pTouchLayer->removeFromParent();
    m_director.runFrames(1);
    EXPECT_FALSE(m_director.director()->getTouchDispatcher()->hasDelegate(m_pTouchLayer));
    m_director.tap(engine::Vec2(100.f, 100.f));
    EXPECT_EQ(m_delegate.m_iTouches, 0);
    m_pTouchLayer->release();
}

}  // namespace
