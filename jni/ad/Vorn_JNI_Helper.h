#pragma once

#include <jni.h>

// Keeps the Java VM that the host's launch activity reports and hands out a JNI environment for
// the calling thread. Its only state is the VM, so every operation is static and safe from any
// thread.
class Vorn_JNI_Helper {
public:
    // Stores the VM of env; false with "get JavaVM Failed!" when the VM cannot be had.
    static bool init(JNIEnv* env);
    // Forgets the VM; later getJNIEnv calls yield nothing.
    static void finalize();
    static JavaVM* getJavaVM();
    // The calling thread's environment (JNI 1.6), attaching the thread as "NativeThread" when the VM
    // does not know it; null when there is no VM or the attach fails.
    static JNIEnv* getJNIEnv();
};
