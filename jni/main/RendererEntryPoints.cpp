// The native methods of com.quillbrook.android_velvetfinch.VelvetFinchRenderer, all on the render thread.

#include <jni.h>

#include <vector>

#include "RenderHost.h"
#include "ad/JniSupport.h"

using engine::LogLevel;
using engine::TouchPhase;
using vfjni::kBridgeTag;

namespace {

// Every pointer of a multi-pointer event; arrays of different lengths are a host bug and dropped whole.
void touches(JNIEnv* env, TouchPhase phase, const char* entry, jintArray ids, jfloatArray xs,
             jfloatArray ys) {
    // The null tests come first because GetArrayLength needs a real array. With 2 ids, 2 xs and 1
    // y the last comparison finds the mismatch and neither pointer is forwarded.
    if (!ids || !xs || !ys || env->GetArrayLength(ids) != env->GetArrayLength(xs) ||
        env->GetArrayLength(ids) != env->GetArrayLength(ys)) {
        vfjni::logf(LogLevel::Error, kBridgeTag, "%s: missing or unequal arrays; ignored", entry);
        return;
    }
    jsize count = env->GetArrayLength(ids);
    std::vector<jint> idValues(static_cast<size_t>(count));
    std::vector<jfloat> xValues(static_cast<size_t>(count)), yValues(static_cast<size_t>(count));
    env->GetIntArrayRegion(ids, 0, count, idValues.data());
    env->GetFloatArrayRegion(xs, 0, count, xValues.data());
    env->GetFloatArrayRegion(ys, 0, count, yValues.data());
    // Checked before the loop, so a failed copy drops the event instead of forwarding the zeros
    // the vectors were filled with.
    if (vfjni::clearPendingException(env, kBridgeTag, entry)) return;
    // Each pointer passes RenderHost's own check, so off the render thread an event of 3 pointers
    // logs 3 refusals, under the name nativeTouch rather than entry.
    for (jsize i = 0; i < count; ++i)
        RenderHost::getInstance()->touch(phase, idValues[i], xValues[i], yValues[i]);
}

}  // namespace

extern "C" {

// The VM finds these functions by name, where _1 stands for the underscore in the package name, so
// renaming the Java class or method must be matched here. The paths are taken only until the game
// launches; setPaths() does not check the thread, since there is no render thread before that
// launch.
JNIEXPORT void JNICALL Java_com_quillbrook_android_1velvetfinch_VelvetFinchRenderer_nativeSetPaths(
    JNIEnv* env, jclass, jstring resourceRoot, jstring writableDir) {
    RenderHost::getInstance()->setPaths(vfjni::toStdString(env, resourceRoot, kBridgeTag),
                                        vfjni::toStdString(env, writableDir, kBridgeTag));
}

// The first call with a positive size launches the game and makes its thread the render thread.
// Later ones mean a new GL context, so resources are reloaded even if the size is unchanged.
JNIEXPORT void JNICALL Java_com_quillbrook_android_1velvetfinch_VelvetFinchRenderer_nativeInit(JNIEnv*,
                                                                                               jclass,
                                                                                               jint width,
                                                                                               jint height) {
    RenderHost::getInstance()->surfaceReady(width, height);
}

// For a new size within the same context: unlike nativeInit it neither launches nor reloads, and
// before the launch it is refused.
JNIEXPORT void JNICALL Java_com_quillbrook_android_1velvetfinch_VelvetFinchRenderer_nativeResize(
    JNIEnv*, jclass, jint width, jint height) {
    RenderHost::getInstance()->resize(width, height);
}

JNIEXPORT void JNICALL Java_com_quillbrook_android_1velvetfinch_VelvetFinchRenderer_nativeRender(JNIEnv*,
                                                                                                 jclass) {
    RenderHost::getInstance()->renderFrame();
}

JNIEXPORT void JNICALL Java_com_quillbrook_android_1velvetfinch_VelvetFinchRenderer_nativeTouchBegan(
    JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    RenderHost::getInstance()->touch(TouchPhase::Began, id, x, y);
}

// A move can carry several pointers at once, hence the arrays; index i in all three describes one
// pointer.
JNIEXPORT void JNICALL Java_com_quillbrook_android_1velvetfinch_VelvetFinchRenderer_nativeTouchesMoved(
    JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
    touches(env, TouchPhase::Moved, "nativeTouchesMoved", ids, xs, ys);
}

JNIEXPORT void JNICALL Java_com_quillbrook_android_1velvetfinch_VelvetFinchRenderer_nativeTouchEnded(
    JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    RenderHost::getInstance()->touch(TouchPhase::Ended, id, x, y);
}

JNIEXPORT void JNICALL Java_com_quillbrook_android_1velvetfinch_VelvetFinchRenderer_nativeTouchesCancelled(
    JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
    touches(env, TouchPhase::Cancelled, "nativeTouchesCancelled", ids, xs, ys);
}

JNIEXPORT void JNICALL Java_com_quillbrook_android_1velvetfinch_VelvetFinchRenderer_nativeKeyBack(JNIEnv*,
                                                                                                  jclass) {
    RenderHost::getInstance()->backKey();
}

// RenderHost keeps no paused state of its own: a nativeRender after this still reaches the
// Director.
JNIEXPORT void JNICALL Java_com_quillbrook_android_1velvetfinch_VelvetFinchRenderer_nativeOnPause(JNIEnv*,
                                                                                                  jclass) {
    RenderHost::getInstance()->enterBackground();
}

// Does not reload GL resources; that is left to nativeInit, for when the context was re-created.
JNIEXPORT void JNICALL Java_com_quillbrook_android_1velvetfinch_VelvetFinchRenderer_nativeOnResume(JNIEnv*,
                                                                                                   jclass) {
    RenderHost::getInstance()->enterForeground();
}

}  // extern "C"
