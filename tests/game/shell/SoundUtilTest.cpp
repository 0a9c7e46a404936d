/*
 * Plays effects, loops and background music through SoundUtil and reads the outcome from a
 * recording audio backend. Two things decide what is heard: the stored sound switch, and
 * SoundUtil's record of the requested loops and music, which is kept even while the switch is off.
 * SoundUtil is one instance per process, so the fixture settles the sound before and after each
 * test. The tests of its first use run in child processes instead.
 */
#include "Shell/SoundUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/recording/RecordingAudioBackend.h"
#include "engine/io/KeyValueStore.h"
#include "game/support/GameTestEnvironment.h"
#include "support/HeadlessDirector.h"

namespace {

using Calls = std::vector<engine::RecordingAudioBackend::Call>;

class SoundUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_env.addSoundFiles();
        m_env.settleSound();
    }
    void TearDown() override { m_env.settleSound(); }

    engine::RecordingAudioBackend& audio() { return m_env.audio(); }
    SoundUtil* sound() { return SoundUtil::getInstance(); }
    // changeMusic() flips the switch, so this helper relies on the sound being on when it is
    // called. The recorded calls are cleared afterwards, so that later counts cover only what the
    // test itself does.
    void switchOff() {
        sound()->changeMusic();
        ASSERT_FALSE(sound()->isSoundOn());
        audio().clear();
    }
    // Counts looping effects that are not paused. Effects played once are left out, unlike in
    // playingEffects().
    size_t loopsPlaying() const {
        size_t loops = 0;
        for (const auto& effect : m_env.audio().effects())
            if (effect.loop && !effect.paused) ++loops;
        return loops;
    }

    vftest::HeadlessDirector m_director;
    vftest::GameTestEnvironment m_env;
};

// A number from MusicDefine and the file it has to play. The file names mostly count from one, so
// number 23 is the file that starts with 24.
struct TableCase {
    int number;
    const char* file;
};

void PrintTo(const TableCase& c, std::ostream* out) {
    *out << c.number << " -> " << c.file;
}

class SoundUtilTableTest : public SoundUtilTest, public ::testing::WithParamInterface<TableCase> {};

TEST_P(SoundUtilTableTest, EffectNumberPlaysItsFileOnce) {
    sound()->playEffect(static_cast<MusicDefine>(GetParam().number));

    const Calls plays = audio().calls("playEffect");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].name, GetParam().file);
    // The flag is the loop argument: a plain effect must not loop.
    EXPECT_FALSE(plays[0].flag);
}

// The first and last entries, and the two names that break the numbering pattern.
INSTANTIATE_TEST_SUITE_P(Table, SoundUtilTableTest,
                         ::testing::Values(TableCase{0, "Sounds/1_BGM.mp3"},
                                           TableCase{23, "Sounds/24_thiefhead.mp3"},
                                           TableCase{24, "Sounds/button.mp3"},
                                           TableCase{25, "Sounds/26_scaleplate.mp3"},
                                           TableCase{30, "Sounds/all star.mp3"}));

class SoundUtilOutOfTableTest : public SoundUtilTest, public ::testing::WithParamInterface<int> {};

// Each of the three ways to play has to refuse the number, which gives three log lines and no
// backend call. The resume at the end shows that playLoopEffect() did not record the bad number
// either.
TEST_P(SoundUtilOutOfTableTest, NumberOutsideTheTableIsLoggedAndPlaysNothing) {
    const auto music = static_cast<MusicDefine>(GetParam());
    m_director.clearLog();
    sound()->playEffect(music);
    sound()->playLoopEffect(music);
    sound()->playBackgroundMusic(music);

    EXPECT_TRUE(audio().calls().empty());
    EXPECT_EQ(m_director.countLogLines("no sound number"), 3u);
    sound()->onResume();
    EXPECT_EQ(loopsPlaying(), 0u);
}

// The table runs from 0 to 30, so -1 and 31 are the nearest numbers outside it on either side.
INSTANTIATE_TEST_SUITE_P(Numbers, SoundUtilOutOfTableTest, ::testing::Values(-1, 31, 1000));

TEST_F(SoundUtilTest, SwitchOffSilencesEffectsButStillRecordsLoops) {
    switchOff();

    sound()->playEffect(kSoundButton);
    sound()->playLoopEffect(kSoundWarning);
    sound()->onPause();
    sound()->onResume();
    EXPECT_EQ(audio().count("playEffect"), 0u);

    // The loop was recorded: once the switch is on again, a resume starts it.
    sound()->changeMusic();
    // Switching on does not start the recorded loop by itself; only the resume below does.
    EXPECT_EQ(loopsPlaying(), 0u);
    sound()->onResume();
    ASSERT_EQ(audio().playingEffects(), std::vector<std::string>{"Sounds/2_warning.mp3"});
    EXPECT_EQ(loopsPlaying(), 1u);
}

TEST_F(SoundUtilTest, SwitchingOffStopsTheMusicAndSwitchingOnRestartsItFromTheStart) {
    sound()->playBackgroundMusic(kSoundBgm);
    ASSERT_EQ(audio().musicName(), "Sounds/1_BGM.mp3");
    audio().clear();

    EXPECT_FALSE(sound()->changeMusic());
    EXPECT_EQ(audio().musicName(), "");
    EXPECT_EQ(audio().musicVolume(), 0.f);
    EXPECT_EQ(audio().effectsVolume(), 0.f);

    audio().clear();
    EXPECT_TRUE(sound()->changeMusic());
    const Calls plays = audio().calls("playBackgroundMusic");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].name, "Sounds/1_BGM.mp3");
    // Background music is started with the loop flag set, also when the switch restarts it.
    EXPECT_TRUE(plays[0].flag);
    EXPECT_EQ(audio().musicVolume(), 1.f);
    EXPECT_EQ(audio().effectsVolume(), 1.f);
}

TEST_F(SoundUtilTest, SwitchIsStoredAtOnce) {
    sound()->changeMusic();
    // Reading the store again drops values held only in memory, so the check passes only if
    // changeMusic() has saved the switch.
    engine::KeyValueStore::getInstance()->reload();
    // The default passed is the opposite of the expected value, here and below, so a key that was
    // never written fails the check.
    EXPECT_FALSE(engine::KeyValueStore::getInstance()->getBoolForKey("sound", true));

    sound()->changeMusic();
    engine::KeyValueStore::getInstance()->reload();
    EXPECT_TRUE(engine::KeyValueStore::getInstance()->getBoolForKey("sound", false));
}

TEST_F(SoundUtilTest, MusicAlreadyPlayingIsNotRestartedButAnotherTrackIs) {
    sound()->playBackgroundMusic(kSoundBgm);
    sound()->playBackgroundMusic(kSoundBgm);
    // Asking by file name counts as the same track as asking by number, so three requests lead to
    // one start.
    sound()->playBackgroundMusic("Sounds/1_BGM.mp3");
    EXPECT_EQ(audio().count("playBackgroundMusic"), 1u);

    sound()->playBackgroundMusic(kSoundYeah);
    EXPECT_EQ(audio().count("playBackgroundMusic"), 2u);
    EXPECT_EQ(audio().musicName(), "Sounds/30_yeah.mp3");
    EXPECT_TRUE(audio().isMusicLooping());
}

TEST_F(SoundUtilTest, StoppedMusicOfTheSameNameStartsAgain) {
    sound()->playBackgroundMusic(kSoundBgm);
    sound()->stopBackgroundMusic();
    // The name alone does not block a restart: once stopped, the same track has to be started a
    // second time.
    sound()->playBackgroundMusic(kSoundBgm);
    EXPECT_EQ(audio().count("playBackgroundMusic"), 2u);
    EXPECT_EQ(audio().musicName(), "Sounds/1_BGM.mp3");
}

// With the switch off the request is only remembered. Switching on then plays the remembered
// track, not one from before.
TEST_F(SoundUtilTest, MusicAskedForWhileOffIsWhatSwitchingOnPlays) {
    switchOff();
    sound()->playBackgroundMusic(kSoundYeah);
    EXPECT_EQ(audio().count("playBackgroundMusic"), 0u);

    sound()->changeMusic();
    EXPECT_EQ(audio().musicName(), "Sounds/30_yeah.mp3");
}

// A loop is held once however often it is asked for, so one stop ends it. The stop also takes it
// off the record, and the resume therefore finds nothing to start.
TEST_F(SoundUtilTest, LoopPlayedTwiceAndStoppedOnceIsGone) {
    sound()->playLoopEffect(kSoundThiefCrawl);
    sound()->playLoopEffect(kSoundThiefCrawl);
    EXPECT_EQ(loopsPlaying(), 1u);

    sound()->stopLoopEffect(kSoundThiefCrawl);
    EXPECT_EQ(loopsPlaying(), 0u);
    sound()->onResume();
    EXPECT_EQ(loopsPlaying(), 0u);
}

TEST_F(SoundUtilTest, PauseStopsLoopsAndResumeStartsTheRecordedOnes) {
    sound()->playLoopEffect(kSoundCountdown);
    sound()->playLoopEffect(kSoundLightBroken);

    sound()->onPause();
    EXPECT_EQ(loopsPlaying(), 0u);
    sound()->onResume();
    EXPECT_EQ(loopsPlaying(), 2u);
}

TEST_F(SoundUtilTest, AfterStopAllLoopSoundResumeStartsNothing) {
    sound()->playLoopEffect(kSoundCountdown);
    sound()->playLoopEffect(kSoundDogRunning);
    sound()->onPause();

    // The loops are already silent here but still recorded. stopAllLoopSound() has to clear that
    // record, or the resume would bring both back.
    sound()->stopAllLoopSound();
    sound()->onResume();
    EXPECT_EQ(loopsPlaying(), 0u);
}

// Switching off sets the effects volume to zero and does not stop the loops, so the backend still
// counts this one as playing.
TEST_F(SoundUtilTest, ChangingTheSwitchLeavesLoopsAlone) {
    sound()->playLoopEffect(kSoundCountdown);
    sound()->changeMusic();
    EXPECT_EQ(loopsPlaying(), 1u);
}

// The switch is read once, when the service is first used: each case needs a process of its own.
struct StartCase {
    const char* stored;  // null: no value stored
    bool expectedOn;
};

void PrintTo(const StartCase& c, std::ostream* out) {
    *out << "stored " << (c.stored ? c.stored : "nothing");
}

// Runs in the child process: 0 when the first use matched `c`.
int firstUseExitCode(const StartCase& c) {
    // The order matters: the director and the environment come first, then the stored value, and
    // only then the first getInstance(), which reads the switch and sets both volumes.
    vftest::HeadlessDirector director;
    vftest::GameTestEnvironment env;
    if (c.stored) engine::KeyValueStore::getInstance()->setBoolForKey("sound", std::string(c.stored) == "on");
    const bool on = SoundUtil::getInstance()->isSoundOn();
    const float volume = on ? 1.f : 0.f;
    const bool ok = on == c.expectedOn && env.audio().musicVolume() == volume &&
                    env.audio().effectsVolume() == volume &&
                    director.hasLogLine(on ? "isSoundOn = 1 " : "isSoundOn = 0 ");
    return ok ? 0 : 1;
}

class SoundUtilStartTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(SoundUtilStartTest, FirstUseReadsTheStoredSwitchAndSetsTheVolumes) {
    // The threadsafe style starts the test binary afresh for the child. A plain fork would copy a
    // SoundUtil that earlier tests had already created, and the stored value would not be read
    // again.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(firstUseExitCode(GetParam())), ::testing::ExitedWithCode(0), "");
}

// With nothing stored the sound starts switched on.
INSTANTIATE_TEST_SUITE_P(Stored, SoundUtilStartTest,
                         ::testing::Values(StartCase{nullptr, true}, StartCase{"on", true},
                                           StartCase{"off", false}));

}  // namespace
