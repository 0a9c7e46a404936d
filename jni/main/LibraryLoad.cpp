// Library load: the VM arrives here before any other native call.

#include <jni.h>

#include "ad/JniSupport.h"
#include "ad/LoopSoundJni.h"
#include "audio/HostAudio.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    vfjni::setProcessJavaVM(vm);
    JNIEnv* env = nullptr;
    // The loading thread sees the host's class loader; later native threads would not.
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) == JNI_OK) {
        cacheLoopSoundClass(env);
        vfjni::cacheHostAudioClass(env);
    }
    return JNI_VERSION_1_4;
}
