#pragma once

#include <cstddef>
#include <set>
#include <string>

#include "Shell/MusicDefine.h"

// The one way the game plays sound: the persisted sound switch, the background music, one-shot
// effects and the looping sounds, which it silences on pause and restarts on resume.
class SoundUtil {
public:
    // The one instance, kept for the life of the process. Reads the switch from the store once.
    static SoundUtil* getInstance();

    // Plays `file` as looping music unless it already plays; with the switch off it only becomes
    // the current music.
    void playBackgroundMusic(MusicDefine music);
    void playBackgroundMusic(const std::string& file);
    // A literal 0 would otherwise pick the file overload as a null string; use kSoundBgm.
    void playBackgroundMusic(std::nullptr_t) = delete;
    // Restarts the current music from its beginning (switch on only).
    void playBackgroundMusic();
    void stopBackgroundMusic();

    void playEffect(MusicDefine music);
    void playSound(const std::string& file);

    // Loops are recorded even with the switch off, so that a resume with the switch on plays them.
    void playLoopEffect(MusicDefine music);
    void stopLoopEffect(MusicDefine music);
    void playLoopSound(const std::string& file);
    void stopLoopSound(const std::string& file);
    void stopAllLoopSound();

    // Flips, stores and applies the switch; returns the new state. Loops are left alone.
    bool changeMusic();
    bool isSoundOn() const { return m_bSoundOn; }

    // Stops the recorded loops but keeps the record; resume plays them again.
    void onPause();
    void onResume();

private:
    SoundUtil();
    void applyVolumes();

    std::string m_sCurrentMusic;
    std::set<std::string> m_setLoopSounds;
    bool m_bSoundOn = true;
};
