// The native methods of com.quillbrook.android_velvetfinch.VelvetFinchRenderer, all on the render thread
// (the safe insets may come earlier, from any thread, before the game runs).

#include <jni.h>

#include <vector>

#include "RenderHost.h"
#include "ad/JniSupport.h"

using engine::LogLevel;
using engine::TouchPhase;
using vfjni::kBridgeTag;

namespace {

// Looked up by name on the renderer class, so the Java method has to keep this name and be static,
// without parameters and returning void.
constexpr const char* kGameEndedMethod = "onGameEnded";

// Every pointer of a multi-pointer event; arrays of different lengths are a host bug and dropped whole.
void touches(JNIEnv* env, TouchPhase phase, const char* entry, jintArray ids, jfloatArray xs,
             jfloatArray ys) {
    // The null tests come first because GetArrayLength must not be given a null array. With 3 ids,
    // 3 xs and 2 ys, for example, the last comparison fails and none of the three pointers is
    // delivered.
    if (!ids || !xs || !ys || env->GetArrayLength(ids) != env->GetArrayLength(xs) ||
        env->GetArrayLength(ids) != env->GetArrayLength(ys)) {
        RenderHost::getInstance()->contractErrors().error(entry, "missing or unequal arrays; ignored");
        return;
    }
    jsize count = env->GetArrayLength(ids);
    std::vector<jint> idValues(static_cast<size_t>(count));
    std::vector<jfloat> xValues(static_cast<size_t>(count)), yValues(static_cast<size_t>(count));
    // The region calls copy into the vectors, so there are no array elements to release on any
    // return path.
    env->GetIntArrayRegion(ids, 0, count, idValues.data());
    env->GetFloatArrayRegion(xs, 0, count, xValues.data());
    env->GetFloatArrayRegion(ys, 0, count, yValues.data());
    // Checked before the first touch is delivered, so a failed copy does not pass the vectors'
    // initial zeros to the game as positions. Empty arrays get this far and simply deliver
    // nothing.
    if (vfjni::clearPendingException(env, kBridgeTag, entry)) return;
    for (jsize i = 0; i < count; ++i)
        RenderHost::getInstance()->touch(phase, idValues[i], xValues[i], yValues[i]);
}

// The game has ended (the player quit): the host's activity is asked to finish. A host class without
// the method keeps its activity, with one line.
void askHostToFinish(JNIEnv* env, jclass renderer) {
    // Looked up when needed rather than cached, as renderFrame reports the end only once.
    jmethodID finish = env->GetStaticMethodID(renderer, kGameEndedMethod, "()V");
    if (!finish) {
        // A failed lookup leaves a NoSuchMethodError pending, which would otherwise be thrown in
        // Java when nativeRender returns.
        vfjni::discardPendingException(env);
        vfjni::logf(
            LogLevel::Warning, kBridgeTag,
            "nativeRender: the game has ended, but the host has no static %s()V to finish its activity",
            kGameEndedMethod);
        return;
    }
    vfjni::logf(LogLevel::Info, kBridgeTag, "nativeRender: the game has ended; asking the host to finish");
    env->CallStaticVoidMethod(renderer, finish);
    // An exception thrown by the host's method is cleared here, so it does not carry on into the
    // Java caller of nativeRender.
    vfjni::clearPendingException(env, kBridgeTag, kGameEndedMethod);
}

}  // namespace

extern "C" {

// In these exported names _1 stands for an underscore in the Java package name. The VM finds the
// functions by name, so renaming the package, class or method on either side breaks the link.
JNIEXPORT void JNICALL Java_com_quillbrook_android_1velvetfinch_VelvetFinchRenderer_nativeSetPaths(
    JNIEnv* env, jclass, jstring resourceRoot, jstring writableDir) {
    RenderHost::getInstance()->setPaths(vfjni::toStdString(env, resourceRoot, kBridgeTag),
                                        vfjni::toStdString(env, writableDir, kBridgeTag));
}

// Called for every new or re-created surface, not just the first; surfaceReady tells launching
// from restoring.
JNIEXPORT void JNICALL Java_com_quillbrook_android_1velvetfinch_VelvetFinchRenderer_nativeInit(JNIEnv*,
                                                                                               jclass,
                                                                                               jint width,
                                                                                               jint height) {
    RenderHost::getInstance()->surfaceReady(width, height);
}

// For a size change that keeps the GL context. A lost context has to come through nativeInit,
// since this path reloads no textures or other GL resources.
JNIEXPORT void JNICALL Java_com_quillbrook_android_1velvetfinch_VelvetFinchRenderer_nativeResize(
    JNIEnv*, jclass, jint width, jint height) {
    RenderHost::getInstance()->resize(width, height);
}

JNIEXPORT void JNICALL
Java_com_quillbrook_android_1velvetfinch_VelvetFinchRenderer_nativeRender(JNIEnv* env, jclass renderer) {
    // The class the VM passes to this static method is the one searched for the finish method, so
    // no class lookup is needed.
    if (RenderHost::getInstance()->renderFrame()) askHostToFinish(env, renderer);
}

// Values that arrive before the game runs are stored, each call replacing the last; afterwards a
// call from another thread is logged and ignored.
JNIEXPORT void JNICALL Java_com_quillbrook_android_1velvetfinch_VelvetFinchRenderer_nativeSetSafeInsets(
    JNIEnv*, jclass, jint left, jint top, jint right, jint bottom) {
    RenderHost::getInstance()->setSafeInsets(left, top, right, bottom);
}

// A press or release concerns one pointer and passes plain values, while moves and cancels can
// cover several pointers and pass arrays.
JNIEXPORT void JNICALL Java_com_quillbrook_android_1velvetfinch_VelvetFinchRenderer_nativeTouchBegan(
    JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    RenderHost::getInstance()->touch(TouchPhase::Began, id, x, y);
}

JNIEXPORT void JNICALL Java_com_quillbrook_android_1velvetfinch_VelvetFinchRenderer_nativeTouchesMoved(
    JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
    touches(env, TouchPhase::Moved, "nativeTouchesMoved", ids, xs, ys);
}

JNIEXPORT void JNICALL Java_com_quillbrook_android_1velvetfinch_VelvetFinchRenderer_nativeTouchEnded(
    JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    RenderHost::getInstance()->touch(TouchPhase::Ended, id, x, y);
}

// Takes the same path as moves, so unequal arrays drop the whole cancel and no pointer is told of
// it.
JNIEXPORT void JNICALL Java_com_quillbrook_android_1velvetfinch_VelvetFinchRenderer_nativeTouchesCancelled(
    JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
    touches(env, TouchPhase::Cancelled, "nativeTouchesCancelled", ids, xs, ys);
}

JNIEXPORT void JNICALL Java_com_quillbrook_android_1velvetfinch_VelvetFinchRenderer_nativeKeyBack(JNIEnv*,
                                                                                                  jclass) {
    RenderHost::getInstance()->backKey();
}

// May arrive when the GL thread has already ended; enterBackground then keeps it for the next
// nativeInit.
JNIEXPORT void JNICALL Java_com_quillbrook_android_1velvetfinch_VelvetFinchRenderer_nativeOnPause(JNIEnv*,
                                                                                                  jclass) {
    RenderHost::getInstance()->enterBackground();
}

JNIEXPORT void JNICALL Java_com_quillbrook_android_1velvetfinch_VelvetFinchRenderer_nativeOnResume(JNIEnv*,
                                                                                                   jclass) {
    RenderHost::getInstance()->enterForeground();
}

}  // extern "C"
