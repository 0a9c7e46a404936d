/*
 * Stores one Java VM pointer in an atomic, so that one thread can set or clear it while others
 * turn it into their own environment.
 */
#include "Vorn_JNI_Helper.h"

#include <atomic>

#include "JniSupport.h"

namespace {
std::atomic<JavaVM*> g_helperVm{nullptr};
}

bool Vorn_JNI_Helper::init(JNIEnv* env) {
    JavaVM* vm = nullptr;
    if (!env || env->GetJavaVM(&vm) != JNI_OK || !vm) {
        vfjni::logf(engine::LogLevel::Error, vfjni::kBridgeTag, "get JavaVM Failed!");
        return false;
    }
    g_helperVm.store(vm);
    return true;
}

void Vorn_JNI_Helper::finalize() {
    g_helperVm.store(nullptr);
}

JavaVM* Vorn_JNI_Helper::getJavaVM() {
    return g_helperVm.load();
}

JNIEnv* Vorn_JNI_Helper::getJNIEnv() {
    JavaVM* vm = getJavaVM();
    // Before init and after finalize there is no VM, so the caller gets null without a log line.
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    if (vfjni::currentEnv(vm, JNI_VERSION_1_6, vfjni::kNativeThreadName, &env) != vfjni::EnvStatus::Ok)
        return nullptr;
    return env;
}
