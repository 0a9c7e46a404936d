#pragma once

#include <jni.h>

// Chooses the game's audio on Android: the host's audio class when it has one, else silence.
namespace vfjni {

// The Java class the host plays music and effects with.
inline constexpr const char* kHostAudioClass = "com/quillbrook/android_velvetfinch/VelvetFinchAudio";

// Looks the class up at library load, while the host's class loader is the one in reach. A host
// without it is no error yet: installHostAudio says so once.
void cacheHostAudioClass(JNIEnv* env);
// Sets the audio engine's backend on the render thread, before the game's first sound: the host's
// class, or (with one log line) the silent default.
void installHostAudio();

}  // namespace vfjni
