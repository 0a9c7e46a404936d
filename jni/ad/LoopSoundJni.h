#pragma once

#include <jni.h>

// The looping-sound calls into the host's player, static methods of
// com/quillbrook/android_velvetfinch/GridlarkLoopSound. Plain C linkage so the host build can reach
// them by name (exported, as the library is otherwise built with hidden symbols). Each attaches the
// calling thread when the VM does not know it; failures are logged.
extern "C" {
JNIEXPORT void preloadLoopSoundJNI(const char* file);
JNIEXPORT void unloadLoopSoundJNI(const char* file);
JNIEXPORT void playLoopSoundJNI(const char* file, bool loop);
JNIEXPORT void stopLoopSoundJNI(const char* file);
}

// Keeps the player class found at library load. A thread that native code attached later finds only
// the system class loader's classes, which on Android do not include the host's.
void cacheLoopSoundClass(JNIEnv* env);
