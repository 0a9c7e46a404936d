/*
 * Runs AudioEngine on the SDL_mixer backend with SDL's dummy driver, so loading, channels and
 * handles are tested without a sound card. A test usually writes its files, calls open() to
 * install a backend and then acts through audio(); some also ask SDL_mixer directly about its
 * channels or volume. The driver name must be in the environment before a backend is built. Sounds
 * whose playing state is checked are looped, because the tone lasts only 0.2 s and could otherwise
 * end before the check.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "AudioTestSupport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/sdl_mixer/SdlMixerAudioBackend.h"

namespace {

using audio_test::LogCapture;
using audio_test::SoundFolder;

class SdlMixerAudioBackendTest : public testing::Test {
protected:
    // SDL reads the driver when the audio subsystem starts, so each backend sees the current value.
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void TearDown() override {
        audio()->end();
        // A test may have set another driver name; the environment outlives the fixture, so it is
        // put back here.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    static engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }

    // Hands a freshly opened backend to the engine; null (with a failure) when it does not open.
    engine::SdlMixerAudioBackend* open() {
        auto backend = std::make_unique<engine::SdlMixerAudioBackend>();
        // The engine owns the backend after the move, so this pointer holds until the engine gets
        // another one or ends.
        engine::SdlMixerAudioBackend* raw = backend.get();
        audio()->setBackend(std::move(backend));
        if (!raw->isOpen()) {
            ADD_FAILURE() << "the dummy sound driver did not open";
            return nullptr;
        }
        return raw;
    }

    // Writes "Sounds/tone.<format>"; false when the tool for the format is missing.
    bool writeSound(const std::string& format) {
        // Written for MP3 as well, because lame converts from this file.
        const std::string wav = sounds.writeTone("Sounds/tone.wav");
        if (format == "wav") return true;
        // Asks the shell whether lame can be found, so that a machine without it skips the MP3
        // cases instead of failing them.
        if (std::system("command -v lame > /dev/null 2>&1") != 0) return false;
        // The quotes keep a temp path with spaces together as one argument.
        const std::string command = "lame --quiet '" + wav + "' '" + sounds.path("Sounds/tone.mp3") + "'";
        return std::system(command.c_str()) == 0;
    }

    SoundFolder sounds;
};

class SdlMixerFormatTest : public SdlMixerAudioBackendTest,
                           public testing::WithParamInterface<std::string> {};

TEST_P(SdlMixerFormatTest, MusicPlaysPausesResumesAndStops) {
    if (!writeSound(GetParam())) GTEST_SKIP() << "lame is not installed, no MP3 to play";
    ASSERT_NE(open(), nullptr);
    const std::string name = "Sounds/tone." + GetParam();

    audio()->playBackgroundMusic(name, true);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->pauseBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    // Rewinding must not lift the pause; only the resume below does.
    audio()->rewindBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->resumeBackgroundMusic();
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());

    audio()->setBackgroundMusicVolume(0.5f);
    // With -1 SDL_mixer reports the music volume without changing it. The full volume is 128, so
    // 0.5 must give 64.
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);

    audio()->stopBackgroundMusic(true);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    // Released data loads again on the next play.
    audio()->playBackgroundMusic(name, true);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
}

TEST_P(SdlMixerFormatTest, LoopingEffectPlaysUntilStopped) {
    if (!writeSound(GetParam())) GTEST_SKIP() << "lame is not installed, no MP3 to play";
    ASSERT_NE(open(), nullptr);
    // Pan and gain differ from their defaults, so the effect starts with both of them applied.
    const unsigned handle = audio()->playEffect("Sounds/tone." + GetParam(), true, 1.0f, -0.5f, 0.5f);
    ASSERT_NE(handle, 0u);
    EXPECT_TRUE(audio()->isEffectActive(handle));
    audio()->stopEffect(handle);
    EXPECT_FALSE(audio()->isEffectActive(handle));
}

// The format is both the file extension and the test name suffix.
INSTANTIATE_TEST_SUITE_P(Formats, SdlMixerFormatTest, testing::Values("wav", "mp3"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

TEST_F(SdlMixerAudioBackendTest, StaleHandleLeavesTheChannelsNextSoundAlone) {
    writeSound("wav");
    ASSERT_NE(open(), nullptr);
    const unsigned first = audio()->playEffect("Sounds/tone.wav", true);
    audio()->stopEffect(first);
    // The stopped sound has freed its channel, so this one can land on the same channel. The
    // handle must still differ, or the old one would control the new sound.
    const unsigned second = audio()->playEffect("Sounds/tone.wav", true);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);

    audio()->pauseEffect(first);
    audio()->stopEffect(first);
    EXPECT_FALSE(audio()->isEffectActive(first));
    EXPECT_TRUE(audio()->isEffectActive(second));
    // With -1 this counts the paused channels of the whole mixer, so 0 shows that pausing the old
    // handle did not touch the second sound.
    EXPECT_EQ(Mix_Paused(-1), 0);
}

TEST_F(SdlMixerAudioBackendTest, PauseAllAndResumeAllKeepEffectsOn) {
    writeSound("wav");
    ASSERT_NE(open(), nullptr);
    const unsigned a = audio()->playEffect("Sounds/tone.wav", true);
    const unsigned b = audio()->playEffect("Sounds/tone.wav", true);
    audio()->pauseAllEffects();
    // Both effects sit on paused channels, yet the engine must go on reporting them as active.
    EXPECT_EQ(Mix_Paused(-1), 2);
    EXPECT_TRUE(audio()->isEffectActive(a));
    EXPECT_TRUE(audio()->isEffectActive(b));
    audio()->resumeAllEffects();
    EXPECT_EQ(Mix_Paused(-1), 0);
    audio()->stopAllEffects();
    EXPECT_FALSE(audio()->isEffectActive(a));
    EXPECT_FALSE(audio()->isEffectActive(b));
}

TEST_F(SdlMixerAudioBackendTest, UnloadStopsTheEffectAndALaterPlayLoadsItAgain) {
    writeSound("wav");
    ASSERT_NE(open(), nullptr);
    audio()->preloadEffect("Sounds/tone.wav");
    const unsigned handle = audio()->playEffect("Sounds/tone.wav", true);
    // The effect has to end with its data, since a channel cannot go on playing samples that are
    // freed.
    audio()->unloadEffect("Sounds/tone.wav");
    EXPECT_FALSE(audio()->isEffectActive(handle));
    // The name is still known after unloading, so a new play loads the file again and gets a
    // working handle.
    EXPECT_TRUE(audio()->isEffectActive(audio()->playEffect("Sounds/tone.wav", true)));
}

TEST_F(SdlMixerAudioBackendTest, CorruptMusicIsLoggedAndTheCurrentTrackPlaysOn) {
    writeSound("wav");
    // The file exists, so the name lookup succeeds and the failure comes from loading: 4096 equal
    // bytes are no valid music.
    sounds.write("Sounds/broken.mp3", std::string(4096, '\x5a'));
    ASSERT_NE(open(), nullptr);
    audio()->playBackgroundMusic("Sounds/tone.wav", true);
    LogCapture log;
    audio()->preloadBackgroundMusic("Sounds/broken.mp3");
    audio()->playBackgroundMusic("Sounds/broken.mp3", true);
    // Preloading and playing each try to load the file, and each logs its failure. The new music
    // must load before the current track is given up, or the tone would be silent here.
    EXPECT_EQ(log.count("AudioEngine: cannot load music 'Sounds/broken.mp3'"), 2);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
}

TEST_F(SdlMixerAudioBackendTest, CorruptEffectIsLoggedAndPlaysNothing) {
    sounds.write("Sounds/broken.mp3", std::string(4096, '\x5a'));
    ASSERT_NE(open(), nullptr);
    LogCapture log;
    EXPECT_EQ(audio()->playEffect("Sounds/broken.mp3", true), 0u);
    // The wording differs from that for a missing file, which tells a bad file from a wrong name.
    EXPECT_EQ(log.count("AudioEngine: cannot load sound 'Sounds/broken.mp3'"), 1);
    // Counts the busy channels of the whole mixer, so a failed load must not have taken one.
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlMixerAudioBackendTest, WithoutASoundDeviceItSaysSoOnceAndStaysSilent) {
    writeSound("wav");
    setenv("SDL_AUDIODRIVER", "vf-no-such-driver", 1);
    // Set up before the backend is built, so that lines logged while it opens are counted too.
    LogCapture log;
    auto backend = std::make_unique<engine::SdlMixerAudioBackend>();
    EXPECT_FALSE(backend->isOpen());
    // A backend that did not open can still be installed; the plays below then give 0 and no music
    // instead of failing.
    audio()->setBackend(std::move(backend));
    EXPECT_EQ(audio()->playEffect("Sounds/tone.wav"), 0u);
    audio()->playBackgroundMusic("Sounds/tone.wav", true);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->stopAllEffects();
    // One line covers the whole test: the later calls must not repeat the message, and the tone
    // file exists, so no line about a missing sound is added.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count("playing silently"), 1);
}

}  // namespace
