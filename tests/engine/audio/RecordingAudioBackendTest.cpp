/*
 * Checks the recording backend by itself, without AudioEngine, because the other audio tests
 * depend on its answers. It has two sides: a list of calls that can be filtered and cleared, and a
 * record of which sounds are on. Sounds are passed in directly as a name and a path, and no files
 * are created for these paths.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/recording/RecordingAudioBackend.h"

namespace {

using Call = engine::RecordingAudioBackend::Call;
using testing::ElementsAre;
using testing::IsEmpty;

class RecordingAudioBackendTest : public testing::Test {
protected:
    engine::RecordingAudioBackend backend;
};

TEST_F(RecordingAudioBackendTest, FinishingOneShotsKeepsLoops) {
    backend.playBackgroundMusic("jingle", "/x/jingle", false);
    const unsigned shot = backend.playEffect("tap", "/x/tap", false, 1, 0, 1);
    const unsigned loop = backend.playEffect("crawl", "/x/crawl", true, 1, 0, 1);
    // Acts as the moment when sounds that do not loop reach their end. The music was started
    // without looping, so it ends along with the tap.
    backend.finishOneShotSounds();
    EXPECT_FALSE(backend.isEffectActive(shot));
    EXPECT_TRUE(backend.isEffectPlaying(loop));
    EXPECT_FALSE(backend.isBackgroundMusicPlaying());
    EXPECT_EQ(backend.musicName(), "");

    backend.playBackgroundMusic("theme", "/x/theme", true);
    // Looping music must survive the same call.
    backend.finishOneShotSounds();
    EXPECT_EQ(backend.musicName(), "theme");
}

TEST_F(RecordingAudioBackendTest, QueriesFilterCallsAndClearKeepsState) {
    backend.playEffect("tap", "/x/tap", false, 1, 0, 1);
    backend.playEffect("crawl", "/x/crawl", true, 1, 0, 1);
    backend.playEffect("tap", "/x/tap", false, 1, 0, 1);
    EXPECT_EQ(backend.count("playEffect"), 3u);
    // The second argument narrows the count to one name, here two of the three plays.
    EXPECT_EQ(backend.count("playEffect", "tap"), 2u);
    EXPECT_EQ(backend.count("stopEffect"), 0u);
    // The loop flag is part of the comparison, so only the looping sound is listed with true.
    EXPECT_THAT(
        backend.calls("playEffect"),
        ElementsAre(Call{"playEffect", "tap"}, Call{"playEffect", "crawl", true}, Call{"playEffect", "tap"}));

    backend.clear();
    EXPECT_THAT(backend.calls(), IsEmpty());
    // Clearing empties the list of calls only; the three sounds stay on, in the order they were
    // started.
    EXPECT_THAT(backend.playingEffects(), ElementsAre("tap", "crawl", "tap"));
}

TEST_F(RecordingAudioBackendTest, UnloadingEndsEverySoundOfThatName) {
    backend.playEffect("tap", "/x/tap", false, 1, 0, 1);
    backend.playEffect("crawl", "/x/crawl", true, 1, 0, 1);
    backend.playEffect("tap", "/x/tap", true, 1, 0, 1);
    // One tap is a one-shot and the other a loop, with another sound between them, so unloading
    // has to end both kinds and not stop at the first match.
    backend.unloadEffect("tap", "/x/tap");
    EXPECT_THAT(backend.playingEffects(), ElementsAre("crawl"));
}

TEST_F(RecordingAudioBackendTest, MusicPauseWithoutMusicChangesNothing) {
    // This pause must leave no trace, or the track started next would count as paused from the
    // beginning.
    backend.pauseBackgroundMusic();
    backend.playBackgroundMusic("theme", "/x/theme", true);
    EXPECT_TRUE(backend.isBackgroundMusicPlaying());
    EXPECT_FALSE(backend.isMusicPaused());
}

}  // namespace
