/*
 * Plays the sleep scene's nine-second story on a headless clock and checks what stands on screen
 * at chosen moments. show() puts the scene on stage and sets m_start, and runTo() and
 * timeOfNextScene() count from it. The tests follow the zoom, the alarm with its notice and the
 * handover to the tracking scene, then disturb that course by pausing, leaving early or removing
 * the background. The clock only moves forward, so checks within a test have to stay in order of
 * time.
 */
#include "Tracking/SleepLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <string>

#include "Component/VornVisibleRect.h"
#include "SceneTestBase.h"
#include "Shell/ButtonsLayer.h"
#include "Shell/Dialog.h"
#include "Shell/HomeScene.h"
#include "Shell/NotifyNames.h"
#include "Tracking/TrackLayer.h"
#include "engine/actions/Repeat.h"
#include "engine/audio/recording/RecordingAudioBackend.h"
#include "engine/core/NotificationCenter.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TransitionFade.h"
#include "engine/render/TextureCache.h"
#include "support/EnginePrinters.h"

namespace {

using namespaceVorn::VornVisibleRect;

constexpr const char* kWarning = "Sounds/2_warning.mp3";

class SleepLayerTest : public vftest::SceneTestBase {
protected:
    // Runs the sleep scene as the first scene, so its entering transition ends at once; the
    // timeline counts from the returned time.
    SleepLayer* show() {
        m_director.director()->runWithScene(SleepLayer::scene());
        m_start = m_director.seconds();
        m_director.runFrames(1);
        return runningLayer<SleepLayer>();
    }
    // Runs until `t` seconds of the timeline have passed.
    void runTo(double t) { m_director.runUntil(m_start + t); }
    double timeline() const { return m_director.seconds() - m_start; }
    // Looks at the effects sounding now, not at the calls made, so an alarm that was started and
    // then stopped gives false.
    bool warningPlays() const {
        const std::vector<std::string> playing = m_env.audio().playingEffects();
        return std::find(playing.begin(), playing.end(), kWarning) != playing.end();
    }
    // The tracking scene is on its way in.
    bool trackingSceneAsked() const { return runningLayer<TrackLayer>() != nullptr; }
    // Runs frame by frame until the tracking scene is on its way; the timeline time then (the
    // scene changes at the start of the frame after the request).
    double timeOfNextScene(double limit) {
        // Checks after each single frame and takes one frame off the time found, since the scene
        // changes one frame after it was asked for. Gives -1 when the limit passes first, which
        // callers must tell apart from a time.
        while (timeline() < limit) {
            m_director.runFrames(1);
            if (trackingSceneAsked()) return timeline() - vftest::HeadlessDirector::kFrameSeconds;
        }
        return -1;
    }

    double m_start = 0;
};

// The scene is created but not put on stage, so these are the values before the timeline begins.
TEST_F(SleepLayerTest, BuildsTheBarTheDogAndTheHiddenNoticeInTheBackgroundsPictureSpace) {
    SleepLayer* sleep = SleepLayer::create();
    ASSERT_NE(sleep, nullptr);
    ButtonsLayer* bar = sleep->getButtonsLayer();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getParent(), sleep);
    EXPECT_EQ(bar->getLocalZOrder(), 4);
    EXPECT_FALSE(bar->getNextButton()->isVisible());
    EXPECT_TRUE(bar->getHomeButton()->isVisible());

    engine::Sprite* dog = sleep->getDog();
    engine::Sprite* notice = sleep->getNotice();
    ASSERT_NE(dog, nullptr);
    ASSERT_NE(notice, nullptr);
    // Both are children of the background, so their positions are in its picture's space and they
    // move and scale with it.
    EXPECT_EQ(dog->getParent(), sleep->getBackground());
    EXPECT_EQ(notice->getParent(), sleep->getBackground());
    EXPECT_EQ(dog->getPosition(), engine::Vec2(100, 450));
    EXPECT_EQ(notice->getPosition(), engine::Vec2(487, 537));
    EXPECT_EQ(dog->getPictureName(), "Content/sleep/sleep00.png");
    EXPECT_EQ(notice->getPictureName(), "Content/sleep/notice_1.png");
    // The notice is hidden by opacity, not by visibility, so it can be faded in later.
    EXPECT_EQ(notice->getOpacity(), 0);
    EXPECT_EQ(sleep->getBackground()->getPictureName(), "Content/sleep/bj_1.jpg");

    // Creating the sleep scene already loads these textures. The cache is keyed by full path, so
    // the names are resolved first.
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    for (const char* name :
         {"Content/Home/sleep00.png", "Content/Home/sleep01.png", "Content/Home/sleep02.png",
          "Content/Home/sleep03.png", "Content/Home/sanbtasleepbg02.jpg"})
        EXPECT_NE(cache->textureForKey(engine::FileUtils::getInstance()->fullPathForFilename(name)), nullptr)
            << name;
}

TEST_F(SleepLayerTest, TimelineRunsItsStepsAndAsksForTheTrackingSceneAfterNineSeconds) {
    SleepLayer* sleep = show();
    ASSERT_NE(sleep, nullptr);
    engine::Sprite* bg = sleep->getBackground();
    const float scale = VornVisibleRect::getRealDesignScale();
    // Taken before the first move at 1 s; the later positions are measured from it.
    const engine::Vec2 start = bg->getPosition();
    // Touches away from the bar change nothing.
    m_director.at(m_start + 0.5, [this] { m_director.tap(engine::Vec2(512, 384)); });
    m_director.at(m_start + 2.0, [this] { m_director.tap(engine::Vec2(10, 10)); });

    // Most steps are checked 0.05 s before and after they are due, which allows for frame
    // rounding. Here nothing moves yet, and at 1.05 s two actions run on the background.
    runTo(0.95);
    EXPECT_FLOAT_EQ(bg->getScale(), scale);
    EXPECT_EQ(bg->getNumberOfRunningActions(), 0u);
    runTo(1.05);
    EXPECT_EQ(bg->getNumberOfRunningActions(), 2u);
    runTo(1.45);
    EXPECT_EQ(sleep->getDog()->getNumberOfRunningActions(), 0u);
    runTo(1.55);
    EXPECT_EQ(sleep->getDog()->getNumberOfRunningActions(), 1u);
    runTo(4.05);
    // Read after the zoom has begun, because the offset is zero until then.
    const engine::Vec2 pan = sleep->getPanOffset();
    EXPECT_FLOAT_EQ(bg->getScale(), 2.f);
    EXPECT_NEAR(bg->getPositionX(), start.x + pan.x, 1e-3);
    EXPECT_NEAR(bg->getPositionY(), start.y + pan.y, 1e-3);
    EXPECT_FALSE(warningPlays());

    // At the alarm the background picture changes while the zoom stays at 2, the dog is hidden
    // with its animation stopped, and the notice is already fading in.
    runTo(4.55);
    EXPECT_TRUE(warningPlays());
    EXPECT_EQ(bg->getPictureName(), "Content/sleep/bj_2.jpg");
    EXPECT_FLOAT_EQ(bg->getScale(), 2.f);
    EXPECT_FALSE(sleep->getDog()->isVisible());
    EXPECT_EQ(sleep->getDog()->getNumberOfRunningActions(), 0u);
    EXPECT_GT(sleep->getNotice()->getOpacity(), 0);
    runTo(5.55);
    // The pan crosses to the opposite side of the start. On this screen the offset is (16, -8), so
    // x goes from start + 16 to start - 16 and is back at the start by 6.55 s, together with the
    // scale.
    EXPECT_NEAR(bg->getPositionX(), start.x - pan.x, 1e-3);
    EXPECT_NEAR(bg->getPositionY(), start.y - pan.y, 1e-3);
    EXPECT_EQ(sleep->getNotice()->getOpacity(), 255);
    runTo(6.55);
    EXPECT_NEAR(bg->getPositionX(), start.x, 1e-3);
    EXPECT_NEAR(bg->getPositionY(), start.y, 1e-3);
    EXPECT_FLOAT_EQ(bg->getScale(), scale);
    runTo(7.45);
    EXPECT_EQ(sleep->getNotice()->getPictureName(), "Content/sleep/notice_1.png");
    runTo(7.55);
    EXPECT_EQ(sleep->getNotice()->getPictureName(), "Content/sleep/notice_2.png");

    const double asked = timeOfNextScene(10.0);
    EXPECT_NEAR(asked, 9.0, vftest::HeadlessDirector::kFrameSeconds + 1e-9);
    auto* fade = dynamic_cast<engine::TransitionFade*>(m_director.director()->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.75f);
}

struct PanCase {
    engine::Size screen;
    engine::Vec2 pan;  // for the 32 x 32 stand-in background
};
void PrintTo(const PanCase& c, std::ostream* os) {
    *os << "screen " << testing::PrintToString(c.screen);
}

class SleepLayerPanTest : public SleepLayerTest, public ::testing::WithParamInterface<PanCase> {};

TEST_P(SleepLayerPanTest, PanOffsetFollowsTheBackgroundsSizeAndScaleAtTheZoom) {
    useScreen(GetParam().screen);
    SleepLayer* sleep = show();
    // Still zero after the first frame: the offset is worked out when the zoom starts, not when
    // the scene is built.
    EXPECT_EQ(sleep->getPanOffset(), engine::Vec2());
    runTo(1.05);
    EXPECT_NEAR(sleep->getPanOffset().x, GetParam().pan.x, 1e-3);
    EXPECT_NEAR(sleep->getPanOffset().y, GetParam().pan.y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Screens, SleepLayerPanTest,
                         ::testing::Values(PanCase{{1024, 768}, {16.f, -8.f}},
                                           PanCase{{1920, 1080}, {10.6667f, -5.3333f}},
                                           PanCase{{2048, 1536}, {16.f, -8.f}}));

// A moment to pause at, and a reading that must go on changing while the layer stands still.
struct PauseCase {
    const char* name;
    double pauseAt;
    // What keeps changing under the background while the layer is paused.
    std::function<std::string(SleepLayer*)> living;
    friend std::ostream& operator<<(std::ostream& out, const PauseCase& c) { return out << c.name; }
};

class SleepLayerPauseTest : public SleepLayerTest, public ::testing::WithParamInterface<PauseCase> {};

// Pauses through the notification, runs 120 frames and expects the background frozen while its
// children go on. After the resume the timeline must pick up where it stopped.
TEST_P(SleepLayerPauseTest, PauseFreezesTheLayersTimersAndTheZoomWhileTheChildrenGoOn) {
    SleepLayer* sleep = show();
    engine::NotificationCenter* center = engine::NotificationCenter::getInstance();
    runTo(GetParam().pauseAt);
    center->postNotification(kNotifyPause);
    const engine::Vec2 position = sleep->getBackground()->getPosition();
    const float scale = sleep->getBackground()->getScale();
    const std::string picture = sleep->getBackground()->getPictureName();
    std::set<std::string> seen;
    for (int frame = 0; frame < 120; ++frame) {
        m_director.runFrames(1);
        // A set keeps only distinct readings, so more than two of them prove that the child is
        // still animated.
        seen.insert(GetParam().living(sleep));
    }
    EXPECT_EQ(sleep->getBackground()->getPosition(), position);
    EXPECT_EQ(sleep->getBackground()->getScale(), scale);
    EXPECT_EQ(sleep->getBackground()->getPictureName(), picture);
    EXPECT_GT(seen.size(), 2u);

    center->postNotification(kNotifyResume);
    // The 120 frames of pause last 2 s, so the handover due at 9 s comes at 11 s. Pause and resume
    // may each cost a frame, hence the wider tolerance.
    EXPECT_NEAR(timeOfNextScene(13.0), 11.0, 2 * vftest::HeadlessDirector::kFrameSeconds + 1e-9);
}

// The dog is hidden from the alarm on, so the later case watches the notice's pulsing scale
// instead.
INSTANTIATE_TEST_SUITE_P(
    Moments, SleepLayerPauseTest,
    ::testing::Values(PauseCase{"DuringTheZoom", 2.0,
                                [](SleepLayer* s) { return s->getDog()->getPictureName(); }},
                      PauseCase{"DuringThePanBack", 5.2,
                                [](SleepLayer* s) { return std::to_string(s->getNotice()->getScale()); }}),
    [](const ::testing::TestParamInfo<PauseCase>& info) { return std::string(info.param.name); });

// One way to leave the scene. The function takes the base fixture because the fixture that has the
// helpers is declared only after this struct.
struct LeaveCase {
    const char* name;
    std::function<void(SleepLayerTest&, SleepLayer*)> leave;
    friend std::ostream& operator<<(std::ostream& out, const LeaveCase& c) { return out << c.name; }
};

// The helpers are public so that the lambdas in the parameter list can call them; they in turn
// reach the protected members of the base. The lambdas' downcast holds because these cases run
// only with this fixture.
class SleepLayerLeaveTest : public SleepLayerTest, public ::testing::WithParamInterface<LeaveCase> {
public:
    void confirmHome(SleepLayer* sleep) {
        tapNode(sleep->getButtonsLayer()->getHomeButton());
        answer(findDialog(sleep), true);
    }
    void confirmStartOver(SleepLayer* sleep) {
        m_director.pressBack();
        answer(findDialog(sleep), true);
    }
    // Goes straight to the director with no dialog, so the clean-up must hang on the scene's
    // leaving and not on the answer to a question.
    void replaceScene() { m_director.director()->replaceScene(HomeScene::scene()); }
};

TEST_P(SleepLayerLeaveTest, LeavingBeforeNineSecondsStopsTheAlarmAndNeverAsksForTheTrackingScene) {
    SleepLayer* sleep = show();
    runTo(5.0);
    // Without an alarm sounding at 5 s, its silence at the end would prove nothing.
    ASSERT_TRUE(warningPlays());
    GetParam().leave(*this, sleep);
    // Runs well past 9 s, when a timer left behind would have brought in the tracking scene.
    runTo(12.0);
    EXPECT_EQ(runningLayer<SleepLayer>(), nullptr);
    EXPECT_FALSE(warningPlays());
    EXPECT_FALSE(trackingSceneAsked());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SleepLayerLeaveTest,
    ::testing::Values(
        LeaveCase{"HomeButton", [](SleepLayerTest& t,
                                   SleepLayer* s) { static_cast<SleepLayerLeaveTest&>(t).confirmHome(s); }},
        LeaveCase{"BackKey", [](SleepLayerTest& t,
                                SleepLayer* s) { static_cast<SleepLayerLeaveTest&>(t).confirmStartOver(s); }},
        LeaveCase{
            "AnyOtherSceneChange",
            [](SleepLayerTest& t, SleepLayer*) { static_cast<SleepLayerLeaveTest&>(t).replaceScene(); }}),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

TEST_F(SleepLayerTest, NoticePulseIsMadeOnceAndSwingsBetween11And09) {
    SleepLayer* sleep = show();
    runTo(4.55);
    engine::Sprite* notice = sleep->getNotice();
    engine::Action* pulse = notice->getActionByTag(SleepLayer::kPulseActionTag);
    ASSERT_NE(pulse, nullptr);
    // The cast is unchecked and relies on the pulse being a Repeat. The count is 2^32 - 2, so the
    // pulse does not run out during the scene.
    EXPECT_EQ(static_cast<engine::Repeat*>(pulse)->getTimes(), 4294967294u);
    float lowest = notice->getScale();
    float highest = notice->getScale();
    // Stops just short of the handover at 9 s, while the notice is still on stage. The extremes
    // are gathered frame by frame, as the turning points fall between fixed moments.
    while (timeline() < 8.9) {
        m_director.runFrames(1);
        lowest = std::min(lowest, notice->getScale());
        highest = std::max(highest, notice->getScale());
    }
    // The same pointer as at 4.55 s shows that the pulse was not replaced by a new one when the
    // notice changed its picture at 7.5 s.
    EXPECT_EQ(notice->getActionByTag(SleepLayer::kPulseActionTag), pulse);
    EXPECT_NEAR(highest, 1.1f, 1e-3);
    EXPECT_NEAR(lowest, 0.9f, 1e-3);
}

TEST_F(SleepLayerTest, MissingBackgroundLeavesAnEmptierSceneThatStillRunsItsCourse) {
    // The file has to go before show() builds the scene, and the purge keeps the cache from still
    // finding it.
    std::filesystem::remove(m_env.root() / "Content/sleep/bj_1.jpg");
    engine::FileUtils::getInstance()->purgeCachedEntries();
    SleepLayer* sleep = show();
    ASSERT_NE(sleep, nullptr);
    EXPECT_EQ(sleep->getBackground(), nullptr);
    // Dog and notice hang on the background, so without it they are missing too.
    EXPECT_EQ(sleep->getDog(), nullptr);
    EXPECT_EQ(sleep->getNotice(), nullptr);
    EXPECT_EQ(m_director.countLogLines("Content/sleep/bj_1.jpg"), 1u);
    runTo(4.55);
    EXPECT_TRUE(warningPlays());
    // A result above 0 means the handover came, since -1 stands for none within the limit.
    EXPECT_GT(timeOfNextScene(10.0), 0);
}

}  // namespace
