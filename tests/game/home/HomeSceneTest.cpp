/*
 * Drives the real home scene on a headless director and checks its layout, entrance, buttons, quit
 * question and behaviour without its pictures. Layout tests only create the scene, so they see it
 * before its animations start. The timed tests put it on stage through show(), which notes the
 * start time in m_start, and then advance the clock to moments counted from there. Results are
 * read from the nodes, the director's log and the recorded audio calls. Picture tests change the
 * files on disk and purge the file cache before the scene is built, since a later change would
 * come too late.
 */
#include "Shell/HomeScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "Component/VornVisibleRect.h"
#include "SceneTestBase.h"
#include "Shell/Dialog.h"
#include "Shell/PersistKeys.h"
#include "Shell/SoundUtil.h"
#include "Tracking/SleepLayer.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/audio/recording/RecordingAudioBackend.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TransitionFade.h"
#include "support/EnginePrinters.h"

namespace {

using namespaceVorn::VornVisibleRect;

constexpr const char* kButtonSound = "Sounds/button.mp3";
constexpr const char* kMusic = "Sounds/1_BGM.mp3";
constexpr const char* kSoundOn = "Content/play/sound_on.png";
constexpr const char* kSoundOff = "Content/play/sound_off.png";

// Gives the picture name of a menu item's image, or an empty string when the image is null or not
// a sprite. The empty string is static because a reference to it leaves the function.
const std::string& pictureOf(engine::Node* image) {
    static const std::string none;
    auto* sprite = dynamic_cast<engine::Sprite*>(image);
    return sprite ? sprite->getPictureName() : none;
}

class HomeSceneTest : public vftest::SceneTestBase {
protected:
    // Runs the home scene as the first scene, so its entering transition ends at once.
    // The entrance starts in the first frame; m_start is the time before it.
    HomeScene* show() {
        m_director.director()->runWithScene(HomeScene::scene());
        m_start = m_director.seconds();
        m_director.runFrames(1);
        return runningLayer<HomeScene>();
    }

    // Stays 0 until show() runs. runUntil() takes absolute director time, so entrance moments have
    // to be added to this value.
    double m_start = 0;
};

// Expected world positions for one screen size. The real area is twice the Play position, and the
// side buttons' height is 100 plus half of what the area has above 768: for 1920 x 1080 the area
// is 1024 high, so 100 + (1024 - 768) / 2 = 228. The right button's x is the area's width less
// 159, here 1365.33 - 159 = 1206.33.
struct HomeLayoutCase {
    engine::Size screen;
    engine::Vec2 play;
    engine::Vec2 sound;
    engine::Vec2 moreGames;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Failures then name the screen instead of dumping bytes.
void PrintTo(const HomeLayoutCase& c, std::ostream* os) {
    *os << "screen " << testing::PrintToString(c.screen);
}

class HomeSceneLayoutTest : public vftest::SceneTestBase,
                            public ::testing::WithParamInterface<HomeLayoutCase> {};

TEST_P(HomeSceneLayoutTest, PlaySitsInTheMiddleAndTheSideButtons159UnitsFromTheEdges) {
    // The screen must be set before create(), because the positions are read straight after it and
    // no frame runs that could lay the scene out again.
    useScreen(GetParam().screen);
    HomeScene* home = HomeScene::create();
    ASSERT_NE(home, nullptr);
    struct Expected {
        engine::MenuItem* button;
        int tag;
        engine::Vec2 position;
    };
    const Expected buttons[] = {
        {home->getPlayButton(), HomeScene::kTagPlay, GetParam().play},
        {home->getSoundButton(), HomeScene::kTagSound, GetParam().sound},
        {home->getMoreGamesButton(), HomeScene::kTagMoreGames, GetParam().moreGames},
    };
    for (const Expected& expected : buttons) {
        // The tag in the trace tells which of the three buttons a failure in this shared loop
        // belongs to.
        SCOPED_TRACE(expected.tag);
        ASSERT_NE(expected.button, nullptr);
        EXPECT_EQ(expected.button->getParent(), home->getMenu());
        EXPECT_EQ(expected.button->getTag(), expected.tag);
        // The expected values are rounded to two decimals, 682.67 for 682.666..., hence the
        // tolerance of 0.01.
        EXPECT_NEAR(worldOf(expected.button).x, expected.position.x, 0.01);
        EXPECT_NEAR(worldOf(expected.button).y, expected.position.y, 0.01);
    }
    // The scene is not on stage yet, so this is the state the entrance starts from: thirty times
    // as wide and with no height.
    EXPECT_FLOAT_EQ(home->getPlayButton()->getScaleX(), 30.f);
    EXPECT_FLOAT_EQ(home->getPlayButton()->getScaleY(), 0.f);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, HomeSceneLayoutTest,
    ::testing::Values(HomeLayoutCase{{1024, 768}, {512, 384}, {159, 100}, {865, 100}},
                      HomeLayoutCase{{1920, 1080}, {682.67f, 512}, {159, 228}, {1206.33f, 228}},
                      HomeLayoutCase{{1280, 1024}, {546.13f, 409.6f}, {159, 125.6f}, {933.27f, 125.6f}}));

// On a square screen the screen shows x 170.67 to 1194.67 of the real area: 159 units from the real
// area's edges would cut the side buttons, so they are moved in until whole, against the screen's edges.
TEST_F(HomeSceneTest, OnASquareScreenTheSideButtonsAreMovedInUntilWhole) {
    useScreen(engine::Size(800, 800));
    HomeScene* home = HomeScene::create();
    ASSERT_NE(home, nullptr);
    // The real area is 1365.33 wide with its middle at 682.67, and the square screen shows 1024 of
    // it: 682.67 - 512 = 170.67 and 682.67 + 512 = 1194.67.
    const float left = 170.67f, right = 1194.67f;
    engine::MenuItemSprite* sound = home->getSoundButton();
    engine::MenuItemSprite* more = home->getMoreGamesButton();
    ASSERT_TRUE(sound && more);
    // The position less half the width is the outer edge only for a centred anchor and a scale of
    // 1, which holds here before any wobble.
    EXPECT_NEAR(worldOf(sound).x - sound->getContentSize().width * 0.5f, left, 0.01);
    EXPECT_NEAR(worldOf(more).x + more->getContentSize().width * 0.5f, right, 0.01);
    EXPECT_NEAR(worldOf(sound).y, 228, 0.01);
    EXPECT_NEAR(worldOf(home->getPlayButton()).x, 682.67f, 0.01);
}

// Records the Play button's scale frame by frame and then looks for the turning points in the
// samples, so the bounds can be given in frames rather than at guessed moments.
TEST_F(HomeSceneTest, PlayIsAFlatLineFor02SecondsThenSnapsToFullSizeWobblesAndBreathes) {
    HomeScene* home = show();
    ASSERT_NE(home, nullptr);
    engine::MenuItem* play = home->getPlayButton();
    struct Sample {
        double t;
        float x, y;
    };
    // show() has already run one frame, so the first sample is taken here, ahead of the loop, or
    // that frame would be lost.
    std::vector<Sample> samples{{m_director.seconds() - m_start, play->getScaleX(), play->getScaleY()}};
    for (int frame = 0; frame < 50; ++frame) {
        m_director.runFrames(1);
        samples.push_back({m_director.seconds() - m_start, play->getScaleX(), play->getScaleY()});
    }
    // A value of -1 means the moment was not seen. The ASSERT_GT checks below then stop the test,
    // as -1 is not greater than any earlier moment.
    double lastFlat = -1;
    double firstFull = -1;
    double firstWobble = -1;
    for (const Sample& s : samples) {
        // Overwritten by later flat samples, so it ends as the last flat frame, while the two
        // below keep their first hit.
        if (s.y < 1e-5f) lastFlat = s.t;
        if (firstFull < 0 && std::abs(s.x - 1.f) < 1e-5f && std::abs(s.y - 1.f) < 1e-5f) firstFull = s.t;
        // Counts only once full size was reached; otherwise the flat line itself, with a height of
        // 0, would pass for a wobble.
        if (firstFull >= 0 && firstWobble < 0 && s.y < 0.999f) firstWobble = s.t;
    }
    const double frame = vftest::HeadlessDirector::kFrameSeconds;
    // The last flat sample must lie within one frame before 0.2 s. The 1e-9 absorbs rounding in
    // the summed frame times.
    EXPECT_GE(lastFlat, 0.2 - frame - 1e-9);
    EXPECT_LT(lastFlat, 0.2 + 1e-9);
    ASSERT_GT(firstFull, lastFlat);
    EXPECT_LE(firstFull - lastFlat, 0.05 + 1e-9);
    ASSERT_GT(firstWobble, firstFull);
    EXPECT_LE(firstWobble - firstFull, 2 * frame + 1e-9);
    // The wobble ends at 0.83 s; a second later the breathing stands at its widest.
    m_director.runUntil(m_start + 0.83 + 1.0);
    EXPECT_NEAR(play->getScaleX(), 1.1f, 0.01f);
    EXPECT_NEAR(play->getScaleY(), 1.1f, 0.01f);
}

// Brackets the start of each wobble by 0.05 s: the sound button is still at rest at 0.4 s and
// squashed at 0.45 s, the other one follows 0.2 s later. The moments must be visited in rising
// order, since the clock only runs forward.
TEST_F(HomeSceneTest, SideButtonsWobbleInTurn) {
    HomeScene* home = show();
    m_director.runUntil(m_start + 0.4);
    EXPECT_FLOAT_EQ(home->getSoundButton()->getScaleY(), 1.f);
    m_director.runUntil(m_start + 0.45);
    EXPECT_LT(home->getSoundButton()->getScaleY(), 1.f);
    m_director.runUntil(m_start + 0.6);
    EXPECT_FLOAT_EQ(home->getMoreGamesButton()->getScaleY(), 1.f);
    m_director.runUntil(m_start + 0.65);
    EXPECT_LT(home->getMoreGamesButton()->getScaleY(), 1.f);
}

TEST_F(HomeSceneTest, SoundButtonFlipsTheSwitchAndShowsItOnBothPictures) {
    HomeScene* home = show();
    engine::MenuItemSprite* sound = home->getSoundButton();
    EXPECT_EQ(pictureOf(sound->getNormalImage()), kSoundOn);
    m_director.runSeconds(1.2);
    struct Step {
        bool on;
        const char* picture;
        const char* music;
        size_t buttonSounds;  // the press sounds before the switch flips
    };
    // The effect count is cumulative and a press is heard only if sound was on before it. The
    // first tap is heard (1), the second comes while sound is off and adds nothing (still 1), the
    // third is heard again (2).
    const Step steps[] = {
        {false, kSoundOff, "", 1u}, {true, kSoundOn, kMusic, 1u}, {false, kSoundOff, "", 2u}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.picture);
        tapNode(sound);
        m_director.runSeconds(0.6);
        EXPECT_EQ(SoundUtil::getInstance()->isSoundOn(), step.on);
        EXPECT_EQ(pictureOf(sound->getNormalImage()), step.picture);
        auto* selected = dynamic_cast<engine::Sprite*>(sound->getSelectedImage());
        ASSERT_NE(selected, nullptr);
        EXPECT_EQ(selected->getPictureName(), step.picture);
        // The pressed look is the same picture under a grey tint, so a flip has to renew the tint
        // together with the picture.
        EXPECT_EQ(selected->getColor(), engine::Color3B(166, 166, 166));
        EXPECT_EQ(m_env.audio().musicName(), step.music);
        EXPECT_EQ(m_env.audio().count("playEffect", kButtonSound), step.buttonSounds);
    }
}

TEST_F(HomeSceneTest, SwitchedOffSoundIsStoredAndShownByTheNextHomeScene) {
    HomeScene* home = show();
    home->switchSoundOn();
    // Reloading drops the values held in memory, so the check reads what was really stored. The
    // default of true makes a missing key fail the test.
    engine::KeyValueStore::getInstance()->reload();
    EXPECT_FALSE(engine::KeyValueStore::getInstance()->getBoolForKey(kKeySound, true));

    HomeScene* again = HomeScene::create();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(pictureOf(again->getSoundButton()->getNormalImage()), kSoundOff);
}

// The second key press does reach the scene, as the two log lines show, but an open dialog keeps
// it from adding another.
TEST_F(HomeSceneTest, BackTwiceAsksOnceAndKeepsTheMusic) {
    HomeScene* home = show();
    m_director.pressBack();
    m_director.pressBack();
    EXPECT_EQ(m_director.countLogLines("HomeScene::onKeyBack()"), 2u);
    EXPECT_EQ(countDialogs(home), 1u);
    Dialog* dialog = findDialog(home);
    EXPECT_EQ(dialog->getParent(), home);
    EXPECT_EQ(dialog->getLocalZOrder(), 9999);
    EXPECT_EQ(dialog->getContentLabel()->getString(), "Are you sure you want to quit the game?");
    EXPECT_EQ(m_env.audio().musicName(), kMusic);
    answer(dialog, false);
}

TEST_F(HomeSceneTest, NoPausesOnlyTheLayerAndItsBackgroundWhileAskedAndLeavesTheSceneAsItWas) {
    HomeScene* home = show();
    m_director.runSeconds(1.0);
    int ticks = 0;
    // A timer on the layer itself shows whether the layer is paused; the long move below does the
    // same for the background.
    home->schedule([&ticks](float) { ++ticks; }, "probe");
    auto* background = dynamic_cast<engine::Sprite*>(home->getChildByTag(0));
    ASSERT_NE(background, nullptr);
    // Ten seconds for 100 units is 10 units a second, slow enough that the move is still under way
    // when the test ends.
    background->runAction(engine::MoveBy::create(10.f, engine::Vec2(100, 0)));
    engine::Scene* scene = m_director.director()->getRunningScene();

    m_director.pressBack();
    Dialog* dialog = findDialog(home);
    ASSERT_NE(dialog, nullptr);
    // The dialog grows for 0.3 s, so the paused values are taken after that and compared half a
    // second later.
    m_director.runSeconds(0.4);
    const int ticksPaused = ticks;
    const float xPaused = background->getPositionX();
    const float playScale = home->getPlayButton()->getScale();
    m_director.runSeconds(0.5);
    EXPECT_EQ(ticks, ticksPaused);
    EXPECT_EQ(background->getPositionX(), xPaused);
    // The Play button's breathing goes on under the dialog: the pause does not reach the menu's
    // children.
    EXPECT_NE(home->getPlayButton()->getScale(), playScale);

    answer(dialog, false);
    EXPECT_EQ(countDialogs(home), 0u);
    m_director.runFrames(10);
    EXPECT_GT(ticks, ticksPaused);
    // Further right than where it stopped, so the move was resumed and not dropped.
    EXPECT_GT(background->getPositionX(), xPaused);
    EXPECT_EQ(m_director.director()->getRunningScene(), scene);
    EXPECT_FALSE(m_director.director()->isEnded());
    EXPECT_FALSE(m_director.hasLogLine("end of session"));
    EXPECT_EQ(m_env.audio().musicName(), kMusic);
}

TEST_F(HomeSceneTest, YesEndsTheSessionWithTheHostAndThenTheGame) {
    show();
    m_director.pressBack();
    answer(findDialog(runningLayer<HomeScene>()), true);
    EXPECT_TRUE(m_director.hasLogLine("CFSystemFunction: end of session"));
    EXPECT_TRUE(m_director.director()->isEnded());
}

TEST_F(HomeSceneTest, PlayFadesToTheSleepSceneUnderTheLoadingScreen) {
    HomeScene* home = show();
    m_director.runSeconds(1.0);
    tapNode(home->getPlayButton());
    EXPECT_EQ(m_env.audio().count("playEffect", kButtonSound), 1u);
    // The loading screen lasts only a few frames, so its parent is caught while stepping and
    // compared later with the incoming scene.
    engine::Node* loadingParent = watchLoadingScreen(0.5);
    EXPECT_TRUE(m_director.hasLogLine("full-screen ad (type 1)"));
    auto* fade = dynamic_cast<engine::TransitionFade*>(m_director.director()->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.75f);
    SleepLayer* sleep = runningLayer<SleepLayer>();
    ASSERT_NE(sleep, nullptr);
    EXPECT_EQ(loadingParent, sleep->getParent());
    // 0.8 s outlasts the 0.75 s fade, after which the director runs the sleep scene itself and no
    // longer the transition.
    m_director.runSeconds(0.8);
    EXPECT_EQ(m_director.director()->getRunningScene(), sleep->getParent());
}

TEST_F(HomeSceneTest, MoreGamesAsksTheHostForItsPage) {
    HomeScene* home = show();
    m_director.runSeconds(1.0);
    tapNode(home->getMoreGamesButton());
    EXPECT_TRUE(m_director.hasLogLine("showMore()1"));
    EXPECT_TRUE(m_director.hasLogLine("showMore()2"));
    EXPECT_EQ(m_env.audio().count("playEffect", kButtonSound), 1u);
}

}  // namespace

// Each parameter is the path of a picture taken away before the scene is built. The path doubles
// as the text searched for in the log.
class HomeSceneMissingPictureTest : public HomeSceneTest,
                                    public ::testing::WithParamInterface<const char*> {};

TEST_P(HomeSceneMissingPictureTest, SceneGoesOnWithoutThePictureAfterOneLogLine) {
    std::filesystem::remove(m_env.root() / GetParam());
    // Without the purge a path looked up earlier could still be served from the cache although the
    // file is gone.
    engine::FileUtils::getInstance()->purgeCachedEntries();
    HomeScene* home = show();
    ASSERT_NE(home, nullptr);
    m_director.runSeconds(1.0);
    // Flipping the switch brings the sound-off picture into use as well, so its absence is met in
    // a running scene too.
    home->switchSoundOn();
    EXPECT_FALSE(SoundUtil::getInstance()->isSoundOn());
    m_director.runSeconds(1.0);
    EXPECT_EQ(m_director.countLogLines(GetParam()), 1u);
    EXPECT_EQ(runningLayer<HomeScene>(), home);
}

INSTANTIATE_TEST_SUITE_P(Pictures, HomeSceneMissingPictureTest,
                         ::testing::Values("Content/play/bg_play.jpg", "Content/play/play.png",
                                           "Content/play/sound_on.png", "Content/play/sound_off.png",
                                           "Content/play/moregames.png"));

// Without a usable Play picture a bare captioned button stands in, in the middle, and starts the game.
struct PlayPictureCase {
    // Becomes the suffix of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char* name;
    bool present;  // written with bytes that decode to no picture
};

void PrintTo(const PlayPictureCase& c, std::ostream* os) {
    *os << c.name;
}

class HomeScenePlayStandInTest : public HomeSceneTest,
                                 public ::testing::WithParamInterface<PlayPictureCase> {};

TEST_P(HomeScenePlayStandInTest, ABarePlayButtonStandsInAndStartsTheNight) {
    const std::filesystem::path picture = m_env.root() / "Content/play/play.png";
    std::filesystem::remove(picture);
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // scene tries to decode them.
    if (GetParam().present) std::ofstream(picture, std::ios::binary) << "not a picture";
    engine::FileUtils::getInstance()->purgeCachedEntries();
    HomeScene* home = show();
    ASSERT_NE(home, nullptr);
    engine::MenuItem* play = home->getPlayButton();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getParent(), home->getMenu());
    EXPECT_EQ(play->getTag(), HomeScene::kTagPlay);
    // A button without a picture could end up with no size, and then no tap would hit it.
    EXPECT_GT(play->getContentSize().width, 0.f);
    EXPECT_GT(play->getContentSize().height, 0.f);
    EXPECT_NEAR(worldOf(play).x, 512.f, 0.01f);
    EXPECT_NEAR(worldOf(play).y, 384.f, 0.01f);
    EXPECT_TRUE(m_director.hasLogLine("a bare Play button stands in"));
    m_director.runSeconds(1.0);
    EXPECT_GT(play->getScaleY(), 0.9f) << "it unfolds like the picture";
    // The entrance starts at a width of 30 and breathing peaks at 1.1, so below 1.2 means the
    // unfolding is over.
    EXPECT_LT(play->getScaleX(), 1.2f);
    tapNode(play);
    EXPECT_EQ(m_env.audio().count("playEffect", kButtonSound), 1u);
    m_director.runSeconds(0.8);
    EXPECT_NE(runningLayer<SleepLayer>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Pictures, HomeScenePlayStandInTest,
                         ::testing::Values(PlayPictureCase{"Missing", false},
                                           PlayPictureCase{"Undecodable", true}),
                         [](const auto& info) { return std::string(info.param.name); });
