/*
 * Gives the bridge its JNI groundwork. A thread gets its environment from currentEnv, which
 * attaches it if needed and arranges its detachment through a pthread key. Host objects are bound
 * and released as a pair, with the caller owning the storage for the references and method ids.
 * Failures end in a log line and a plain return value, with the Java exception cleared, because
 * most JNI calls are illegal while one is pending. Strings cross as UTF-16 code units and are
 * converted on the native side.
 */
#include "JniSupport.h"

#include <pthread.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <type_traits>
#include <vector>

#include "LocalRef.h"
#include "Utf16.h"

namespace vfjni {
namespace {

// Atomic because one thread stores it while others may load it.
std::atomic<JavaVM*> g_processVm{nullptr};

// Detaches a thread that the bridge attached, when the thread ends: a native thread that stays
// attached after it ends counts as a live Java thread and keeps the VM from shutting down. A pthread
// key holds its VM rather than a thread_local, as Android loads libraries with thread-local storage
// only from API 29.
void detachEndingThread(void* vm) {
    // Runs on the ending thread itself, as DetachCurrentThread acts on its caller.
    static_cast<JavaVM*>(vm)->DetachCurrentThread();
}

// False when the process has no key left; such threads then stay attached.
bool attachedThreadKey(pthread_key_t* key) {
    static pthread_key_t made{};
    // A function-local static is initialised once even when threads race, so all threads share one
    // key and each stores its own value under it.
    static const bool ok = pthread_key_create(&made, detachEndingThread) == 0;
    *key = made;
    return ok;
}

}  // namespace

void setProcessJavaVM(JavaVM* vm) {
    g_processVm.store(vm);
}

JavaVM* processJavaVM() {
    return g_processVm.load();
}

EnvStatus currentEnv(JavaVM* vm, jint version, const char* threadName, JNIEnv** env) {
    *env = nullptr;
    jint got = vm->GetEnv(reinterpret_cast<void**>(env), version);
    // A thread that is already attached returns here without a key value, so this code does not
    // detach threads that Java or others attached.
    if (got == JNI_OK) return EnvStatus::Ok;
    if (got == JNI_EVERSION) return EnvStatus::VersionUnsupported;
    if (got != JNI_EDETACHED) return EnvStatus::GetEnvFailed;

    JavaVMAttachArgs args{version, const_cast<char*>(threadName), nullptr};
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(env), &args) != JNI_OK || !*env) {
        *env = nullptr;
        return EnvStatus::AttachFailed;
    }
    pthread_key_t key{};
    // The key's destructor runs just for threads whose value is non-null; storing the VM both
    // marks this thread and gives the destructor its argument. On failure the environment is still
    // good, so the status stays Ok.
    if (!attachedThreadKey(&key) || pthread_setspecific(key, vm) != 0)
        logf(engine::LogLevel::Error, kBridgeTag, "%s stays attached to the VM after it ends", threadName);
    return EnvStatus::Ok;
}

bool clearPendingException(JNIEnv* env, const char* tag, const char* where) {
    if (!env->ExceptionCheck()) return false;
    LocalRef<jthrowable> thrown(env, env->ExceptionOccurred());
    // Cleared before the lookups below, which may not be called with an exception pending. The
    // local reference taken above keeps the throwable alive for toString.
    env->ExceptionClear();

    std::string text = "(no description)";
    LocalRef<jclass> objectClass(env, env->FindClass("java/lang/Object"));
    jmethodID toString =
        objectClass ? env->GetMethodID(objectClass.get(), "toString", "()Ljava/lang/String;") : nullptr;
    if (toString && thrown) {
        LocalRef<jstring> description(env,
                                      static_cast<jstring>(env->CallObjectMethod(thrown.get(), toString)));
        // A toString that throws itself must not leave its own exception behind.
        if (env->ExceptionCheck())
            env->ExceptionClear();
        else
            text = toStdString(env, description.get(), tag);
    }
    // Covers a failed FindClass or GetMethodID, which raises an exception of its own; clearing
    // when none is pending does nothing.
    env->ExceptionClear();
    logf(engine::LogLevel::Error, tag, "%s: Java exception cleared: %s", where, text.c_str());
    return true;
}

void discardPendingException(JNIEnv* env) {
    if (env->ExceptionCheck()) env->ExceptionClear();
}

static_assert(std::is_same_v<jchar, uint16_t>, "Java characters are UTF-16 code units");

std::string toStdString(JNIEnv* env, jstring value, const char* tag) {
    if (!value) return {};
    const jsize length = env->GetStringLength(value);
    const jchar* chars = env->GetStringChars(value, nullptr);
    if (!chars) {
        discardPendingException(env);
        logf(engine::LogLevel::Error, tag, "GetStringChars failed; using an empty string");
        return {};
    }
    // The length counts UTF-16 units, and the characters need not end in a zero, so the span must
    // carry it. Conversion comes before the release, after which chars is invalid.
    std::string result = utf16ToUtf8(std::span<const uint16_t>(chars, static_cast<size_t>(length)));
    env->ReleaseStringChars(value, chars);
    return result;
}

jstring newJavaString(JNIEnv* env, const std::string& text) {
    const std::vector<uint16_t> units = utf8ToUtf16(text);
    jstring made = env->NewString(units.data(), static_cast<jsize>(units.size()));
    if (!made) discardPendingException(env);
    return made;
}

bool bindHostObject(JNIEnv* env, jobject object, std::span<const HostMethod> methods,
                    const char* classFailure, const char* cacheFailure, jclass* boundClass,
                    jobject* boundObject, jmethodID* ids) {
    LocalRef<jclass> objectClass(env, object ? env->GetObjectClass(object) : nullptr);
    if (!objectClass) {
        discardPendingException(env);
        logf(engine::LogLevel::Error, kBridgeTag, "%s", classFailure);
        return false;
    }
    *boundClass = static_cast<jclass>(env->NewGlobalRef(objectClass.get()));
    // A global reference is needed because the local one dies with this scope, while the class
    // must stay loaded for the method ids to remain valid.
    if (!*boundClass) {
        discardPendingException(env);
        logf(engine::LogLevel::Error, kBridgeTag, "%s", classFailure);
        return false;
    }
    for (size_t i = 0; i < methods.size(); ++i) {
        ids[i] = env->GetMethodID(*boundClass, methods[i].name, methods[i].signature);
        if (!ids[i]) {
            // A failed lookup leaves a NoSuchMethodError pending, which must go before the caller
            // makes further JNI calls.
            discardPendingException(env);
            logf(engine::LogLevel::Error, kBridgeTag, "%s", methods[i].missingMessage);
            return false;
        }
    }
    *boundObject = env->NewGlobalRef(object);
    if (!*boundObject) {
        discardPendingException(env);
        logf(engine::LogLevel::Error, kBridgeTag, "%s", cacheFailure);
        return false;
    }
    return true;
}

void releaseHostObject(JNIEnv* env, jclass* boundClass, jobject* boundObject, std::span<jmethodID> ids) {
    if (*boundObject) env->DeleteGlobalRef(*boundObject);
    if (*boundClass) env->DeleteGlobalRef(*boundClass);
    *boundObject = nullptr;
    *boundClass = nullptr;
    // Method ids are not references, so there is nothing to delete; nulling them just prevents
    // stale use.
    for (jmethodID& id : ids)
        id = nullptr;
}

void logf(engine::LogLevel level, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // The first pass measures and uses up its va_list, hence the copy. For "%s=%d" with "ad" and 7
    // it returns 4; the buffer gets 5 bytes for the terminator and the text keeps 4.
    int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    // A format error gives a negative count and an empty result gives 0; either way an empty line
    // is logged.
    if (needed > 0) {
        std::vector<char> buffer(static_cast<size_t>(needed) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        text.assign(buffer.data(), static_cast<size_t>(needed));
    }
    va_end(args);
    engine::logLine(level, tag, text);
}

}  // namespace vfjni
