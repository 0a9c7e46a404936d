/*
 * Exercises the button bar that scenes carry: where its buttons stand, which presses it reports,
 * how the next button pulses and how the home button asks before leaving. Most tests put the bar
 * in a small host layer that acts as its delegate, so a tap travels from the director through the
 * bar and ends as a tag in the host's list. Sounds, music and log lines are read from recordings,
 * and the notice that reveals the next button goes through the shared notification center. The
 * last tests delete a picture from the test's own folder before building a bar, to see what the
 * bar does without it.
 */
#include "Shell/ButtonsLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <vector>

#include "Component/VornVisibleRect.h"
#include "SceneTestBase.h"
#include "Shell/ButtonsDelegate.h"
#include "Shell/Dialog.h"
#include "Shell/HomeScene.h"
#include "Shell/NotifyNames.h"
#include "engine/actions/Repeat.h"
#include "engine/audio/recording/RecordingAudioBackend.h"
#include "engine/core/NotificationCenter.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TransitionFade.h"
#include "support/EnginePrinters.h"

namespace {

using namespaceVorn::VornVisibleRect;

constexpr const char* kButtonSound = "Sounds/button.mp3";
constexpr const char* kMusic = "Sounds/1_BGM.mp3";

// A scene layer that carries the bar and writes down the tags it is told of.
class BarHost : public engine::Layer, public ButtonsDelegate {
public:
    static BarHost* create() {
        auto* host = new BarHost();
        host->init();
        host->autorelease();
        return host;
    }
    bool init() override {
        if (!engine::Layer::init()) return false;
        m_pBar = ButtonsLayer::create();
        // The host is both parent and delegate, so presses come back to onButtonClicked() below.
        m_pBar->setDelegate(this);
        addChild(m_pBar, 4);
        return true;
    }
    void onButtonClicked(engine::Node* node) override { m_tags.push_back(node->getTag()); }

    // A plain pointer: the bar lives as long as the host keeps it as a child, and a test that
    // removes it must retain it first.
    ButtonsLayer* m_pBar = nullptr;
    // Tags in the order the presses were reported, so tests can check order as well as number.
    std::vector<int> m_tags;
};

class ButtonsLayerTest : public vftest::SceneTestBase {
protected:
    // The bar is on the stage and has had one frame before a test body starts.
    void SetUp() override {
        SceneTestBase::SetUp();
        m_pHost = BarHost::create();
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(m_pHost);
        m_director.director()->runWithScene(scene);
        m_director.runFrames(1);
    }
    ButtonsLayer* bar() const { return m_pHost->m_pBar; }
    size_t buttonSounds() const { return m_env.audio().count("playEffect", kButtonSound); }
    // A jelly wobble lasts 0.58 s; pressing again after it keeps the button where it was.
    void press(engine::Node* button) {
        tapNode(button);
        m_director.runSeconds(0.6);
    }

    BarHost* m_pHost = nullptr;
};

struct LayoutCase {
    engine::Size screen;
    // Home and reset share one spot, next and photo the other. In all the cases below both spots
    // have the same x, and the bottom one lies 546 units under the top one: 706 - 160 on the 4:3
    // screen.
    engine::Vec2 top;     // home and reset
    engine::Vec2 bottom;  // next and photo
};
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << "screen " << testing::PrintToString(c.screen);
}

class ButtonsLayerLayoutTest : public vftest::SceneTestBase,
                               public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ButtonsLayerLayoutTest, ButtonsKeepToTheRightCornersWholeOnScreen) {
    // The screen is set before the bar is created, so that the bar is laid out for it.
    useScreen(GetParam().screen);
    ButtonsLayer* bar = ButtonsLayer::create();
    ASSERT_NE(bar, nullptr);
    struct Expected {
        engine::MenuItem* button;
        int tag;
        engine::Vec2 position;
        bool visible;
    };
    // A new bar shows home and next; reset and photo, which stand in the same spots, start hidden.
    const Expected buttons[] = {
        {bar->getHomeButton(), ButtonsLayer::kTagHome, GetParam().top, true},
        {bar->getResetButton(), ButtonsLayer::kTagReset, GetParam().top, false},
        {bar->getNextButton(), ButtonsLayer::kTagNext, GetParam().bottom, true},
        {bar->getPhotoButton(), ButtonsLayer::kTagPhoto, GetParam().bottom, false},
    };
    for (const Expected& expected : buttons) {
        ASSERT_NE(expected.button, nullptr);
        SCOPED_TRACE(expected.tag);
        EXPECT_EQ(expected.button->getTag(), expected.tag);
        // The tolerance covers expected values rounded to two decimals, such as 1305.33.
        EXPECT_NEAR(worldOf(expected.button).x, expected.position.x, 0.01);
        EXPECT_NEAR(worldOf(expected.button).y, expected.position.y, 0.01);
        EXPECT_EQ(expected.button->isVisible(), expected.visible);
    }
}

// On the 4:3 screen the buttons stand 1024 - 964 = 60 units from the right edge, the top ones 768
// - 706 = 62 below the upper edge. On the square screen the right edge limits them: half a button
// and the pulse take 16 + 1.6 units, and 1194.67 - 17.6 = 1177.07.
INSTANTIATE_TEST_SUITE_P(Screens, ButtonsLayerLayoutTest,
                         ::testing::Values(LayoutCase{{1024, 768}, {964, 706}, {964, 160}},
                                           LayoutCase{{1920, 1080}, {1305.33f, 834}, {1305.33f, 288}},
                                           LayoutCase{{1280, 800}, {1168.8f, 782.8f}, {1168.8f, 236.8f}},
                                           // The screen shows x from 170.67 to 1194.67: the 32-unit
                                           // buttons come in until whole, with room to pulse (1.6).
                                           LayoutCase{{1080, 1080}, {1177.07f, 834}, {1177.07f, 288}}));

TEST_F(ButtonsLayerTest, NextAnswersItsFirstPressOnlyWhileTheOtherButtonsAnswerEveryPress) {
    // Reset takes the spot that home gives up, so the taps on reset can't land on home.
    bar()->setResetVisible(true);
    bar()->setHomeVisible(false);
    bar()->setShareVisible();
    bar()->setNextHidden();
    bar()->setNextVisible(true, false);

    press(bar()->getNextButton());
    press(bar()->getNextButton());
    press(bar()->getResetButton());
    // Photo stands where next does; scenes show one of the two.
    bar()->getNextButton()->setVisible(false);
    press(bar()->getPhotoButton());
    press(bar()->getResetButton());

    EXPECT_EQ(m_pHost->m_tags, (std::vector<int>{ButtonsLayer::kTagNext, ButtonsLayer::kTagReset,
                                                 ButtonsLayer::kTagPhoto, ButtonsLayer::kTagReset}));
    // Five presses give five log lines but only four sounds and four tags: the second press on
    // next reaches the click handler, which then neither plays the sound nor tells the delegate.
    EXPECT_EQ(buttonSounds(), 4u);
    EXPECT_EQ(m_director.countLogLines("ButtonsLayer::_onBtnClicked"), 5u);
}

TEST_F(ButtonsLayerTest, HiddenNextPulsesAroundItsScaleOnceTheNoticeArrives) {
    engine::MenuItemSprite* next = bar()->getNextButton();
    bar()->setNextHidden();
    // The scale is changed before the notice so that the test can tell a pulse around the button's
    // own scale from one around 1. A tenth either way of 2 gives the limits 1.8 and 2.2 checked
    // below.
    next->setScale(2.f);
    engine::NotificationCenter::getInstance()->postNotification(kNotifyShowNextNotice);
    EXPECT_TRUE(next->isVisible());
    engine::Action* pulse = next->getActionByTag(ButtonsLayer::kPulseActionTag);
    ASSERT_NE(pulse, nullptr);
    // One less than the largest 32-bit unsigned number, so in practice the pulse never runs out.
    EXPECT_EQ(static_cast<engine::Repeat*>(pulse)->getTimes(), 4294967294u);

    float lowest = 2.f;
    float highest = 2.f;
    for (int frame = 0; frame < 120; ++frame) {
        m_director.runFrames(1);
        lowest = std::min(lowest, next->getScale());
        highest = std::max(highest, next->getScale());
        // A second notice, or a request to hide, leaves the running pulse alone.
        if (frame == 30) {
            engine::NotificationCenter::getInstance()->postNotification(kNotifyShowNextNotice);
            bar()->setNextVisible(false, true);
        }
    }
    // The same action object shows that the pulse wasn't replaced. A pulse begun anew in mid-swing
    // could take the scale of that moment as its middle and drift past the limits below.
    EXPECT_EQ(next->getActionByTag(ButtonsLayer::kPulseActionTag), pulse);
    EXPECT_TRUE(next->isVisible());
    EXPECT_NEAR(highest, 2.2f, 1e-4);
    EXPECT_NEAR(lowest, 1.8f, 1e-4);
}

TEST_F(ButtonsLayerTest, TheNoticeIsHeardOnlyWhileTheBarIsOnTheStage) {
    // This bar is never added to a scene, while the other one has been on the stage and is then
    // taken off; neither may react to the notice.
    ButtonsLayer* neverShown = ButtonsLayer::create();
    neverShown->setNextHidden();
    ButtonsLayer* left = bar();
    // Removing the bar drops the host's hold on it, so the test keeps its own until the last
    // check.
    left->retain();
    left->setNextHidden();
    m_pHost->removeChild(left);

    engine::NotificationCenter::getInstance()->postNotification(kNotifyShowNextNotice);
    EXPECT_FALSE(neverShown->getNextButton()->isVisible());
    EXPECT_FALSE(left->getNextButton()->isVisible());
    left->release();
}

TEST_F(ButtonsLayerTest, HomeAsksInTheSceneLayerAndCancellingLeavesTheSceneAsItWas) {
    press(bar()->getHomeButton());
    // An empty name means that no music is playing: it stops as soon as the question appears.
    EXPECT_EQ(m_env.audio().musicName(), "");
    Dialog* dialog = findDialog(m_pHost);
    ASSERT_NE(dialog, nullptr);
    // The dialog belongs to the scene's layer and not to the bar, so it is looked for under the
    // host.
    EXPECT_EQ(dialog->getParent(), m_pHost);
    EXPECT_EQ(dialog->getLocalZOrder(), 1000);
    ASSERT_NE(dialog->getContentLabel(), nullptr);
    EXPECT_EQ(dialog->getContentLabel()->getString(), "Are you sure you want to start over?");
    // The scene hears of the press while the question is up.
    EXPECT_EQ(m_pHost->m_tags, std::vector<int>{ButtonsLayer::kTagHome});
    EXPECT_EQ(buttonSounds(), 1u);

    engine::Scene* scene = m_director.director()->getRunningScene();
    answer(dialog, false);
    m_director.runSeconds(1.0);
    EXPECT_EQ(m_director.director()->getRunningScene(), scene);
    EXPECT_EQ(countDialogs(m_pHost), 0u);
    // Cancelling starts the music again and resumes the effects once, while the running scene
    // stays the same object.
    EXPECT_EQ(m_env.audio().musicName(), kMusic);
    EXPECT_EQ(m_env.audio().count("resumeAllEffects"), 1u);
}

TEST_F(ButtonsLayerTest, ConfirmingHomeRestartsTheMusicAndFadesHomeUnderTheLoadingScreen) {
    press(bar()->getHomeButton());
    answer(findDialog(m_pHost), true, 0);
    // The loading screen is watched from the moment of the answer, and the parent it had is kept
    // to compare with the home scene.
    engine::Node* loadingParent = watchLoadingScreen(0.5);
    EXPECT_EQ(m_env.audio().musicName(), kMusic);
    EXPECT_TRUE(m_director.hasLogLine("full-screen ad (type 1)"));

    auto* fade = dynamic_cast<engine::TransitionFade*>(m_director.director()->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.75f);
    HomeScene* home = runningLayer<HomeScene>();
    ASSERT_NE(home, nullptr);
    // The loading screen hangs on the incoming home scene and not on the one being left.
    EXPECT_EQ(loadingParent, home->getParent());
    // 0.8 s outlasts the 0.75 s fade, so the running scene is then the home scene itself instead
    // of the transition that wrapped it.
    m_director.runSeconds(0.8);
    EXPECT_EQ(runningLayer<HomeScene>(), home);
    EXPECT_EQ(m_director.director()->getRunningScene(), home->getParent());
}

TEST_F(ButtonsLayerTest, HomeWhileAnotherDialogIsUpOnlyStopsTheMusicAndIsStillReported) {
    Dialog* first = Dialog::create(engine::Size(580, 450), nullptr, 2);
    m_pHost->addChild(first, 9999);
    m_director.runFrames(1);

    // The first dialog swallows every touch, so the press comes another way.
    bar()->getHomeButton()->activate();
    // The count stays at one: no second question is put over the first, though the music stops and
    // the delegate still hears of the press.
    EXPECT_EQ(countDialogs(m_pHost), 1u);
    EXPECT_EQ(m_env.audio().musicName(), "");
    EXPECT_EQ(m_pHost->m_tags, std::vector<int>{ButtonsLayer::kTagHome});
    answer(first, false);
}

}  // namespace

struct MissingPictureCase {
    const char* picture;
    // How many of the bar's four button getters return null once the picture is gone.
    size_t buttonsLeftOut;
};
void PrintTo(const MissingPictureCase& c, std::ostream* os) {
    *os << c.picture;
}

class ButtonsLayerMissingPictureTest : public vftest::SceneTestBase,
                                       public ::testing::WithParamInterface<MissingPictureCase> {};

TEST_P(ButtonsLayerMissingPictureTest, BarGoesOnWithoutTheButtonWhosePictureIsMissing) {
    // Only the copy under the test's root folder is deleted. The file lookup cache is purged next,
    // so that an earlier lookup can't still report the picture as present.
    std::filesystem::remove(m_env.root() / GetParam().picture);
    engine::FileUtils::getInstance()->purgeCachedEntries();
    ButtonsLayer* bar = ButtonsLayer::create();
    ASSERT_NE(bar, nullptr);
    const engine::MenuItem* buttons[] = {bar->getHomeButton(), bar->getPhotoButton(), bar->getResetButton(),
                                         bar->getNextButton()};
    EXPECT_EQ(static_cast<size_t>(std::count(std::begin(buttons), std::end(buttons), nullptr)),
              GetParam().buttonsLeftOut);
    // The missing picture is logged by name once, not each time the bar is used.
    EXPECT_EQ(m_director.countLogLines(GetParam().picture), 1u);

    engine::Scene* scene = engine::Scene::create();
    scene->addChild(bar);
    m_director.director()->runWithScene(scene);
    m_director.runFrames(1);
    // From here on nothing is compared: the calls that show and hide buttons, and the notice, must
    // simply run without failing on a null button.
    bar->setNextHidden();
    bar->setResetVisible(true);
    bar->setHomeVisible(true);
    bar->setShareVisible();
    engine::NotificationCenter::getInstance()->postNotification(kNotifyShowNextNotice);
    m_director.runSeconds(0.5);
}

// The photo button is the finish page's way on: it never goes missing with its picture.
INSTANTIATE_TEST_SUITE_P(Pictures, ButtonsLayerMissingPictureTest,
                         ::testing::Values(MissingPictureCase{"Content/UI/home.png", 1},
                                           MissingPictureCase{"Content/UI/photo.png", 0},
                                           MissingPictureCase{"Content/UI/reset.png", 1},
                                           MissingPictureCase{"Content/UI/right.png", 1}));

// A plain TEST_F on a fixture that takes parameters: it runs once without one, so it names the
// picture itself and must not call GetParam().
TEST_F(ButtonsLayerMissingPictureTest, AMissingPhotoPictureGivesACaptionedButtonThatReportsItsPress) {
    std::filesystem::remove(m_env.root() / "Content/UI/photo.png");
    engine::FileUtils::getInstance()->purgeCachedEntries();
    BarHost* host = BarHost::create();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(host);
    m_director.director()->runWithScene(scene);
    m_director.runFrames(1);
    ButtonsLayer* bar = host->m_pBar;
    engine::MenuItem* photo = bar->getPhotoButton();
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->getTag(), ButtonsLayer::kTagPhoto);
    EXPECT_FALSE(photo->isVisible());
    EXPECT_EQ(worldOf(photo), engine::Vec2(964, 160)) << "where the picture's button stands";
    std::string caption;
    for (engine::Node* child : photo->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child)) caption = label->getString();
    EXPECT_EQ(caption, "Photo");

    // Next shares the photo button's spot and would otherwise be in the way of the tap.
    bar->setNextHidden();
    bar->setShareVisible();
    tapNode(photo);
    m_director.runSeconds(0.6);
    EXPECT_EQ(host->m_tags, std::vector<int>{ButtonsLayer::kTagPhoto});
}
