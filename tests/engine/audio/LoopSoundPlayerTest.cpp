/*
 * Checks that LoopSoundPlayer keeps at most one looping effect per sound name and drives it
 * through the AudioEngine. Tests call the player by name and then compare what recorder saw, so
 * doubled or needless calls show up as well as missing ones. The engine can stop an effect without
 * telling the player, so whether a name is on depends on the engine's state and not just on what
 * the player started.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "engine/audio/LoopSoundPlayer.h"

namespace {

using audio_test::LogCapture;
using audio_test::RecordingAudioTest;
using testing::ElementsAre;
using testing::IsEmpty;

class LoopSoundPlayerTest : public RecordingAudioTest {
protected:
    // Destroyed after TearDown() has ended the engine, but before the base fixture's sound folder.
    engine::LoopSoundPlayer loops;
};

TEST_F(LoopSoundPlayerTest, PlayingANameTwiceDoesNotStack) {
    loops.play(kAlarm);
    loops.play(kAlarm);
    EXPECT_TRUE(loops.isPlaying(kAlarm));
    EXPECT_EQ(recorder->count("playEffect"), 1u);
    // Must hold before the first element is read below.
    ASSERT_EQ(recorder->effects().size(), 1u);
    EXPECT_TRUE(recorder->effects()[0].loop);
}

TEST_F(LoopSoundPlayerTest, StopEndsOnlyThatNameAndAllowsARestart) {
    loops.play(kAlarm);
    loops.play(kClick);
    loops.stop(kAlarm);
    EXPECT_FALSE(loops.isPlaying(kAlarm));
    EXPECT_THAT(recorder->playingEffects(), ElementsAre(kClick));

    loops.stop(kAlarm);  // already stopped: nothing reaches the engine
    EXPECT_EQ(recorder->count("stopEffect"), 1u);

    loops.play(kAlarm);
    // The restarted alarm is a new effect, so it now comes after the click.
    EXPECT_THAT(recorder->playingEffects(), ElementsAre(kClick, kAlarm));
}

TEST_F(LoopSoundPlayerTest, PauseResumeAndStopAllActInStartOrder) {
    loops.play(kClick);
    loops.play(kAlarm);
    // Drops the two plays from the list but leaves the sounds on, so the final check sees only the
    // group calls.
    recorder->clear();

    loops.pauseAll();
    EXPECT_THAT(recorder->playingEffects(), IsEmpty());
    loops.play(kClick);  // paused still counts as on
    EXPECT_EQ(recorder->count("playEffect"), 0u);
    loops.resumeAll();
    EXPECT_THAT(recorder->playingEffects(), ElementsAre(kClick, kAlarm));
    loops.stopAll();
    EXPECT_THAT(recorder->effects(), IsEmpty());
    EXPECT_FALSE(loops.isPlaying(kClick));

    // Each loop gets its own call, in the order the loops were started. The engine's calls for all
    // effects would also reach sounds that this player did not start.
    EXPECT_THAT(recorder->calls(), ElementsAre(Call{"pauseEffect", kClick}, Call{"pauseEffect", kAlarm},
                                               Call{"resumeEffect", kClick}, Call{"resumeEffect", kAlarm},
                                               Call{"stopEffect", kClick}, Call{"stopEffect", kAlarm}));
}

TEST_F(LoopSoundPlayerTest, RestartsALoopTheEngineStoppedBehindItsBack) {
    loops.play(kAlarm);
    // Goes past the player, which still has the alarm on its books.
    audio()->stopAllEffects();
    EXPECT_FALSE(loops.isPlaying(kAlarm));
    // Going by its own entry alone, the player would take this for a repeat and stay silent.
    loops.play(kAlarm);
    EXPECT_TRUE(loops.isPlaying(kAlarm));
    EXPECT_THAT(recorder->playingEffects(), ElementsAre(kAlarm));
}

TEST_F(LoopSoundPlayerTest, PreloadAndUnloadStopTheLoopAndDropItsData) {
    loops.preload(kAlarm);
    EXPECT_TRUE(recorder->isEffectPreloaded(kAlarm));
    loops.play(kAlarm);
    loops.unload(kAlarm);
    EXPECT_FALSE(loops.isPlaying(kAlarm));
    EXPECT_FALSE(recorder->isEffectPreloaded(kAlarm));
    // The stop has to come before the unload, so the loop is over by the time its data is dropped.
    EXPECT_THAT(recorder->calls(),
                ElementsAre(Call{"preloadEffect", kAlarm}, Call{"playEffect", kAlarm, true},
                            Call{"stopEffect", kAlarm}, Call{"unloadEffect", kAlarm}));
}

TEST_F(LoopSoundPlayerTest, MissingSoundIsLoggedAndNotTracked) {
    LogCapture log;
    loops.play(kMissing);
    EXPECT_EQ(log.count("AudioEngine: cannot find sound 'Sounds/nowhere.mp3'"), 1);
    EXPECT_FALSE(loops.isPlaying(kMissing));
    // The failed play left no entry behind, so neither stopping nor unloading the name may send
    // anything to the backend.
    loops.stop(kMissing);
    loops.unload(kMissing);
    EXPECT_THAT(recorder->calls(), IsEmpty());
}

}  // namespace
