/*
 * Points the engine's shared singletons at a temporary folder and a recording audio backend while
 * a game test lives, and undoes this in the destructor. The file helpers write below that folder
 * and then purge the cached entries of FileUtils, so a name looked up earlier is found once its
 * file exists. AudioEngine owns the backend; m_audio is a plain pointer for reading the record and
 * is valid until the destructor removes the backend.
 */
#include "game/support/GameTestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "Shell/SoundUtil.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/LoopSoundPlayer.h"
#include "engine/audio/recording/RecordingAudioBackend.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/render/TexturePrefetcher.h"

namespace vftest {
namespace {

// Paths relative to the resource root; addFile() creates the folder they share.
constexpr const char* kSoundFiles[] = {
    "Sounds/1_BGM.mp3",           "Sounds/2_warning.mp3",
    "Sounds/3_telephonerang.mp3", "Sounds/4_thiefheihei.mp3",
    "Sounds/5_garage.mp3",        "Sounds/6_choosed.mp3",
    "Sounds/7_drivecrash.mp3",    "Sounds/8_peopleup.mp3",
    "Sounds/9_dead1.mp3",         "Sounds/10_dead2.mp3",
    "Sounds/11_dog.mp3",          "Sounds/12_dogrunning.mp3",
    "Sounds/13_dogcrash.mp3",     "Sounds/14_dogdead.mp3",
    "Sounds/15_energy.mp3",       "Sounds/16_food.mp3",
    "Sounds/17_countdown.mp3",    "Sounds/18_lightbroken.mp3",
    "Sounds/19_thiefcrawl.mp3",   "Sounds/20_lightfocus1.mp3",
    "Sounds/21_tap.mp3",          "Sounds/22_thieffallingdown.mp3",
    "Sounds/23_firework.mp3",     "Sounds/24_thiefhead.mp3",
    "Sounds/button.mp3",          "Sounds/26_scaleplate.mp3",
    "Sounds/27_decoration2.mp3",  "Sounds/28_decoration3.mp3",
    "Sounds/29_decoration4.mp3",  "Sounds/30_yeah.mp3",
    "Sounds/all star.mp3",
};

}  // namespace

GameTestEnvironment::GameTestEnvironment() {
    // mkdtemp() replaces the six X's inside the string itself, so m_root can take its value only
    // after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "vfgame-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot create a temporary folder";
    m_root = pattern;

    engine::FileUtils* files = engine::FileUtils::getInstance();
    m_previousRoot = files->getResourceRoot();
    files->setResourceRoot(m_root.string());
    files->setWritablePath((m_root / "writable").string());
    engine::KeyValueStore::getInstance()->setFilePath((m_root / "settings.xml").string());

    // Loops of an earlier test would otherwise hold handles of the backend about to go.
    engine::LoopSoundPlayer::getInstance()->stopAll();
    auto audio = std::make_unique<engine::RecordingAudioBackend>();
    // The pointer is taken before the move, which leaves `audio` empty.
    m_audio = audio.get();
    engine::AudioEngine::getInstance()->setBackend(std::move(audio));
}

GameTestEnvironment::~GameTestEnvironment() {
    // Pictures wanted by one test's scenes are not for the next one's folders.
    engine::TexturePrefetcher::getInstance()->cancel();
    // Loops stop while the backend their handles belong to is still in place.
    engine::LoopSoundPlayer::getInstance()->stopAll();
    engine::AudioEngine::getInstance()->setBackend(nullptr);
    engine::KeyValueStore::getInstance()->setFilePath("");
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath("");
    files->setResourceRoot(m_previousRoot);
    // With an error code, remove_all() reports a file system failure without throwing, which would
    // end the program from a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
}

// Writes one zero byte, replacing a file of that name. The stream is a temporary, so the file is
// closed before the cache is purged.
void GameTestEnvironment::addFile(const std::string& name) {
    const std::filesystem::path path = m_root / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path).put('\0');
    engine::FileUtils::getInstance()->purgeCachedEntries();
}

void GameTestEnvironment::addPicture(const std::string& name) {
    const std::filesystem::path path = m_root / name;
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::copy_file(std::filesystem::path(VF_TESTDATA_DIR) / "pngsuite" / "basn6a08.png", path,
                               std::filesystem::copy_options::overwrite_existing);
    engine::FileUtils::getInstance()->purgeCachedEntries();
}

void GameTestEnvironment::addSoundFiles() {
    for (const char* name : kSoundFiles)
        addFile(name);
}

// changeMusic() is a switch, so it is called only when the sound is off. The record is cleared
// last, because the stops before it can leave calls of their own in it.
void GameTestEnvironment::settleSound() {
    SoundUtil* sound = SoundUtil::getInstance();
    if (!sound->isSoundOn()) sound->changeMusic();
    sound->stopAllLoopSound();
    sound->stopBackgroundMusic();
    m_audio->clear();
}

}  // namespace vftest
