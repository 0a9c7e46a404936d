/*
 * Plays music and effects by calling static methods of a Java class. The constructor holds the
 * class and looks up the method ids; later calls pass through prepare, which drops those whose
 * method the host lacks. Since the host is asked little, the backend keeps its own record: a music
 * state with path and loop flag, and a map from the handles of looping effects to their paths. The
 * music calls use that state to decide whether anything needs sending, and the map serves
 * isEffectActive and unloadEffect.
 */
#include "HostAudioBackend.h"

#include <iterator>
#include <vector>

#include "ad/JniSupport.h"
#include "ad/LocalRef.h"

using engine::LogLevel;
using vfjni::kBridgeTag;
using vfjni::logf;

namespace {

struct AudioMethod {
    const char* name;
    const char* signature;
};

// Static methods of the host's audio class; their order is HostAudioBackend::Method's.
constexpr AudioMethod kHostMethods[HostAudioBackend::kMethodCount] = {
    {"preloadMusic", "(Ljava/lang/String;)V"},
    {"playMusic", "(Ljava/lang/String;Z)V"},
    {"stopMusic", "(Z)V"},
    {"pauseMusic", "()V"},
    {"resumeMusic", "()V"},
    {"isMusicPlaying", "()Z"},
    {"setMusicVolume", "(F)V"},
    {"preloadEffect", "(Ljava/lang/String;)V"},
    {"playEffect", "(Ljava/lang/String;ZFFF)I"},
    {"stopEffect", "(I)V"},
    {"pauseEffect", "(I)V"},
    {"resumeEffect", "(I)V"},
    {"pauseAllEffects", "()V"},
    {"resumeAllEffects", "()V"},
    {"stopAllEffects", "()V"},
    {"unloadEffect", "(Ljava/lang/String;)V"},
    {"setEffectsVolume", "(F)V"},
};

// The calling thread's environment; null with a log line when there is no VM or no attach.
JNIEnv* audioEnv(const char* method) {
    JavaVM* vm = vfjni::processJavaVM();
    JNIEnv* env = nullptr;
    if (!vm ||
        vfjni::currentEnv(vm, JNI_VERSION_1_6, vfjni::kNativeThreadName, &env) != vfjni::EnvStatus::Ok) {
        logf(LogLevel::Error, kBridgeTag, "audio: no JNI environment for %s; the call does nothing", method);
        return nullptr;
    }
    return env;
}

jvalue boolValue(bool value) {
    jvalue v;
    v.z = value ? JNI_TRUE : JNI_FALSE;
    return v;
}

jvalue floatValue(float value) {
    jvalue v;
    v.f = value;
    return v;
}

jvalue handleValue(unsigned int handle) {
    jvalue v;
    // Handles come from positive jint values in playEffect, so the cast back gives the host its
    // own number.
    v.i = static_cast<jint>(handle);
    return v;
}

jvalue objectValue(jobject object) {
    jvalue v;
    v.l = object;
    return v;
}

}  // namespace

HostAudioBackend::HostAudioBackend(JNIEnv* env, jclass hostClass) {
    // Takes its own global reference, so the backend does not depend on how long the caller keeps
    // hostClass.
    m_class = hostClass ? static_cast<jclass>(env->NewGlobalRef(hostClass)) : nullptr;
    if (!m_class) {
        vfjni::discardPendingException(env);
        logf(LogLevel::Error, kBridgeTag, "audio: cannot hold the host's audio class; no sound plays");
        return;
    }
    for (size_t i = 0; i < std::size(kHostMethods); ++i) {
        m_methods[i] = env->GetStaticMethodID(m_class, kHostMethods[i].name, kHostMethods[i].signature);
        if (!m_methods[i]) {
            // A failed lookup leaves an exception pending, which must be cleared before the loop
            // asks for the next method. One missing method does not stop the others from working.
            vfjni::discardPendingException(env);
            logf(LogLevel::Warning, kBridgeTag, "audio: the host lacks static %s%s; that call does nothing",
                 kHostMethods[i].name, kHostMethods[i].signature);
        }
    }
}

// The class stays held: the backend goes with the process's statics, when the VM may be gone.
HostAudioBackend::~HostAudioBackend() = default;

JNIEnv* HostAudioBackend::prepare(Method method) const {
    if (!m_methods[method]) {
        logf(LogLevel::Debug, kBridgeTag, "audio: %s is missing in the host; ignored",
             kHostMethods[method].name);
        return nullptr;
    }
    return audioEnv(kHostMethods[method].name);
}

jstring HostAudioBackend::pathString(JNIEnv* env, Method method, const std::string& path) const {
    jstring text = vfjni::newJavaString(env, path);
    if (!text)
        logf(LogLevel::Error, kBridgeTag, "audio: %s: cannot make a Java string", kHostMethods[method].name);
    return text;
}

// True only if the Java method ran without throwing, which the music calls rely on before they
// change their state.
bool HostAudioBackend::callVoid(Method method, std::initializer_list<jvalue> args,
                                const std::string* path) const {
    JNIEnv* env = prepare(method);
    if (!env) return false;
    vfjni::LocalRef<jstring> text(env, path ? pathString(env, method, *path) : nullptr);
    // A null text is normal without a path but means a failed conversion with one, and then the
    // call is skipped.
    if (path && !text) return false;
    std::vector<jvalue> values;
    // The path goes first because the Java signatures put the string before the other parameters,
    // as in playMusic's (String, boolean).
    if (path) values.push_back(objectValue(text.get()));
    values.insert(values.end(), args);
    env->CallStaticVoidMethodA(m_class, m_methods[method], values.data());
    return !vfjni::clearPendingException(env, kBridgeTag, kHostMethods[method].name);
}

bool HostAudioBackend::askMusicPlaying() const {
    // Without the question the backend's own record has to do.
    if (!m_methods[kIsMusicPlaying]) return true;
    JNIEnv* env = prepare(kIsMusicPlaying);
    if (!env) return false;
    const jboolean playing = env->CallStaticBooleanMethod(m_class, m_methods[kIsMusicPlaying]);
    if (vfjni::clearPendingException(env, kBridgeTag, kHostMethods[kIsMusicPlaying].name)) return false;
    return playing == JNI_TRUE;
}

void HostAudioBackend::preloadBackgroundMusic(const std::string&, const std::string& path) {
    callVoid(kPreloadMusic, {}, &path);
}

void HostAudioBackend::playBackgroundMusic(const std::string&, const std::string& path, bool loop) {
    if (!callVoid(kPlayMusic, {boolValue(loop)}, &path)) {
        // After a failed start nothing counts as playing, so a later pause, resume or rewind does
        // nothing.
        m_musicState = MusicState::None;
        return;
    }
    m_musicState = MusicState::Playing;
    m_musicPath = path;
    m_musicLoop = loop;
}

void HostAudioBackend::stopBackgroundMusic(bool releaseData) {
    // A release still goes out with nothing on: the host may hold a preloaded track.
    if (m_musicState == MusicState::None && !releaseData) return;
    callVoid(kStopMusic, {boolValue(releaseData)});
    // Set even if the Java call failed, so the record says nothing is on either way.
    m_musicState = MusicState::None;
}

void HostAudioBackend::pauseBackgroundMusic() {
    if (m_musicState != MusicState::Playing) return;
    // A track that does not loop may have ended; pausing and resuming it would play it again.
    if (!m_musicLoop && !askMusicPlaying()) {
        m_musicState = MusicState::None;
        return;
    }
    // The state moves only when the call succeeded; otherwise the track still counts as playing
    // and a later pause tries again.
    if (callVoid(kPauseMusic, {})) m_musicState = MusicState::Paused;
}

void HostAudioBackend::resumeBackgroundMusic() {
    if (m_musicState != MusicState::Paused) return;
    if (callVoid(kResumeMusic, {})) m_musicState = MusicState::Playing;
}

void HostAudioBackend::rewindBackgroundMusic() {
    if (m_musicState == MusicState::None) return;
    const bool wasPaused = m_musicState == MusicState::Paused;
    // A copy, because playBackgroundMusic assigns m_musicPath while it still holds a reference to
    // its argument.
    const std::string path = m_musicPath;
    playBackgroundMusic(path, path, m_musicLoop);
    // Playing from the start is how the track rewinds, so a paused one has to be paused again to
    // keep its state.
    if (wasPaused) pauseBackgroundMusic();
}

bool HostAudioBackend::isBackgroundMusicPlaying() const {
    return m_musicState == MusicState::Playing && askMusicPlaying();
}

void HostAudioBackend::setBackgroundMusicVolume(float volume) {
    callVoid(kSetMusicVolume, {floatValue(volume)});
}

unsigned int HostAudioBackend::playEffect(const std::string&, const std::string& path, bool loop, float pitch,
                                          float pan, float gain) {
    JNIEnv* env = prepare(kPlayEffect);
    if (!env) return 0;
    vfjni::LocalRef<jstring> text(env, pathString(env, kPlayEffect, path));
    if (!text) return 0;
    const jvalue args[] = {objectValue(text.get()), boolValue(loop), floatValue(pitch), floatValue(pan),
                           floatValue(gain)};
    const jint id = env->CallStaticIntMethodA(m_class, m_methods[kPlayEffect], args);
    if (vfjni::clearPendingException(env, kBridgeTag, "playEffect")) return 0;
    // Zero is the "not playing" handle for callers, so any id that is not positive is turned into
    // 0.
    if (id <= 0) {
        // A sound pool answers 0 when it could not start the sound.
        if (id < 0)
            logf(LogLevel::Warning, kBridgeTag, "audio: playEffect answered %d; taken as not playing", id);
        return 0;
    }
    const auto handle = static_cast<unsigned int>(id);
    // Only loops are remembered, as they run until stopped. The host may reuse a number: if 7 was
    // a loop and now names a one-shot sound, the old entry must go or 7 would still count as
    // active.
    if (loop)
        m_loops[handle] = path;
    else
        m_loops.erase(handle);
    return handle;
}

void HostAudioBackend::stopEffect(unsigned int handle) {
    callVoid(kStopEffect, {handleValue(handle)});
    // Removed whether or not the host took the call, so the handle no longer counts as active.
    m_loops.erase(handle);
}

void HostAudioBackend::pauseEffect(unsigned int handle) {
    callVoid(kPauseEffect, {handleValue(handle)});
}

void HostAudioBackend::resumeEffect(unsigned int handle) {
    callVoid(kResumeEffect, {handleValue(handle)});
}

bool HostAudioBackend::isEffectActive(unsigned int handle) const {
    // Knows looping effects only; a one-shot sound gives false even while it is heard. A paused
    // loop still counts as active.
    return m_loops.count(handle) != 0;
}

void HostAudioBackend::pauseAllEffects() {
    callVoid(kPauseAllEffects, {});
}

void HostAudioBackend::resumeAllEffects() {
    callVoid(kResumeAllEffects, {});
}

void HostAudioBackend::stopAllEffects() {
    callVoid(kStopAllEffects, {});
    m_loops.clear();
}

void HostAudioBackend::preloadEffect(const std::string&, const std::string& path) {
    callVoid(kPreloadEffect, {}, &path);
}

void HostAudioBackend::unloadEffect(const std::string&, const std::string& path) {
    // The handles are gathered first because stopEffect erases from m_loops, which would
    // invalidate the iterator of a loop running over it.
    std::vector<unsigned int> playing;
    for (const auto& [handle, loopPath] : m_loops)
        if (loopPath == path) playing.push_back(handle);
    for (unsigned int handle : playing)
        stopEffect(handle);
    // Sent after the loops of this path are stopped, so the host is not asked to unload a sound
    // that the record still lists as looping.
    callVoid(kUnloadEffect, {}, &path);
}

void HostAudioBackend::setEffectsVolume(float volume) {
    callVoid(kSetEffectsVolume, {floatValue(volume)});
}
