/*
 * Drives the dress-up screen through a headless director: the intro, choosing from a picker,
 * placing, reset, the finish page and the photo's click lock. The tests move time forward by hand,
 * so a check placed between two waits can catch an animation halfway. What the layer did is read
 * back from its node tree, from the recorded sound calls and from the log. Most tests start once
 * the intro is over and then go through taps, or hand a button straight to onButtonClicked. Both
 * the log and the sound record accumulate, so a test clears them when only the next step should
 * count.
 */
#include "DressUp/DressUpLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "DressUp/CategoryLayer.h"
#include "DressUp/CheerChild.h"
#include "DressUp/DRScrollView.h"
#include "DressUp/DressFinishPage.h"
#include "DressUp/MovableItem.h"
#include "DressUpTestSupport.h"
#include "Shell/AdLoadingLayerBase.h"
#include "Shell/Dialog.h"
#include "Shell/GameController.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/MenuItemToggle.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TransitionFade.h"
#include "game/support/ScreenLayout.h"
#include "support/KeepAlive.h"

namespace vftest {
namespace {

using engine::Vec2;
// These values do double duty: they are the tags of the category buttons, by which buttonOf
// searches, and the category that an open picker reports.
constexpr int kExtras = DressUpLayer::kCategoryExtras;
constexpr int kGlasses = DressUpLayer::kCategoryGlasses;
constexpr int kModels = DressUpLayer::kCategoryModels;

// Walks the layer's buttons and returns the first one with this tag, or null if none has it. Tests
// that pass the result straight to tapNode count on the button being there.
engine::MenuItemToggle* buttonOf(const DressUpLayer* layer, int category) {
    for (engine::MenuItemToggle* button : layer->getCategoryButtons())
        if (button->getTag() == category) return button;
    return nullptr;
}

// Collects the selected index of the toggles in the layer's own order, which is extras, glasses,
// models: tapping the extras button gives {1, 0, 0}. Index 1 is the switched-on picture and 0 the
// switched-off one.
std::vector<unsigned int> statesOf(const DressUpLayer* layer) {
    std::vector<unsigned int> states;
    for (engine::MenuItemToggle* button : layer->getCategoryButtons())
        states.push_back(button->getSelectedIndex());
    return states;
}

// Recognises a balloon by the start of its picture path, since balloons share their parent with
// other nodes. Comparing find with 0 demands a match at the very first character, and a node that
// is no sprite fails the cast and counts as no balloon.
bool isBalloon(const engine::Node* node) {
    const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    return sprite && sprite->getPictureName().find("Content/finishpage/qiuqiu/qiqiu_") == 0;
}

// --- intro -------------------------------------------------------------------------------------------

struct ButtonCase {
    int tag;
    // The button comes to rest 40 below this value, so 565 stands for a button at 525, 435 for one
    // at 395 and 299 for one at 259.
    float y;
};

// GoogleTest finds this overload by the argument's type and uses it to name the parameter in a
// failure message, where it would otherwise print raw bytes.
void PrintTo(const ButtonCase& c, std::ostream* out) {
    *out << "category " << c.tag << " at " << c.y;
}

// Serves plain TEST_F cases as well as the TEST_P case. Only the latter may call GetParam, because
// GoogleTest aborts when no parameter has been set.
class DressUpIntroTest : public DressUpTest, public ::testing::WithParamInterface<ButtonCase> {};

// The layer is only created and never put on stage, so these are the values the intro starts from.
// A picker later gets order 3 as well, which leaves the bar at 4 in front of both the picker and
// the particles.
TEST_F(DressUpIntroTest, BuildsTheBarTheDogAndAnInvisibleEnlargedBackground) {
    DressUpLayer* layer = DressUpLayer::create();
    ASSERT_NE(layer, nullptr);
    EXPECT_STREQ(layer->getClassName(), "DressUpLayer");
    ButtonsLayer* bar = layer->getButtonsLayer();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getLocalZOrder(), 4);
    EXPECT_TRUE(bar->getResetButton()->isVisible());
    EXPECT_FALSE(bar->getHomeButton()->isVisible());
    EXPECT_TRUE(bar->getNextButton()->isVisible());
    EXPECT_FALSE(bar->getPhotoButton()->isVisible());

    // The intro brings the scale from 1.4 down to 1 and the opacity from 0 up to 255; the next
    // test checks that end state.
    EXPECT_FLOAT_EQ(layer->getBackground()->getScale(), 1.4f);
    EXPECT_EQ(layer->getBackground()->getOpacity(), 0);
    engine::Sprite* dog = layer->getDog();
    ASSERT_NE(dog, nullptr);
    EXPECT_EQ(dog->getParent(), layer->getBackground());
    EXPECT_EQ(dog->getTag(), 2);
    EXPECT_EQ(dog->getLocalZOrder(), 2);
    EXPECT_EQ(layer->getParticleLayer()->getLocalZOrder(), 3);
    EXPECT_EQ(layer->getCategoryMenu()->getParent(), layer);
    EXPECT_EQ(layer->getCategoryButtons().size(), 3u);
}

TEST_F(DressUpIntroTest, TheBackgroundFadesAndShrinksInWhileTheDogSlidesIn) {
    DressUpLayer* layer = show();
    EXPECT_LT(layer->getDog()->getPositionX(), 0.f) << "the dog starts beyond the left edge";
    m_director.runSeconds(kIntroSeconds);
    EXPECT_EQ(layer->getBackground()->getOpacity(), 255);
    EXPECT_FLOAT_EQ(layer->getBackground()->getScale(), 1.f);
    // This resting place is also the reference for the finish page, where the dog and the placed
    // items are shifted by one common offset.
    EXPECT_FLOAT_EQ(layer->getDog()->getPositionX(), 473.f);
    EXPECT_FLOAT_EQ(layer->getDog()->getPositionY(), 454.5f);
}

// Only x changes between the two looks: the button waits at -100, left of the screen, and ends at
// 100, while its height is already final. For the extras button that is (-100, 525) to (100, 525).
TEST_P(DressUpIntroTest, EachCategoryButtonDropsInToRestAtOneHundred) {
    const ButtonCase& c = GetParam();
    DressUpLayer* layer = show();
    engine::MenuItemToggle* button = buttonOf(layer, c.tag);
    ASSERT_NE(button, nullptr);
    EXPECT_FLOAT_EQ(button->getPositionX(), -100.f);
    EXPECT_FLOAT_EQ(button->getPositionY(), c.y - 40.f);
    // Two sub-items, one for off and one for on. statesOf depends on this, as it reads 0 and 1 as
    // those two states.
    EXPECT_EQ(button->getSubItems().size(), 2u);
    m_director.runSeconds(kIntroSeconds);
    EXPECT_FLOAT_EQ(button->getPositionX(), 100.f);
    EXPECT_FLOAT_EQ(button->getPositionY(), c.y - 40.f);
}

INSTANTIATE_TEST_SUITE_P(Buttons, DressUpIntroTest,
                         ::testing::Values(ButtonCase{kExtras, 565.f}, ButtonCase{kGlasses, 435.f},
                                           ButtonCase{kModels, 299.f}));

TEST_F(DressUpIntroTest, TheButtonsDropInOneAfterTheOther) {
    DressUpLayer* layer = show();
    // 1.45 s: the first has landed (0.75 + 0.65), the third has not started (0.75 + 0.6).
    m_director.runSeconds(1.3);
    // The first button need only have left its start at -100, whereas the third must still be
    // exactly there. This proves the stagger without pinning down the curve of the motion.
    EXPECT_GT(buttonOf(layer, kExtras)->getPositionX(), -100.f);
    EXPECT_FLOAT_EQ(buttonOf(layer, kModels)->getPositionX(), -100.f);
}

// Starts from a scene that stands in for the race, as the controller needs something running to
// fade away from. One frame after the call the running scene is the transition itself; 0.8 s later
// the fade is over and the dress scene runs in its own right.
TEST_F(DressUpIntroTest, TheRaceHandsOverThroughTheControllerWithAFade) {
    engine::Scene* race = engine::Scene::create();
    m_director.director()->runWithScene(race);
    m_director.runFrames(1);
    GameController::getInstance()->enterDressScene();
    m_director.runFrames(1);
    EXPECT_NE(dynamic_cast<engine::TransitionFade*>(m_director.director()->getRunningScene()), nullptr);
    m_director.runSeconds(0.8);
    engine::Scene* running = m_director.director()->getRunningScene();
    // front() on an empty list is undefined behaviour, so the test must stop here if the scene has
    // no children.
    ASSERT_FALSE(running->getChildren().empty());
    EXPECT_NE(dynamic_cast<DressUpLayer*>(running->getChildren().front()), nullptr);
}

struct MissingCase {
    // Becomes the last part of the test's name, so it has to be unique within the list and made of
    // letters, digits and underscores only.
    const char* name;
    // Path below the resource root. It is used twice, to delete the file and as the text the log
    // must contain.
    const char* file;
};

void PrintTo(const MissingCase& c, std::ostream* out) {
    *out << c.name;
}

class DressUpMissingTest : public DressUpTest, public ::testing::WithParamInterface<MissingCase> {};

// Walks through the whole screen with one file gone. Apart from the log line at the end, the proof
// is that the walk gets there at all, so the steps must reach the point where each listed file is
// wanted.
TEST_P(DressUpMissingTest, AMissingFileIsLoggedAndPlayGoesOn) {
    const MissingCase& c = GetParam();
    std::filesystem::remove(m_env.root() / c.file);
    // File lookups are cached, so without the purge a path found earlier could still be reported
    // as present. The removal and the purge both come before the layer is built, because the
    // background and the dog are among the files tested.
    engine::FileUtils::getInstance()->purgeCachedEntries();
    DressUpLayer* layer = showPastIntro();
    ASSERT_NE(layer, nullptr);
    // Number 2 matches the cases glasses/2.png and model/2.png; with another number those files
    // would not be asked for.
    for (int category : {kExtras, kGlasses, kModels})
        choose(category, 2);
    // Lets the decorations finish arriving, since the star blink comes only at the end of an
    // arrival. The 2 s after the next button likewise leave room for the first fireworks, due
    // after 0.75 s.
    m_director.runSeconds(2.0);
    layer->onButtonClicked(layer->getButtonsLayer()->getNextButton());
    m_director.runSeconds(2.0);
    layer->onButtonClicked(layer->getButtonsLayer()->getPhotoButton());
    m_director.runSeconds(0.5);
    EXPECT_TRUE(m_director.hasLogLine(c.file)) << "the missing file is named";
}

INSTANTIATE_TEST_SUITE_P(Files, DressUpMissingTest,
                         ::testing::Values(MissingCase{"background", "Content/dress/bg_ipad.jpg"},
                                           MissingCase{"dog", "Content/dress/model.png"},
                                           MissingCase{"category_button", "Content/finishpage/glasses_s.png"},
                                           MissingCase{"glasses", "Content/dress/glasses/2.png"},
                                           MissingCase{"child", "Content/dress/model/2.png"},
                                           MissingCase{"star_blink", "Particle/starBlink.plist"},
                                           MissingCase{"finish_background", "Content/finishpage/bg_over.jpg"},
                                           MissingCase{"firework", "Particle/firework.plist"}),
                         [](const ::testing::TestParamInfo<MissingCase>& info) {
                             return std::string(info.param.name);
                         });

// --- categories --------------------------------------------------------------------------------------

using DressUpCategoryTest = DressUpTest;

// Follows one picker through the three outcomes of a tap: nothing open opens a panel, another
// category swaps it, and the same category closes it. At most one button is on, and it belongs to
// the panel that getOpenPicker returns.
TEST_F(DressUpCategoryTest, TappingOpensSwitchesAndClosesThePicker) {
    DressUpLayer* layer = showPastIntro();
    tapNode(buttonOf(layer, kExtras));
    CategoryLayer* first = layer->getOpenPicker();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getCategory(), kExtras);
    EXPECT_EQ(first->getParent(), layer);
    EXPECT_EQ(first->getTag(), DressUpLayer::kPickerTag);
    EXPECT_EQ(first->getLocalZOrder(), 3);
    EXPECT_EQ(statesOf(layer), (std::vector<unsigned int>{1, 0, 0}));
    EXPECT_TRUE(m_director.hasLogLine("_showCategoryLayer=> 100"));
    EXPECT_TRUE(m_director.hasLogLine("---------100"));

    m_director.runSeconds(1.5);
    tapNode(buttonOf(layer, kGlasses));
    CategoryLayer* second = layer->getOpenPicker();
    ASSERT_NE(second, nullptr);
    // The first panel is still a child of the layer while it slides out, so the two addresses
    // cannot coincide by reuse.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getCategory(), kGlasses);
    EXPECT_EQ(statesOf(layer), (std::vector<unsigned int>{0, 1, 0}));
    m_director.runSeconds(1.0);
    EXPECT_EQ(childrenOf<CategoryLayer>(layer), std::vector<CategoryLayer*>{second}) << "the first slid out";

    // Drops the lines of the earlier taps, so the -1 looked for below, which reports that no
    // category is open, must come from this closing tap.
    m_director.clearLog();
    tapNode(buttonOf(layer, kGlasses));
    EXPECT_EQ(layer->getOpenPicker(), nullptr);
    EXPECT_EQ(statesOf(layer), (std::vector<unsigned int>{0, 0, 0}));
    EXPECT_TRUE(m_director.hasLogLine("_showCategoryLayer=> -1"));
    m_director.runSeconds(1.0);
    EXPECT_TRUE(childrenOf<CategoryLayer>(layer).empty());
}

// A choice ends the picker just as a closing tap does: the tracked pointer becomes null and the
// toggles return to 0, so the next tap on the same button opens a panel again.
TEST_F(DressUpCategoryTest, ChoosingAnItemSwitchesEveryButtonOffAndForgetsThePicker) {
    DressUpLayer* layer = showPastIntro();
    tapNode(buttonOf(layer, kModels));
    ASSERT_NE(layer->getOpenPicker(), nullptr);
    choose(kModels, 2);
    EXPECT_EQ(layer->getOpenPicker(), nullptr);
    EXPECT_EQ(statesOf(layer), (std::vector<unsigned int>{0, 0, 0}));
    EXPECT_TRUE(
        m_director.hasLogLine("onCategoryItemDidSelect = 102, Content/dress/model/2.png, 600.000000"));
}

// The child taps an icon of the panel that is sliding out: that panel refuses the choice, the newly
// opened one stays the tracked one, and the next category replaces it instead of stacking on it.
TEST_F(DressUpCategoryTest, APanelSlidingOutRefusesAChoiceAndTheOpenOneStaysTracked) {
    DressUpLayer* layer = showPastIntro();
    tapNode(buttonOf(layer, kExtras));
    m_director.runSeconds(1.5);
    CategoryLayer* leaving = layer->getOpenPicker();
    ASSERT_NE(leaving, nullptr);
    // Index 0 is the first icon. Its place is given inside the scrolled container, while a tap
    // needs world coordinates. It is worked out now, with the panel at rest, and used right after
    // the switch, when the panel has hardly moved.
    const engine::Vec2 icon = leaving->getScrollView()->getContainer()->convertToWorldSpace(engine::Vec2(
        static_cast<float>(leaving->_getItemXByInx(0)), static_cast<float>(leaving->_getItemYByInx(0))));

    tapNode(buttonOf(layer, kGlasses));
    CategoryLayer* open = layer->getOpenPicker();
    ASSERT_NE(open, nullptr);
    ASSERT_NE(open, leaving);
    // Must come after the switch and before the tap, so that a reported choice can only stem from
    // the tap on the leaving panel.
    m_director.clearLog();
    m_director.tap(icon);
    EXPECT_FALSE(m_director.hasLogLine("onCategoryItemDidSelect")) << "the leaving panel reported a choice";
    EXPECT_EQ(layer->getOpenPicker(), open);
    EXPECT_EQ(statesOf(layer), (std::vector<unsigned int>{0, 1, 0}));

    m_director.runSeconds(1.5);
    tapNode(buttonOf(layer, kModels));
    CategoryLayer* third = layer->getOpenPicker();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->getCategory(), kModels);
    m_director.runSeconds(1.5);
    // Comparing the whole list shows more than a look at the tracked picker would: a panel the
    // layer had lost track of would remain here as a second entry.
    EXPECT_EQ(childrenOf<CategoryLayer>(layer), std::vector<CategoryLayer*>{third}) << "panels stacked";
}

// --- placing -----------------------------------------------------------------------------------------

using DressUpGlassesTest = DressUpTest;

// Replaces the glasses while the first pair is still arriving. The old pair is given another tag,
// so a search for kGlassesTag finds the new one even while both are children of the dog.
TEST_F(DressUpGlassesTest, ChoosingGlassesTwiceLeavesOnePairOnTheDogsFace) {
    DressUpLayer* layer = showPastIntro();
    engine::Sprite* dog = layer->getDog();
    choose(kGlasses, 1);
    engine::Node* first = dog->getChildByTag(DressUpLayer::kGlassesTag);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getLocalZOrder(), 10);
    // The starting point may lie anywhere in this area, so the test checks its bounds rather than
    // a fixed place. The coordinates are in the dog's space, as the pair is the dog's child.
    EXPECT_GE(first->getPositionX(), 200.f);
    EXPECT_LE(first->getPositionX(), 800.f);
    EXPECT_GE(first->getPositionY(), 200.f);
    EXPECT_LE(first->getPositionY(), 600.f);
    m_director.runSeconds(0.3);

    choose(kGlasses, 2);
    engine::Node* second = dog->getChildByTag(DressUpLayer::kGlassesTag);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(first->getTag(), DressUpLayer::kOldGlassesTag);
    // The layer drops the old pair once it has shrunk. This reference keeps the node alive so that
    // its parent can still be asked for afterwards; the release below balances it.
    first->retain();
    // The shrinking takes 0.35 s: at 0.2 s the scale lies strictly between 0 and 1, and at 0.2 +
    // 0.2 = 0.4 s the pair has been removed.
    m_director.runSeconds(0.2);
    EXPECT_GT(first->getScale(), 0.f);
    EXPECT_LT(first->getScale(), 1.f) << "the old pair shrinks";
    m_director.runSeconds(0.2);
    EXPECT_EQ(first->getParent(), nullptr) << "and is gone after 0.35 s";
    first->release();

    m_director.runSeconds(1.0);
    // In the dog's space, so the pair stays on the face when the dog itself is moved.
    EXPECT_EQ(second->getPosition(), Vec2(155.f, 226.f));
    EXPECT_EQ(dog->getChildrenCount(), 1u);
    // The first pair was replaced before it had landed. A second star sound here would mean that
    // its pending arrival had outlived it.
    EXPECT_EQ(effectCount(kStarSound), 1u) << "only the remaining pair blinks";
    EXPECT_EQ(childrenOf<engine::ParticleSystem>(layer->getParticleLayer()).size(), 1u);
}

struct PlaceCase {
    const char* name;
    int category;
    // Number of the picture within its category. For a waving extra it also gives the second
    // picture: 2 leads to extras/2_1.png.
    int n;
    const char* sound;  // the cheer sound, or null
    bool cheering;      // a CheerChild
    bool twoPictures;   // an extra that waves between its two pictures
};

void PrintTo(const PlaceCase& c, std::ostream* out) {
    *out << c.name;
}

class DressUpPlaceTest : public DressUpTest, public ::testing::WithParamInterface<PlaceCase> {};

// Checks an arrival at three moments: at scale 0 right after the choice, at 0.4 s with no star
// yet, and at 0.4 + 0.25 = 0.65 s, when the item has full size and has blinked once.
TEST_P(DressUpPlaceTest, ADecorationPopsInOnTheBackgroundAndEndsInAStarBlink) {
    const PlaceCase& c = GetParam();
    DressUpLayer* layer = showPastIntro();
    choose(c.category, c.n);
    ASSERT_EQ(layer->getPlacedItems().size(), 1u);
    MovableItem* item = layer->getPlacedItems().front();
    EXPECT_EQ(item->getParent(), layer->getBackground());
    EXPECT_EQ(item->getLocalZOrder(), 100);
    EXPECT_TRUE(item->getTouchable());
    EXPECT_FLOAT_EQ(item->getScale(), 0.f);
    // In the background's coordinates. The right-hand 150 are left out, so the area is 1024 - 150
    // = 874 wide.
    EXPECT_EQ(item->getMoveRect(), engine::Rect(0, 0, 1024 - 150, 768));
    EXPECT_EQ(dynamic_cast<CheerChild*>(item) != nullptr, c.cheering);
    EXPECT_EQ(layer->getCheerChildren().size(), c.cheering ? 1u : 0u);
    if (c.cheering) {
        EXPECT_NE(item->getActionByTag(CheerChild::kCheerActionTag), nullptr);
    }
    if (c.sound) {
        EXPECT_EQ(effectCount(c.sound), 1u);
    }
    // Counts all effects, whatever their name. A decoration without a cheer sound must therefore
    // be silent, and one with a sound must play nothing besides it.
    EXPECT_EQ(m_env.audio().count("playEffect"), c.sound ? 1u : 0u);

    m_director.runSeconds(0.4);
    // At 0.4 s a waving extra is showing its second picture, so the waving has begun before the
    // pop-in is complete.
    if (c.twoPictures) {
        EXPECT_EQ(item->getPictureName(), "Content/dress/extras/" + std::to_string(c.n) + "_1.png");
    }
    EXPECT_EQ(effectCount(kStarSound), 0u);
    m_director.runSeconds(0.25);
    EXPECT_FLOAT_EQ(item->getScale(), 1.f);
    EXPECT_EQ(effectCount(kStarSound), 1u);
    const std::vector<engine::ParticleSystem*> blinks =
        childrenOf<engine::ParticleSystem>(layer->getParticleLayer());
    ASSERT_EQ(blinks.size(), 1u);
    EXPECT_EQ(blinks[0]->getLocalZOrder(), 20);
    const engine::Size& size = item->getContentSize();
    // The spread follows the item's size: a picture of 100 by 50 asks for a variance of (40, 20).
    EXPECT_EQ(blinks[0]->getPosVar(), Vec2(size.width * 0.4f, size.height * 0.4f));
    // The item sits in the background and the blink in the particle layer, so the two positions
    // can only be compared in world space. The small tolerance absorbs rounding in the transforms.
    const Vec2 centre = item->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f));
    EXPECT_NEAR(blinks[0]->getPositionX(), centre.x, 0.01f);
    EXPECT_NEAR(blinks[0]->getPositionY(), centre.y, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Decorations, DressUpPlaceTest,
    ::testing::Values(PlaceCase{"still_extra", kExtras, 3, nullptr, false, false},
                      PlaceCase{"waving_extra_2", kExtras, 2, nullptr, false, true},
                      PlaceCase{"waving_extra_29", kExtras, 29, nullptr, false, true},
                      PlaceCase{"first_child", kModels, 1, "Sounds/28_decoration3.mp3", true, false},
                      PlaceCase{"second_child", kModels, 2, "Sounds/29_decoration4.mp3", true, false},
                      PlaceCase{"third_child", kModels, 3, "Sounds/27_decoration2.mp3", true, false}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

TEST_F(DressUpPlaceTest, ATouchedDecorationIsBroughtInFrontOfTheOthers) {
    DressUpLayer* layer = showPastIntro();
    choose(kExtras, 3);
    choose(kExtras, 4);
    // Items start at scale 0, so the pop-in has to be over before a touch can meet them at their
    // full size.
    m_director.runSeconds(1.0);
    MovableItem* back = layer->getPlacedItems()[0];
    MovableItem* front = layer->getPlacedItems()[1];
    // Only 20 apart in both directions, so that the two pictures overlap and a touch near the
    // centre of one also meets the other.
    back->setPosition(400, 400);
    front->setPosition(420, 420);
    ASSERT_LT(back->getOrderOfArrival(), front->getOrderOfArrival());

    // Items take touches in the order they registered, so the one behind claims the overlap.
    m_director.touchDown(worldOf(back) + Vec2(10, 10));
    // Among children of equal z-order the later arrival is drawn on top. The item comes forward by
    // a new arrival number, and its z-order of 100 stays as it was.
    EXPECT_GT(back->getOrderOfArrival(), front->getOrderOfArrival());
    EXPECT_EQ(back->getLocalZOrder(), 100);
    m_director.touchUp(worldOf(back) + Vec2(10, 10));
}

// A decoration stays under the finger on every screen shape: the background it sits on is scaled by
// the real design scale, so a finger's move must be taken into the background's space.
struct DragShapeCase {
    const char* name;
    engine::Size frame;
};

void PrintTo(const DragShapeCase& c, std::ostream* out) {
    *out << c.name;
}

class DressUpDragTest : public DressUpTest, public ::testing::WithParamInterface<DragShapeCase> {
protected:
    // The screen layout is shared beyond this test, so the 4:3 layout is put back for those that
    // follow.
    void TearDown() override {
        vftest::layOutScreen(engine::Size(1024, 768));
        DressUpTest::TearDown();
    }
};

TEST_P(DressUpDragTest, ADraggedDecorationMovesAsFarAsTheFinger) {
    // Has to come before the layer is created, since the background is scaled for the screen it is
    // built on.
    vftest::layOutScreen(GetParam().frame);
    DressUpLayer* layer = showPastIntro();
    choose(kExtras, 3);
    m_director.runSeconds(1.0);
    MovableItem* item = layer->getPlacedItems().front();
    // Measures the centre through the item's own transform and so takes in the scale of the
    // background. The item's bare position would be in the background's units and not comparable
    // with the finger's path.
    const auto centreOf = [item] {
        const engine::Size& size = item->getContentSize();
        return item->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f));
    };
    const Vec2 before = centreOf();
    Vec2 finger = before;
    m_director.touchDown(finger);
    // Ten moves of 10 to the right, then ten of 10 upwards, add up to (100, 100).
    for (const Vec2 step : {Vec2(10, 0), Vec2(0, 10)}) {
        for (int i = 0; i < 10; ++i) {
            finger = finger + step;
            m_director.touchMove(finger);
        }
    }
    m_director.touchUp(finger);
    const Vec2 after = centreOf();
    // With a background scaled by 1.25, for example, adding the finger's 100 unconverted to the
    // item's position would carry the centre 125 across the screen.
    EXPECT_NEAR(after.x - before.x, 100.f, 0.01f);
    EXPECT_NEAR(after.y - before.y, 100.f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, DressUpDragTest,
                         ::testing::Values(DragShapeCase{"FourByThree", {1024, 768}},
                                           DragShapeCase{"SixteenByTen", {1280, 800}},
                                           DragShapeCase{"TwentyByNine", {2400, 1080}},
                                           DragShapeCase{"TwentyOneByNine", {2560, 1080}}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- reset -------------------------------------------------------------------------------------------

struct ResetCase {
    const char* name;
    int category;
    int n;
    double resetAfter;  // seconds after the choice: inside the flight or the pop-in
    // True for glasses, which lose their parent during the tap itself. Placed items are still
    // attached right after it and shrink first.
    bool goneAtOnce;
};

void PrintTo(const ResetCase& c, std::ostream* out) {
    *out << c.name;
}

class DressUpResetTest : public DressUpTest, public ::testing::WithParamInterface<ResetCase> {};

// Interrupts an arrival at various stages. The lists of placed items and cheering children are
// empty as soon as reset is pressed, even while the node is still shrinking on the background.
TEST_P(DressUpResetTest, ResetInTheMiddleOfAnArrivalLeavesNoItemAndNoStarBlink) {
    const ResetCase& c = GetParam();
    DressUpLayer* layer = showPastIntro();
    choose(c.category, c.n);
    // Glasses hang on the dog under their tag and are not among the placed items, so they are
    // looked up another way.
    engine::Node* item = c.category == kGlasses ? layer->getDog()->getChildByTag(DressUpLayer::kGlassesTag)
                                                : layer->getPlacedItems().front();
    ASSERT_NE(item, nullptr);
    item->retain();
    m_director.runSeconds(c.resetAfter);

    tapNode(layer->getButtonsLayer()->getResetButton());
    EXPECT_TRUE(layer->getPlacedItems().empty());
    EXPECT_TRUE(layer->getCheerChildren().empty());
    // Compares two truths, so it fails both when glasses linger and when a placed item vanishes
    // without its shrinking.
    EXPECT_EQ(item->getParent() == nullptr, c.goneAtOnce);
    m_director.runSeconds(0.25);
    EXPECT_EQ(item->getParent(), nullptr);
    // Long enough for the interrupted arrival to have run its course. A callback left over from it
    // would show up as a star sound or a new particle system.
    m_director.runSeconds(2.0);
    EXPECT_EQ(effectCount(kStarSound), 0u);
    EXPECT_TRUE(layer->getParticleLayer()->getChildren().empty());
    item->release();
}

INSTANTIATE_TEST_SUITE_P(Arrivals, DressUpResetTest,
                         ::testing::Values(ResetCase{"glasses_before_their_flight", kGlasses, 4, 0.5, true},
                                           ResetCase{"glasses_in_flight", kGlasses, 4, 1.0, true},
                                           ResetCase{"extra_popping_in", kExtras, 5, 0.2, false},
                                           ResetCase{"child_popping_in", kModels, 1, 0.3, false}),
                         [](const ::testing::TestParamInfo<ResetCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(DressUpResetTest, ThePressedResetShrinksThePlacedItemsOneAfterTheOther) {
    DressUpLayer* layer = showPastIntro();
    for (int n : {6, 7, 8})
        choose(kExtras, n);
    choose(kGlasses, 1);
    m_director.runSeconds(2.0);
    // A copy, because reset empties the layer's own list at once. The nodes are retained as well,
    // so they can be examined after they have left the background.
    const std::vector<MovableItem*> items = layer->getPlacedItems();
    for (MovableItem* item : items)
        item->retain();

    tapNode(layer->getButtonsLayer()->getResetButton());
    EXPECT_EQ(layer->getDog()->getChildByTag(DressUpLayer::kGlassesTag), nullptr);
    // Item i leaves at i x 0.1 + 0.05 + 0.15 s; the tap's second frame counts already.
    m_director.runSeconds(0.22);
    EXPECT_EQ(items[0]->getParent(), nullptr);
    // The third item has index 2 and leaves at 0.2 + 0.05 + 0.15 = 0.4 s, so it is still there
    // after 0.22 s. By 0.22 + 0.3 = 0.52 s all three are gone.
    EXPECT_NE(items[2]->getParent(), nullptr);
    m_director.runSeconds(0.3);
    for (MovableItem* item : items) {
        EXPECT_EQ(item->getParent(), nullptr);
        item->release();
    }
}

// --- next and the finish page --------------------------------------------------------------------------

using DressUpFinishTest = DressUpTest;

// Goes to the finish page with something from each category in place and a picker open. The picker
// has to go without sliding, or it would appear in the finished picture.
TEST_F(DressUpFinishTest, NextTurnsTheSceneIntoTheFinishPageAndRemovesAnOpenPickerAtOnce) {
    DressUpLayer* layer = showPastIntro();
    choose(kExtras, 9);
    choose(kModels, 3);
    choose(kGlasses, 5);
    m_director.runSeconds(2.0);
    // Recorded after the 2 s wait, when the arrivals are over, so the only difference found later
    // is the shift made by the finish page.
    std::vector<Vec2> before;
    for (MovableItem* item : layer->getPlacedItems())
        before.push_back(item->getPosition());
    tapNode(buttonOf(layer, kGlasses));
    CategoryLayer* picker = layer->getOpenPicker();
    ASSERT_NE(picker, nullptr);
    picker->retain();
    // Forgets the sounds of the decorations, so the count below covers only what the next button
    // plays.
    m_env.audio().clear();

    ButtonsLayer* bar = layer->getButtonsLayer();
    tapNode(bar->getNextButton());
    EXPECT_EQ(picker->getParent(), nullptr);
    EXPECT_EQ(layer->getOpenPicker(), nullptr);
    EXPECT_EQ(layer->getChildByTag(DressUpLayer::kPickerTag), nullptr);
    picker->release();

    EXPECT_EQ(effectCount("Sounds/30_yeah.mp3"), 1u);
    EXPECT_EQ(layer->getBackground()->getPictureName(), "Content/finishpage/bg_over.jpg");
    engine::Sprite* frame = nullptr;
    for (engine::Sprite* sprite : childrenOf<engine::Sprite>(layer->getBackground()))
        if (sprite->getPictureName() == "Content/finishpage/kz.png") frame = sprite;
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getPosition(), Vec2(389, 282));
    EXPECT_EQ(frame->getLocalZOrder(), 0);
    EXPECT_EQ(layer->getDog()->getPosition(), Vec2(565, 400));
    EXPECT_NE(layer->getDog()->getChildByTag(DressUpLayer::kGlassesTag), nullptr);
    ASSERT_EQ(layer->getPlacedItems().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        // The same shift as the dog's, from (473, 454.5) to (565, 400): 565 - 473 = 92 and 400 -
        // 454.5 = -54.5. Decorations thus keep their place relative to the dog. They can no longer
        // be dragged.
        EXPECT_EQ(layer->getPlacedItems()[i]->getPosition(), before[i] + Vec2(92.f, -54.5f));
        EXPECT_FALSE(layer->getPlacedItems()[i]->getTouchable());
    }

    EXPECT_FALSE(bar->getResetButton()->isVisible());
    EXPECT_TRUE(bar->getHomeButton()->isVisible());
    EXPECT_TRUE(bar->getPhotoButton()->isVisible());
    EXPECT_FALSE(bar->getNextButton()->isVisible());
    EXPECT_FALSE(layer->getCategoryMenu()->isVisible());

    engine::Node* loadingParent = nullptr;
    // Looks before each frame and stops at the first loading screen, within 30 frames or half a
    // second. Should none appear, the parent stays null and the comparison below fails.
    for (int frame = 0; frame < 30 && !loadingParent; ++frame) {
        if (AdLoadingLayerBase* loading = AdLoadingLayerBase::getCurrent())
            loadingParent = loading->getParent();
        m_director.runFrames(1);
    }
    EXPECT_EQ(loadingParent, layer->getParent()) << "the loading screen comes over the whole scene";
}

// The next button is live while the dog still slides in; its slide must not carry it past its place
// on the finish page.
TEST_F(DressUpFinishTest, NextPressedWhileTheDogSlidesInStillSeatsItOnTheFinishPage) {
    DressUpLayer* layer = show();
    m_director.runSeconds(0.3);
    ASSERT_NE(layer->getDog()->getPosition(), Vec2(473.f, 454.5f)) << "the dog is still on its way";
    // Calls the handler directly, at a moment when the slide is certain to be unfinished. The wait
    // after it gives a slide that had not been stopped the time to pull the dog away from (565,
    // 400).
    layer->onButtonClicked(layer->getButtonsLayer()->getNextButton());
    m_director.runSeconds(1.5);
    EXPECT_EQ(layer->getDog()->getPosition(), Vec2(565, 400));
}

// Looks at the balloons straight after the button, before a frame has run, so that they are all
// still at their starting height.
TEST_F(DressUpFinishTest, BalloonsStartBelowTheScreenAndRiseOutOfIt) {
    DressUpLayer* layer = showPastIntro();
    layer->onButtonClicked(layer->getButtonsLayer()->getNextButton());
    std::vector<engine::Node*> balloons;
    for (engine::Node* child : layer->getChildren())
        if (isBalloon(child)) balloons.push_back(child);
    ASSERT_EQ(balloons.size(), 20u);
    for (engine::Node* balloon : balloons) {
        EXPECT_EQ(balloon->getLocalZOrder(), 0);
        EXPECT_FLOAT_EQ(balloon->getPositionY(), -100.f);
        EXPECT_GE(balloon->getPositionX(), 0.f);
        // The range is wider than the 1024 of the screen, so a balloon may begin beyond the right
        // edge.
        EXPECT_LE(balloon->getPositionX(), 1200.f);
        EXPECT_FLOAT_EQ(balloon->getRotation(), 10.f);
    }
    m_director.runSeconds(4.5);
    const auto risen =
        std::count_if(layer->getChildren().begin(), layer->getChildren().end(),
                      [](engine::Node* n) { return isBalloon(n) && n->getPositionY() > 100.f; });
    EXPECT_GT(risen, 0);
    // The last can wait 0.1 + 0.8 x 19 s before its 4 s rise.
    m_director.runSeconds(15.0);
    // 4.5 + 15 = 19.5 s have passed by now. The latest balloon may start at 0.1 + 0.8 x 19 = 15.3
    // s and finishes 4 s later, at 19.3 s, so none may be left.
    EXPECT_TRUE(std::none_of(layer->getChildren().begin(), layer->getChildren().end(), isBalloon));
}

// Steps one frame at a time and notes each particle system when it first shows up, grouped by
// frame. At 60 frames a second, 0.75 s are 45 frames, and the 480 frames run here hold ten whole
// ticks.
TEST_F(DressUpFinishTest, FireworksBurstEveryThreeQuartersOfASecondInTheMiddleOfTheScreen) {
    DressUpLayer* layer = showPastIntro();
    layer->onButtonClicked(layer->getButtonsLayer()->getNextButton());
    KeepAlive seen;                               // a finished burst's address may go to the next one
    std::map<int64_t, std::vector<Vec2>> bursts;  // by the frame they appeared in
    const int64_t start = m_director.frames();
    for (int i = 0; i < 60 * 8; ++i) {
        m_director.runFrames(1);
        for (engine::Node* child : layer->getChildren()) {
            // hold answers true only for a node not met before, so a burst that lives for many
            // frames is entered once, under the frame of its birth.
            if (!dynamic_cast<engine::ParticleSystem*>(child) || !seen.hold(child)) continue;
            EXPECT_EQ(child->getLocalZOrder(), 100);
            bursts[m_director.frames() - start].push_back(child->getPosition());
        }
    }
    ASSERT_EQ(bursts.size(), 10u) << "8 s hold ten ticks of 0.75 s";
    int64_t previous = 0;
    std::set<size_t> counts;
    // The map is sorted by frame, so neighbouring entries are consecutive ticks. As previous
    // begins at 0, the first tick is also held to 45 frames after the button.
    for (const auto& [frame, points] : bursts) {
        EXPECT_EQ(frame - previous, 45) << "every 0.75 s";
        previous = frame;
        EXPECT_GE(points.size(), 2u);
        EXPECT_LE(points.size(), 5u);
        counts.insert(points.size());
        for (const Vec2& p : points) {
            // The middle is the screen without a tenth at each side: 102.4 to 921.6 of 1024
            // across, and 76.8 to 691.2 of 768 up.
            EXPECT_GE(p.x, 102.4f);
            EXPECT_LE(p.x, 921.6f);
            EXPECT_GE(p.y, 76.8f);
            EXPECT_LE(p.y, 691.2f);
        }
    }
    EXPECT_GT(counts.size(), 1u) << "the number of bursts varies";
}

// --- the photo's click lock ---------------------------------------------------------------------------

using DressUpPhotoTest = DressUpTest;

// Presses the photo button three times: the first press saves and locks, the second finds the lock
// and saves nothing, and the third saves again once the lock has run out. Saves are counted by
// their log lines.
TEST_F(DressUpPhotoTest, ASecondPhotoWithinOneSecondIsIgnored) {
    DressUpLayer* layer = showPastIntro();
    ButtonsLayer* bar = layer->getButtonsLayer();
    layer->onButtonClicked(bar->getNextButton());
    m_director.runSeconds(1.0);
    const char* kSaved = "Android: AlumnAdapter::saveToAlumn at";

    tapNode(bar->getPhotoButton());
    EXPECT_TRUE(layer->isClickLocked());
    // The handler logs the lock as it stood before the press: 0 here, where the press goes
    // through, and 1 for the press that is ignored.
    EXPECT_TRUE(m_director.hasLogLine("share......m_bClicked = 0"));
    EXPECT_EQ(m_director.countLogLines(kSaved), 1u);

    // The gallery's answer swallows touches, so the bar's report comes straight here.
    m_director.runSeconds(0.2);
    layer->onButtonClicked(bar->getPhotoButton());
    EXPECT_TRUE(m_director.hasLogLine("share......m_bClicked = 1"));
    EXPECT_EQ(m_director.countLogLines(kSaved), 1u);

    // The answer pauses the scene while it is up, and the lock's timer with it.
    std::vector<Dialog*> dialogs = childrenOf<Dialog>(m_director.director()->getRunningScene());
    // Still a single dialog after two presses, so the ignored one did not bring up an answer
    // either.
    ASSERT_EQ(dialogs.size(), 1u);
    m_director.runSeconds(0.5);
    tapNode(dialogs[0]->getPositiveButton());
    // Time spent under the dialog does not wear down the lock, so it gets a full second after the
    // dialog has been answered.
    m_director.runSeconds(1.0);
    ASSERT_FALSE(layer->isClickLocked());
    layer->onButtonClicked(bar->getPhotoButton());
    // The log was never cleared, so 2 means the first save plus this one.
    EXPECT_EQ(m_director.countLogLines(kSaved), 2u);
    EXPECT_TRUE(layer->isClickLocked());
}

}  // namespace
}  // namespace vftest
