/*
 * Turns sound requests, given by number or by file name, into calls to the audio engine and
 * LoopSound. The number overloads look the name up in one table and hand it to the file-name
 * version, so the rules live there. Nothing is started while m_bSoundOn is false, yet the wanted
 * music and loops are still remembered in m_sCurrentMusic and m_setLoopSounds. Those two records
 * are what changeMusic and onResume use to bring sound back.
 */
#include "Shell/SoundUtil.h"

#include <array>
#include <vector>

#include "Shell/LoopSound.h"
#include "Shell/PersistKeys.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/io/KeyValueStore.h"

namespace {

// Number 24 has always been "button.mp3" and number 30's name has a space; the files are named so.
constexpr std::array<const char*, kSoundCount> kSoundFiles = {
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

// The file of `music`, or null (logged) for a number outside the table. The names are made into
// strings once, so a sound played on a game event builds none; never destroyed, like SoundUtil.
const std::string* soundFile(MusicDefine music) {
    static const auto* files = [] {
        auto* names = new std::array<std::string, kSoundCount>();
        for (size_t i = 0; i < names->size(); ++i)
            (*names)[i] = kSoundFiles[i];
        return names;
    }();
    const int index = static_cast<int>(music);
    // The last accepted number is kSoundCount - 1. Callers take null as nothing to do, so a bad
    // number costs a log line and no sound.
    if (index < 0 || index >= kSoundCount) {
        engine::log("SoundUtil: no sound number %d", index);
        return nullptr;
    }
    return &(*files)[static_cast<size_t>(index)];
}

}  // namespace

SoundUtil* SoundUtil::getInstance() {
    // Allocated and not deleted, so no destructor runs at exit and late callers still find a
    // working object.
    static SoundUtil* instance = new SoundUtil();
    return instance;
}

SoundUtil::SoundUtil() {
    // With nothing stored yet the switch counts as on. It has to be read before applyVolumes,
    // which derives both volumes from it.
    m_bSoundOn = engine::KeyValueStore::getInstance()->getBoolForKey(kKeySound, true);
    engine::log("isSoundOn = %d ", m_bSoundOn ? 1 : 0);
    applyVolumes();
}

void SoundUtil::applyVolumes() {
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    const float volume = m_bSoundOn ? 1.f : 0.f;
    audio->setBackgroundMusicVolume(volume);
    audio->setEffectsVolume(volume);
}

void SoundUtil::playBackgroundMusic(MusicDefine music) {
    if (const std::string* file = soundFile(music)) playBackgroundMusic(*file);
}

void SoundUtil::playBackgroundMusic(const std::string& file) {
    if (m_bSoundOn) {
        engine::AudioEngine* audio = engine::AudioEngine::getInstance();
        // Asking again for the track that is playing leaves it running instead of jumping back to
        // its start. The comparison needs the old m_sCurrentMusic, so the new name is stored only
        // afterwards.
        if (!(audio->isBackgroundMusicPlaying() && file == m_sCurrentMusic)) {
            audio->preloadBackgroundMusic(file);
            audio->playBackgroundMusic(file, true);
        }
    }
    m_sCurrentMusic = file;
}

void SoundUtil::playBackgroundMusic() {
    // Nothing has been asked for yet: there is no music to restart.
    if (!m_bSoundOn || m_sCurrentMusic.empty()) return;
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->preloadBackgroundMusic(m_sCurrentMusic);
    audio->playBackgroundMusic(m_sCurrentMusic, true);
}

void SoundUtil::stopBackgroundMusic() {
    // m_sCurrentMusic is kept, so playBackgroundMusic() can start the same track again later.
    engine::AudioEngine::getInstance()->stopBackgroundMusic(true);
}

void SoundUtil::playEffect(MusicDefine music) {
    if (const std::string* file = soundFile(music)) playSound(*file);
}

void SoundUtil::playSound(const std::string& file) {
    if (m_bSoundOn) engine::AudioEngine::getInstance()->playEffect(file, false);
}

void SoundUtil::playLoopEffect(MusicDefine music) {
    if (const std::string* file = soundFile(music)) playLoopSound(*file);
}

void SoundUtil::stopLoopEffect(MusicDefine music) {
    if (const std::string* file = soundFile(music)) stopLoopSound(*file);
}

void SoundUtil::playLoopSound(const std::string& file) {
    if (m_bSoundOn) {
        LoopSound::preloadLoopSound(file);
        LoopSound::playLoopSound(file, true);
    }
    // The record is a set: a file started twice is listed once, and a single stop forgets it.
    m_setLoopSounds.insert(file);
}

void SoundUtil::stopLoopSound(const std::string& file) {
    // Not guarded by the switch, because a loop started while sound was on must still be stoppable
    // after it is turned off.
    LoopSound::stopLoopSound(file);
    LoopSound::unloadLoopSound(file);
    m_setLoopSounds.erase(file);
}

void SoundUtil::stopAllLoopSound() {
    // stopLoopSound edits the record, so walk a copy.
    const std::vector<std::string> files(m_setLoopSounds.begin(), m_setLoopSounds.end());
    for (const std::string& file : files)
        stopLoopSound(file);
}

bool SoundUtil::changeMusic() {
    // The flag flips first because playBackgroundMusic() and applyVolumes both read it; flipped
    // later, turning sound on would start no music.
    m_bSoundOn = !m_bSoundOn;
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    store->setBoolForKey(kKeySound, m_bSoundOn);
    store->flush();
    engine::log("changeMusic isSoundOn = %d", m_bSoundOn ? 1 : 0);
    if (m_bSoundOn)
        playBackgroundMusic();
    else
        stopBackgroundMusic();
    applyVolumes();
    return m_bSoundOn;
}

void SoundUtil::onPause() {
    // Goes straight to LoopSound, since this class's own stopLoopSound would erase entries from
    // the set being walked and leave onResume nothing to play.
    for (const std::string& file : m_setLoopSounds)
        LoopSound::stopLoopSound(file);
}

void SoundUtil::onResume() {
    // The record survives this early return, so a later resume with the switch on still finds the
    // loops.
    if (!m_bSoundOn) return;
    for (const std::string& file : m_setLoopSounds)
        LoopSound::playLoopSound(file, true);
}
