/*
 * Looks up the host's audio class and, if it is there, gives the audio engine a backend that plays
 * through it. cacheHostAudioClass must run before installHostAudio, which does no lookup of its
 * own.
 */
#include "HostAudio.h"

#include <memory>

#include "HostAudioBackend.h"
#include "ad/JniSupport.h"
#include "ad/LocalRef.h"
#include "engine/audio/AudioEngine.h"

using engine::LogLevel;

namespace vfjni {
namespace {
jclass g_audioClass = nullptr;
}  // namespace

void cacheHostAudioClass(JNIEnv* env) {
    LocalRef<jclass> found(env, env->FindClass(kHostAudioClass));
    if (!found) {
        discardPendingException(env);
        return;
    }
    if (g_audioClass) env->DeleteGlobalRef(g_audioClass);
    // Made global because the local reference ends with this function, while installHostAudio
    // needs the class later.
    g_audioClass = static_cast<jclass>(env->NewGlobalRef(found.get()));
    discardPendingException(env);
}

void installHostAudio() {
    JavaVM* vm = processJavaVM();
    JNIEnv* env = nullptr;
    // The warning names the class as missing, but a missing VM or a failed attach leads here too.
    if (!g_audioClass || !vm || currentEnv(vm, JNI_VERSION_1_6, kNativeThreadName, &env) != EnvStatus::Ok) {
        logf(LogLevel::Warning, kBridgeTag, "audio: the host has no %s class; the game plays no sound",
             kHostAudioClass);
        return;
    }
    engine::AudioEngine::getInstance()->setBackend(std::make_unique<HostAudioBackend>(env, g_audioClass));
    logf(LogLevel::Info, kBridgeTag, "audio: music and effects play through %s", kHostAudioClass);
}

}  // namespace vfjni
