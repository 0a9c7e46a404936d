/*
 * Checks ResumeLayer through a race: the countdown before the revive button works, the rule for
 * the first tap, the slide out of view and the game over that leads to the home screen. Lives and
 * waiting time pass from panel to panel through the key-value store, so newRace() resets those
 * keys and die() builds on what earlier revivals wrote. The fixture plays the race, while
 * RaceProbe records the item reported back. Right after die() the panel is still in its starting
 * state; the director has to run frames before anything moves.
 */
#include "Chase/ResumeLayer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Chase/ResumeLayerDelegate.h"
#include "Shell/PersistKeys.h"
#include "engine/core/Director.h"
#include "engine/io/KeyValueStore.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/nodes/Sprite.h"
#include "game/chase/ChaseTestSupport.h"
#include "support/EnginePrinters.h"

namespace {

const engine::Vec2 kOnButton(515.f, 457.f);
// Clear of the button, so a tap here can revive only through the first-touch rule.
const engine::Vec2 kOffButton(100.f, 100.f);

engine::KeyValueStore* store() {
    return engine::KeyValueStore::getInstance();
}

// Stands for the race: owns the panel and counts the revivals.
class RaceProbe : public ResumeLayerDelegate {
public:
    void onResumedItemClicked(engine::MenuItem* item) override { m_vItems.push_back(item); }
    // Raw pointers, not owned: look inside an item only while its panel is alive. After the slide
    // only the number of entries is of use.
    std::vector<engine::MenuItem*> m_vItems;
};

class ResumeLayerTest : public vftest::ChaseTest {
protected:
    void SetUp() override {
        ChaseTest::SetUp();
        addPictures({"Content/run/button_1.png", "Content/run/button_2.png", "Content/run/role_1.png",
                     "Content/gameover.png"});
        newRace();
    }

    // What the race does when it is built and enters the stage.
    void newRace() {
        // Null only on the call from SetUp(). Later calls drop the old layer together with a panel
        // still on it, half-run countdown included.
        if (m_pRace) m_pRace->removeFromParent();
        m_pRace = engine::Layer::create();
        m_scene->addChild(m_pRace);
        m_race.m_vItems.clear();
        // With these values the first panel shows "x 4" and its button works after one frame.
        store()->setIntegerForKey(kKeyDogLifeCount, 5);
        store()->setIntegerForKey(kKeyDogWaitTotalCount, 0);
        store()->setFloatForKey(kKeyDogWaitTime, 0.f);
        store()->flush();
    }

    // What the race does when the dog dies.
    ResumeLayer* die() {
        ResumeLayer* panel = ResumeLayer::createone();
        EXPECT_NE(panel, nullptr);
        panel->setLocalZOrder(4);
        panel->setDelegate(&m_race);
        panel->showInNode(m_pRace);
        return panel;
    }

    // Waits out the countdown, presses the button and lets the panel slide away.
    void reviveWithTheButton(ResumeLayer* panel) {
        // Runs frames only while the menu is locked, so the tap comes as early as it can. The
        // limit of 1800 turns keeps a menu that stays locked from hanging the test; at sixty
        // frames a second it is 30 s, above the longest wait here, 20 s.
        for (int i = 0; i < 60 * 30 && !panel->getReviveMenu()->isTouchEnabled(); ++i)
            m_director.runFrames(1);
        m_director.tap(kOnButton);
        m_director.runSeconds(0.4);
    }

    // Dies and revives `deaths` times in the current race.
    void dieAndRevive(int deaths) {
        // Each round costs one of the five lives, so ask for four at most: the fifth death has no
        // button to wait for.
        for (int i = 0; i < deaths; ++i)
            reviveWithTheButton(die());
    }

    static engine::Node* veilOf(ResumeLayer* panel) { return panel->getChildByTag(ResumeLayer::kVeilTag); }

    RaceProbe m_race;
    engine::Layer* m_pRace = nullptr;
};

// With a stored wait of 0 the menu is locked only until the first frame. The tap lands away from
// the button, yet the delegate is given the button itself. Afterwards the store holds the figures
// for the next death: one revival so far and a wait of 10 s, starting at 100 percent.
TEST_F(ResumeLayerTest, FirstDeathNeedsNoWaitAndAnyFirstTapRevives) {
    ResumeLayer* panel = die();
    EXPECT_EQ(std::string(panel->getClassName()), "ResumeLayer");
    EXPECT_EQ(panel->getParent(), m_pRace);
    EXPECT_EQ(panel->getLocalZOrder(), 4);
    EXPECT_FALSE(panel->getReviveMenu()->isTouchEnabled());
    m_director.runFrames(1);
    EXPECT_TRUE(panel->getReviveMenu()->isTouchEnabled());

    m_director.tap(kOffButton);
    ASSERT_EQ(m_race.m_vItems.size(), 1u);
    EXPECT_EQ(m_race.m_vItems[0], panel->getReviveButton());
    EXPECT_EQ(m_race.m_vItems[0]->getTag(), 200);
    EXPECT_EQ(store()->getIntegerForKey(kKeyDogLifeCount), 4);
    EXPECT_EQ(store()->getIntegerForKey(kKeyDogWaitTotalCount), 1);
    EXPECT_FLOAT_EQ(store()->getFloatForKey(kKeyDogWaitTime), 10.f);
    EXPECT_FLOAT_EQ(store()->getFloatForKey(kKeyCurrentWaitPercent), 100.f);
}

TEST_F(ResumeLayerTest, RevivedPanelSlidesUpAndGoes) {
    ResumeLayer* panel = die();
    // The panel leaves its parent when the slide ends; the extra reference keeps it alive for the
    // checks after that, which find it moved up by its own height.
    panel->retain();
    m_director.runFrames(1);
    m_director.tap(kOffButton);
    m_director.runSeconds(0.2);
    EXPECT_GT(panel->getPositionY(), 0.f);
    m_director.runSeconds(0.2);
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_NEAR(panel->getPositionY(), panel->getContentSize().height, 1e-3f);
    panel->release();
}

TEST_F(ResumeLayerTest, ButtonPressedWhileThePanelSlidesAwayDoesNotReviveAgain) {
    ResumeLayer* panel = die();
    m_director.runFrames(1);
    m_director.tap(kOffButton);
    // The button is still live, a press away, while the panel slides.
    ASSERT_TRUE(panel->getReviveMenu()->isTouchEnabled());
    // Called directly, without a touch, so the result does not depend on where the moving button
    // is.
    panel->getReviveButton()->activate();
    m_director.runSeconds(0.5);
    EXPECT_EQ(m_race.m_vItems.size(), 1u);
    EXPECT_EQ(store()->getIntegerForKey(kKeyDogWaitTotalCount), 1);
}

TEST_F(ResumeLayerTest, TapDuringTheCountdownUsesUpTheFirstTouch) {
    dieAndRevive(1);
    ResumeLayer* panel = die();
    m_director.runSeconds(1.0);
    m_director.tap(kOffButton);
    EXPECT_FALSE(panel->isFirstTouchPending());
    m_director.tap(kOnButton);
    EXPECT_EQ(m_race.m_vItems.size(), 1u);  // the one of the first death

    // 1.0 + 9.5 s is past the 10 s wait. The menu is open now, but the early tap spent the first
    // touch, so only the tap on the button adds a second item.
    m_director.runSeconds(9.5);
    ASSERT_TRUE(panel->getReviveMenu()->isTouchEnabled());
    m_director.tap(kOffButton);
    EXPECT_EQ(m_race.m_vItems.size(), 1u);
    m_director.tap(kOnButton);
    EXPECT_EQ(m_race.m_vItems.size(), 2u);
}

TEST_F(ResumeLayerTest, MissingPicturesStillLeaveAButtonThatRevives) {
    dieAndRevive(1);
    for (const char* name :
         {"Content/run/button_1.png", "Content/run/button_2.png", "Content/run/role_1.png"})
        std::filesystem::remove(m_env.root() / name);
    engine::FileUtils::getInstance()->purgeCachedEntries();
    ResumeLayer* panel = die();
    EXPECT_TRUE(m_director.hasLogLine("Content/run/button_2.png"));
    ASSERT_NE(panel->getReviveButton(), nullptr);
    // Spends the first touch, so that the last tap revives only if it really hits the button, at
    // (565, 507).
    m_director.tap(kOffButton);
    m_director.runSeconds(10.1);
    // Off the centre, but inside the stand-in button.
    m_director.tap(kOnButton + engine::Vec2(50.f, 50.f));
    EXPECT_EQ(m_race.m_vItems.size(), 2u);
}

// Covers deaths 2 to 4: the first has no wait, and the test divides by the wait, while the fifth
// is the game over. The label shows 5 less the number of the death, so death 3 gives "x 2".
struct DeathCase {
    int death;  // in the race
    float wait;
    const char* lives;
};
std::ostream& operator<<(std::ostream& out, const DeathCase& c) {
    return out << "death " << c.death;
}

class ResumeLayerDeathTest : public ResumeLayerTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(ResumeLayerDeathTest, WaitGrowsWithEveryRevivalOfTheRace) {
    const DeathCase& c = GetParam();
    dieAndRevive(c.death - 1);
    // Drops what earlier panels logged, so the line looked for below must come from the panel made
    // next.
    m_director.clearLog();
    ResumeLayer* panel = die();
    char line[64];
    std::snprintf(line, sizeof(line), "lPercent = %f, lWaitTime = %f", 100.0, static_cast<double>(c.wait));
    EXPECT_TRUE(m_director.hasLogLine(line)) << line;

    ASSERT_NE(panel->getLivesLabel(), nullptr);
    EXPECT_EQ(panel->getLivesLabel()->getString(), c.lives);
    engine::ProgressBar* countdown = panel->getCountdown();
    EXPECT_EQ(countdown->getParent(), panel->getReviveButton());
    EXPECT_EQ(countdown->getType(), engine::ProgressBar::Type::Radial);
    EXPECT_TRUE(countdown->isReverseDirection());
    EXPECT_FLOAT_EQ(countdown->getPercentage(), 100.f);

    // Stops 0.1 s before the end. The bar runs from 100 down to 0, so a 10 s wait has 100 * 0.1 /
    // 10 = 1 percent left and a 20 s wait 0.5. Another 0.2 s then passes the end.
    m_director.runSeconds(c.wait - 0.1);
    EXPECT_FALSE(panel->getReviveMenu()->isTouchEnabled());
    EXPECT_NEAR(countdown->getPercentage(), 100.f * 0.1f / c.wait, 0.2f);
    m_director.runSeconds(0.2);
    EXPECT_TRUE(panel->getReviveMenu()->isTouchEnabled());
    EXPECT_FLOAT_EQ(countdown->getPercentage(), 0.f);
}

INSTANTIATE_TEST_SUITE_P(Race, ResumeLayerDeathTest,
                         ::testing::Values(DeathCase{2, 10.f, "x 3"}, DeathCase{3, 15.f, "x 2"},
                                           DeathCase{4, 20.f, "x 1"}),
                         [](const auto& info) { return "Death" + std::to_string(info.param.death); });

TEST_F(ResumeLayerTest, PanelFadesInAndPopsItsPartsIn) {
    ResumeLayer* panel = die();
    auto* veil = dynamic_cast<engine::LayerColor*>(veilOf(panel));
    ASSERT_NE(veil, nullptr);
    EXPECT_EQ(veil->getLocalZOrder(), 3);
    EXPECT_EQ(veil->getOpacity(), 0);
    engine::MenuItem* button = panel->getReviveButton();
    EXPECT_EQ(button->getPosition(), kOnButton);
    // The button starts 30 times as wide and a twentieth as high; 0.95 s later it has settled at
    // 0.99 by 1.
    EXPECT_FLOAT_EQ(button->getScaleX(), 30.f);
    EXPECT_FLOAT_EQ(button->getScaleY(), 0.05f);

    engine::Node* role = panel->getLivesLabel()->getParent();
    EXPECT_EQ(role->getParent(), veil);
    EXPECT_EQ(role->getLocalZOrder(), 3);
    EXPECT_EQ(role->getPosition(), kOnButton + engine::Vec2(-40.f, -160.f));
    EXPECT_EQ(panel->getLivesLabel()->getPosition(), engine::Vec2(140.f, 37.f));
    EXPECT_EQ(panel->getLivesLabel()->getString(), "x 4");

    m_director.runSeconds(0.35);
    EXPECT_EQ(veil->getOpacity(), 100);
    m_director.runSeconds(0.6);
    for (engine::Node* popped : {static_cast<engine::Node*>(button), role}) {
        EXPECT_NEAR(popped->getScaleX(), 0.99f, 1e-4f);
        EXPECT_NEAR(popped->getScaleY(), 1.f, 1e-4f);
    }
}

TEST_F(ResumeLayerTest, EveryWriteIsOnDisk) {
    die();
    m_director.runFrames(1);
    m_director.tap(kOffButton);
    store()->reload();
    EXPECT_TRUE(store()->getBoolForKey(kKeyIsFirstPlay));
    EXPECT_EQ(store()->getIntegerForKey(kKeyDogLifeCount), 4);
    EXPECT_EQ(store()->getIntegerForKey(kKeyDogWaitTotalCount), 1);
    EXPECT_FLOAT_EQ(store()->getFloatForKey(kKeyDogWaitTime), 10.f);
    EXPECT_FLOAT_EQ(store()->getFloatForKey(kKeyCurrentWaitPercent), 100.f);
}

TEST_F(ResumeLayerTest, NewRaceStartsAgainWithFiveLivesAndNoWait) {
    dieAndRevive(3);
    die();  // left during its 20 s countdown
    m_director.runSeconds(2.0);
    // By now three revivals and a 20 s wait are stored. The new race must forget both: its first
    // panel opens after one frame and the wait stored next is 10 s again. The recorded items were
    // cleared too, hence one and not four.
    newRace();
    ResumeLayer* panel = die();
    EXPECT_EQ(panel->getLivesLabel()->getString(), "x 4");
    m_director.runFrames(1);
    m_director.tap(kOffButton);
    EXPECT_EQ(m_race.m_vItems.size(), 1u);
    EXPECT_FLOAT_EQ(store()->getFloatForKey(kKeyDogWaitTime), 10.f);
}

struct GameOverCase {
    const char* name;
    int livesBefore;
};
std::ostream& operator<<(std::ostream& out, const GameOverCase& c) {
    return out << c.name;
}

class ResumeLayerGameOverTest : public ResumeLayerTest, public ::testing::WithParamInterface<GameOverCase> {};

TEST_P(ResumeLayerGameOverTest, LastLifeShowsGameOverAndGoesHomeAfterTwoSeconds) {
    // Replaces the five lives from SetUp(). With 1 left the death uses it up; with 0 the count
    // stays at 0 instead of falling to -1.
    store()->setIntegerForKey(kKeyDogLifeCount, GetParam().livesBefore);
    ResumeLayer* panel = die();
    EXPECT_EQ(store()->getIntegerForKey(kKeyDogLifeCount), 0);
    EXPECT_EQ(panel->getReviveButton(), nullptr);
    EXPECT_EQ(panel->getLivesLabel(), nullptr);
    EXPECT_FALSE(panel->isFirstTouchPending());
    engine::Node* veil = veilOf(panel);
    ASSERT_EQ(veil->getChildrenCount(), 1u);
    auto* picture = dynamic_cast<engine::Sprite*>(veil->getChildren()[0]);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getPictureName(), "Content/gameover.png");
    EXPECT_EQ(picture->getPosition(), engine::Vec2(512.f, 384.f));
    EXPECT_EQ(picture->getOpacity(), 0);

    m_director.tap(kOnButton);
    m_director.tap(kOffButton);
    EXPECT_TRUE(m_race.m_vItems.empty());
    m_director.runSeconds(0.75);
    EXPECT_EQ(picture->getOpacity(), 255);

    m_director.runUntil(1.95);
    EXPECT_EQ(m_director.director()->getRunningScene(), m_scene);
    m_director.runUntil(2.0 + 0.75 + 0.1);
    engine::Scene* home = m_director.director()->getRunningScene();
    ASSERT_NE(home, m_scene);
    ASSERT_FALSE(home->getChildren().empty());
    EXPECT_EQ(std::string(home->getChildren()[0]->getClassName()), "HomeScene");
}

INSTANTIATE_TEST_SUITE_P(Lives, ResumeLayerGameOverTest,
                         ::testing::Values(GameOverCase{"FifthDeath", 1}, GameOverCase{"NoneLeft", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResumeLayerTest, FifthDeathOfARaceIsGameOver) {
    dieAndRevive(4);
    ResumeLayer* panel = die();
    EXPECT_EQ(panel->getReviveButton(), nullptr);
    EXPECT_EQ(store()->getIntegerForKey(kKeyDogLifeCount), 0);
}

TEST_F(ResumeLayerTest, GameOverPanelTakenAwayEarlyDoesNotGoHome) {
    store()->setIntegerForKey(kKeyDogLifeCount, 1);
    die();
    m_director.runSeconds(1.0);
    // The panel goes 1 s into the 2 s delay. Three seconds later the race's scene must still be
    // running, so the switch depends on the panel being there.
    m_pRace->removeAllChildren();
    m_director.runSeconds(3.0);
    EXPECT_EQ(m_director.director()->getRunningScene(), m_scene);
}

}  // namespace
