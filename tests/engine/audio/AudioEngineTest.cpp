/*
 * Exercises the audio engine against a recording backend. Calls go in through audio(), which
 * resolves the file name, cleans up the numbers and forwards to the backend; the tests then read
 * the recorder's state and its ordered list of calls. Requests that the engine turns down must
 * leave that list empty, so a refusal is checked both by its log line and by the absence of a
 * call. The last tests swap the backend out and check that volumes survive the swap but not end().
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <ostream>

#include "AudioTestSupport.h"
#include "engine/io/FileLimits.h"

namespace {

using audio_test::LogCapture;
using audio_test::RecordingAudioTest;
using testing::ElementsAre;
using testing::IsEmpty;

class AudioEngineTest : public RecordingAudioTest {};

TEST_F(AudioEngineTest, MusicCallsArriveInOrderAndTrackState) {
    audio()->preloadBackgroundMusic(kMusic);
    audio()->playBackgroundMusic(kMusic, true);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_TRUE(recorder->isMusicLooping());

    // A paused track does not count as playing, but it stays the current one, so resume and rewind
    // need no name.
    audio()->pauseBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_TRUE(recorder->isMusicPaused());

    audio()->resumeBackgroundMusic();
    audio()->rewindBackgroundMusic();
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(recorder->musicName(), kMusic);

    // With true passed, stopping forgets the preloaded track as well as the current one.
    audio()->stopBackgroundMusic(true);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(recorder->musicName(), "");
    EXPECT_EQ(recorder->preloadedMusic(), "");

    // Calls that take no name are recorded with the track they acted on. The stop still carries
    // kMusic, although the recorder's music name is empty afterwards.
    EXPECT_THAT(
        recorder->calls(),
        ElementsAre(Call{"preloadBackgroundMusic", kMusic}, Call{"playBackgroundMusic", kMusic, true},
                    Call{"pauseBackgroundMusic", kMusic}, Call{"resumeBackgroundMusic", kMusic},
                    Call{"rewindBackgroundMusic", kMusic}, Call{"stopBackgroundMusic", kMusic, true}));
}

TEST_F(AudioEngineTest, EffectsPauseResumeAndStopByHandle) {
    const unsigned click = audio()->playEffect(kClick);
    const unsigned alarm = audio()->playEffect(kAlarm, true);
    // Zero is what playEffect returns when nothing was started, so a real handle must differ from
    // it.
    ASSERT_NE(click, 0u);
    ASSERT_NE(alarm, 0u);
    EXPECT_NE(click, alarm);
    EXPECT_THAT(recorder->playingEffects(), ElementsAre(kClick, kAlarm));

    audio()->pauseAllEffects();
    EXPECT_THAT(recorder->playingEffects(), IsEmpty());
    // Active and playing are separate: a paused effect drops out of the playing list but its
    // handle stays valid.
    EXPECT_TRUE(audio()->isEffectActive(alarm));

    // Resuming everything and then pausing only the alarm shows that a single handle can be paused
    // without touching the click.
    audio()->resumeAllEffects();
    audio()->pauseEffect(alarm);
    EXPECT_TRUE(recorder->isEffectPlaying(click));
    EXPECT_TRUE(recorder->isEffectPaused(alarm));
    audio()->resumeEffect(alarm);

    audio()->stopEffect(click);
    EXPECT_FALSE(audio()->isEffectActive(click));
    EXPECT_THAT(recorder->playingEffects(), ElementsAre(kAlarm));
    // A handle that is done with touches nothing else.
    audio()->stopEffect(click);
    EXPECT_THAT(recorder->playingEffects(), ElementsAre(kAlarm));

    audio()->stopAllEffects();
    EXPECT_THAT(recorder->effects(), IsEmpty());

    // The second stop of the click still reaches the backend. Its handle no longer belongs to an
    // effect, so it is recorded with an empty name.
    EXPECT_THAT(recorder->calls(),
                ElementsAre(Call{"playEffect", kClick, false}, Call{"playEffect", kAlarm, true},
                            Call{"pauseAllEffects"}, Call{"resumeAllEffects"}, Call{"pauseEffect", kAlarm},
                            Call{"resumeEffect", kAlarm}, Call{"stopEffect", kClick}, Call{"stopEffect", ""},
                            Call{"stopAllEffects"}));
}

TEST_F(AudioEngineTest, FindsNamesWithSpacesAndPreloadsEffects) {
    audio()->preloadEffect("Sounds/all star.mp3");
    EXPECT_TRUE(recorder->isEffectPreloaded("Sounds/all star.mp3"));
    EXPECT_NE(audio()->playEffect("Sounds/all star.mp3"), 0u);
    // The effect started above was never stopped; unloading its file has to end it, which is why
    // the effect list is empty below.
    audio()->unloadEffect("Sounds/all star.mp3");
    EXPECT_FALSE(recorder->isEffectPreloaded("Sounds/all star.mp3"));
    EXPECT_THAT(recorder->effects(), IsEmpty());
}

// A volume asked for and the volume that must be in force afterwards.
struct VolumeCase {
    float asked;
    float kept;
    friend void PrintTo(const VolumeCase& c, std::ostream* out) { *out << c.asked << " -> " << c.kept; }
};

class AudioEngineVolumeTest : public RecordingAudioTest, public testing::WithParamInterface<VolumeCase> {};

// Reads each volume twice, from the engine and from the recorder, so the clamped value must be
// both the one reported and the one sent on.
TEST_P(AudioEngineVolumeTest, VolumesClampToUnitRange) {
    audio()->setBackgroundMusicVolume(GetParam().asked);
    audio()->setEffectsVolume(GetParam().asked);
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), GetParam().kept);
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), GetParam().kept);
    EXPECT_FLOAT_EQ(recorder->musicVolume(), GetParam().kept);
    EXPECT_FLOAT_EQ(recorder->effectsVolume(), GetParam().kept);
}

// NaN needs its own rule, because every ordered comparison with it is false and a plain clamp can
// let it through; it becomes silence. Infinity is clamped like 7, to 1.
INSTANTIATE_TEST_SUITE_P(Table, AudioEngineVolumeTest,
                         testing::Values(VolumeCase{0.0f, 0.0f}, VolumeCase{0.25f, 0.25f},
                                         VolumeCase{1.0f, 1.0f}, VolumeCase{-0.5f, 0.0f},
                                         VolumeCase{7.0f, 1.0f},
                                         VolumeCase{std::numeric_limits<float>::quiet_NaN(), 0.0f},
                                         VolumeCase{std::numeric_limits<float>::infinity(), 1.0f}));

// The first three values are passed to playEffect, the kept ones are what the backend must
// receive.
struct EffectArgsCase {
    float pitch, pan, gain;
    float keptPitch, keptPan, keptGain;
    friend void PrintTo(const EffectArgsCase& c, std::ostream* out) {
        *out << "pitch " << c.pitch << " pan " << c.pan << " gain " << c.gain;
    }
};

class AudioEngineEffectArgsTest : public RecordingAudioTest,
                                  public testing::WithParamInterface<EffectArgsCase> {};

TEST_P(AudioEngineEffectArgsTest, EffectArgumentsReachTheBackendSanitised) {
    const EffectArgsCase& c = GetParam();
    const unsigned handle = audio()->playEffect(kClick, false, c.pitch, c.pan, c.gain);
    const auto* effect = recorder->effect(handle);
    // Stops the test here on a null effect, since the lines below dereference it.
    ASSERT_NE(effect, nullptr);
    EXPECT_FLOAT_EQ(effect->pitch, c.keptPitch);
    EXPECT_FLOAT_EQ(effect->pan, c.keptPan);
    EXPECT_FLOAT_EQ(effect->gain, c.keptGain);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A pitch of zero or less falls back to 1, pan is held within -1 to 1 and gain within 0 to 1. So
// 0, -3, 2 arrives as 1, -1, 1, and -2, 3, -1 as 1, 1, 0. NaN gives the neutral pitch and pan, but
// a gain of 0.
INSTANTIATE_TEST_SUITE_P(Table, AudioEngineEffectArgsTest,
                         testing::Values(EffectArgsCase{1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f},
                                         EffectArgsCase{1.5f, -0.4f, 0.6f, 1.5f, -0.4f, 0.6f},
                                         EffectArgsCase{0.0f, -3.0f, 2.0f, 1.0f, -1.0f, 1.0f},
                                         EffectArgsCase{-2.0f, 3.0f, -1.0f, 1.0f, 1.0f, 0.0f},
                                         EffectArgsCase{kNaN, kNaN, kNaN, 1.0f, 0.0f, 0.0f}));

TEST_F(AudioEngineTest, MissingEffectLogsItsNameAndPlaysNothing) {
    LogCapture log;
    EXPECT_EQ(audio()->playEffect(kMissing, true), 0u);
    audio()->preloadEffect(kMissing);
    // A missing file is reported on every request, once for the play and once for the preload.
    EXPECT_EQ(log.count("AudioEngine: cannot find sound 'Sounds/nowhere.mp3'"), 2);
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_THAT(recorder->calls(), IsEmpty());
    EXPECT_THAT(recorder->effects(), IsEmpty());
}

// Effects are decoded whole: one over the cap never reaches a backend, and says so once. The same
// file still plays as music, which streams.
TEST_F(AudioEngineTest, AnEffectOverTheCapIsRefusedBeforeDecodingWithOneLogLine) {
    const std::string big = sounds.write("Sounds/long.mp3", "stand-in");
    std::filesystem::resize_file(big, engine::FileLimits::kSoundEffect + 1);  // sparse
    const std::string atTheCap = sounds.write("Sounds/at-the-cap.mp3", "stand-in");
    // Exactly at the cap is still accepted; the other file is a single byte over.
    std::filesystem::resize_file(atTheCap, engine::FileLimits::kSoundEffect);
    LogCapture log;
    EXPECT_EQ(audio()->playEffect("Sounds/long.mp3"), 0u);
    audio()->preloadEffect("Sounds/long.mp3");
    EXPECT_EQ(audio()->playEffect("Sounds/long.mp3", true), 0u);
    // Three requests for the same file, two plays and a preload, share one line.
    EXPECT_EQ(log.count("AudioEngine: refusing sound effect 'Sounds/long.mp3'"), 1);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_THAT(recorder->calls(), IsEmpty());

    EXPECT_NE(audio()->playEffect("Sounds/at-the-cap.mp3"), 0u);
    audio()->playBackgroundMusic("Sounds/long.mp3", true);
    EXPECT_EQ(recorder->musicName(), "Sounds/long.mp3");
}

TEST_F(AudioEngineTest, MissingMusicKeepsTheCurrentTrack) {
    audio()->playBackgroundMusic(kMusic, true);
    // Capturing starts after the first track is running, so only the failed request can add lines.
    LogCapture log;
    audio()->playBackgroundMusic(kMissing, true);
    EXPECT_EQ(log.count("AudioEngine: cannot find sound 'Sounds/nowhere.mp3'"), 1);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(recorder->musicName(), kMusic);
    // The count stays at one because the missing name is caught before the backend is asked;
    // otherwise the running track could have been replaced.
    EXPECT_EQ(recorder->count("playBackgroundMusic"), 1u);
}

TEST_F(AudioEngineTest, NewBackendTakesOverTheVolumes) {
    audio()->setBackgroundMusicVolume(0.3f);
    audio()->setEffectsVolume(0.0f);
    auto next = std::make_unique<engine::RecordingAudioBackend>();
    // The pointer is taken before the move, which leaves next empty.
    engine::RecordingAudioBackend* nextRecorder = next.get();
    audio()->setBackend(std::move(next));
    // A new backend is told both volumes straight away, music first. An effects volume of 0 is
    // passed on like any other value, so muted effects stay muted.
    EXPECT_THAT(nextRecorder->calls(), ElementsAre(Call{"setBackgroundMusicVolume", "", false, 0.3f},
                                                   Call{"setEffectsVolume", "", false, 0.0f}));
}

TEST_F(AudioEngineTest, NullBackendAndEndLeaveASilentEngine) {
    audio()->setEffectsVolume(0.5f);
    audio()->setBackend(nullptr);
    // Passing null still leaves a backend in place, one that plays nothing, so callers need no
    // null check.
    ASSERT_NE(audio()->getBackend(), nullptr);
    // kClick does exist, so the 0 comes from the silent backend and not from a failed lookup.
    EXPECT_EQ(audio()->playEffect(kClick), 0u);
    audio()->playBackgroundMusic(kMusic, true);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 0.5f);

    audio()->end();
    // Unlike a change of backend, end() puts both volumes back to 1.
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(audio()->playEffect(kClick), 0u);
}

}  // namespace
