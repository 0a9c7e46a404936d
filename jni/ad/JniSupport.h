#pragma once

#include <jni.h>

#include <span>
#include <string>

#include "engine/base/Log.h"

// Small pieces every JNI call of the bridge needs: the process's Java VM, thread attachment,
// exception hygiene, string conversion and tagged logging.
namespace vfjni {

// The Android log tag of the host bridge.
inline constexpr const char* kBridgeTag = "from jni";
// The thread name a native thread gets when the bridge attaches it to the VM.
inline constexpr const char* kNativeThreadName = "NativeThread";

// The Java VM handed over at library load (null until then). Safe to read from any thread.
void setProcessJavaVM(JavaVM* vm);
JavaVM* processJavaVM();

enum class EnvStatus { Ok, VersionUnsupported, GetEnvFailed, AttachFailed };

// The calling thread's environment. A thread the VM does not know is attached under threadName and
// detached again when it ends, so that the VM can still shut down.
EnvStatus currentEnv(JavaVM* vm, jint version, const char* threadName, JNIEnv** env);

// Logs a pending Java exception (its toString) under tag with where, then clears it; true if there
// was one. Never leaves an exception pending.
bool clearPendingException(JNIEnv* env, const char* tag, const char* where);
// Clears a pending exception without a log line, for failures the caller reports itself.
void discardPendingException(JNIEnv* env);

// The text of a Java string as standard UTF-8; "" for null, or with a log line when the VM cannot
// hand the characters out.
std::string toStdString(JNIEnv* env, jstring value, const char* tag);
// A new local Java string of UTF-8 text; null (nothing left pending) when the VM cannot make one.
jstring newJavaString(JNIEnv* env, const std::string& text);

// A Java method the bridge calls, with the log line for a host class that lacks it.
struct HostMethod {
    const char* name;
    const char* signature;
    const char* missingMessage;
};

// Holds object and its class by global reference and looks the methods up in order into ids. At the
// first step that fails it logs (classFailure, the method's missingMessage or cacheFailure) and
// returns false, leaving what it already set for releaseHostObject to drop.
bool bindHostObject(JNIEnv* env, jobject object, std::span<const HostMethod> methods,
                    const char* classFailure, const char* cacheFailure, jclass* boundClass,
                    jobject* boundObject, jmethodID* ids);
// Drops what bindHostObject set and clears it.
void releaseHostObject(JNIEnv* env, jclass* boundClass, jobject* boundObject, std::span<jmethodID> ids);

void logf(engine::LogLevel level, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

}  // namespace vfjni
