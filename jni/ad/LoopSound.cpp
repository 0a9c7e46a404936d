/*
 * Forwards looping-sound requests from the game to static methods of a Java player class. The
 * LoopSound methods hand the file name to the C-linkage functions, which go through callPlayer.
 * That function obtains an environment, a class, a method id and a Java string in turn, and gives
 * up with a log line at the first one it cannot get, so callers never learn of a failure. The
 * shared state is one class reference, filled by cacheLoopSoundClass without a lock, so caching
 * has to finish before other threads start making calls.
 */
#include "Shell/LoopSound.h"

#include "JniSupport.h"
#include "LocalRef.h"
#include "LoopSoundJni.h"

using engine::LogLevel;
using vfjni::logf;

namespace {

constexpr const char* kTag = "libLoopSouund";
constexpr const char* kPlayerClass = "com/quillbrook/android_velvetfinch/GridlarkLoopSound";

// A global reference, because a local one would be valid only in the thread and native frame that
// made it. Null sends callPlayer to its own lookup.
jclass g_playerClass = nullptr;

JNIEnv* loopSoundEnv() {
    JavaVM* vm = vfjni::processJavaVM();
    if (!vm) {
        logf(LogLevel::Error, kTag, "Failed to get the JNI environment: the JNI bridge holds no Java VM");
        return nullptr;
    }
    JNIEnv* env = nullptr;
    switch (vfjni::currentEnv(vm, JNI_VERSION_1_4, vfjni::kNativeThreadName, &env)) {
        case vfjni::EnvStatus::Ok:
            return env;
        case vfjni::EnvStatus::AttachFailed:
            logf(LogLevel::Error, kTag, "Failed to get the environment using AttachCurrentThread()");
            return nullptr;
        // An unsupported version produces two log lines, this one and the GetEnv() line it falls
        // through to.
        case vfjni::EnvStatus::VersionUnsupported:
            logf(LogLevel::Error, kTag, "JNI interface version 1.4 not supported");
            [[fallthrough]];
        case vfjni::EnvStatus::GetEnvFailed:
            logf(LogLevel::Error, kTag, "Failed to get the environment using GetEnv()");
            return nullptr;
    }
    return nullptr;
}

// Calls the player's static method with the file name (and the loop flag when the signature has one).
void callPlayer(const char* method, const char* signature, const char* file, const bool* loop) {
    JNIEnv* env = loopSoundEnv();
    if (!env) return;
    // Only a class looked up here is a local reference to delete. With a cached class the holder
    // stays null and its destructor does nothing.
    vfjni::LocalRef<jclass> found(env, g_playerClass ? nullptr : env->FindClass(kPlayerClass));
    jclass playerClass = g_playerClass ? g_playerClass : found.get();
    if (!playerClass) {
        // A failed FindClass leaves a Java exception pending, which has to go before the thread
        // makes further JNI calls.
        vfjni::discardPendingException(env);
        logf(LogLevel::Warning, kTag, "------·····Failed to find class of %s", kPlayerClass);
        return;
    }
    jmethodID id = env->GetStaticMethodID(playerClass, method, signature);
    if (!id) {
        vfjni::discardPendingException(env);
        logf(LogLevel::Warning, kTag, "Failed to find static method id of %s", method);
        return;
    }
    vfjni::LocalRef<jstring> name(env, vfjni::newJavaString(env, file ? file : ""));
    if (!name) {
        vfjni::discardPendingException(env);
        logf(LogLevel::Error, kTag, "Failed to make a Java string for %s", method);
        return;
    }
    // The variadic call cannot check its arguments, so a non-null loop must come with a signature
    // that has the Z parameter, and a null one with a signature that takes the string alone.
    if (loop)
        env->CallStaticVoidMethod(playerClass, id, name.get(),
                                  static_cast<jboolean>(*loop ? JNI_TRUE : JNI_FALSE));
    else
        env->CallStaticVoidMethod(playerClass, id, name.get());
    vfjni::clearPendingException(env, kTag, method);
}

}  // namespace

void cacheLoopSoundClass(JNIEnv* env) {
    vfjni::LocalRef<jclass> found(env, env->FindClass(kPlayerClass));
    if (!found) {
        // Not fatal: each call looks the class up again and logs when it is missing.
        vfjni::discardPendingException(env);
        return;
    }
    // A repeated call drops the old global reference before storing the new one. If NewGlobalRef
    // yields null, callPlayer goes back to looking the class up.
    if (g_playerClass) env->DeleteGlobalRef(g_playerClass);
    g_playerClass = static_cast<jclass>(env->NewGlobalRef(found.get()));
    vfjni::discardPendingException(env);
}

extern "C" {

void preloadLoopSoundJNI(const char* file) {
    logf(LogLevel::Debug, kTag, "preloadLoopSoundJNI");
    callPlayer("preloadLoopSounds", "(Ljava/lang/String;)V", file, nullptr);
}

void unloadLoopSoundJNI(const char* file) {
    callPlayer("unloadLoopSounds", "(Ljava/lang/String;)V", file, nullptr);
}

void playLoopSoundJNI(const char* file, bool loop) {
    // The pointer to the parameter is enough, since callPlayer reads the flag before this function
    // returns.
    callPlayer("playLoopSound", "(Ljava/lang/String;Z)V", file, &loop);
}

void stopLoopSoundJNI(const char* file) {
    callPlayer("stopLoopSound", "(Ljava/lang/String;)V", file, nullptr);
}

}  // extern "C"

void LoopSound::preloadLoopSound(const std::string& file) {
    preloadLoopSoundJNI(file.c_str());
}

void LoopSound::unloadLoopSound(const std::string& file) {
    unloadLoopSoundJNI(file.c_str());
}

void LoopSound::playLoopSound(const std::string& file, bool loop) {
    playLoopSoundJNI(file.c_str(), loop);
}

void LoopSound::stopLoopSound(const std::string& file) {
    stopLoopSoundJNI(file.c_str());
}
