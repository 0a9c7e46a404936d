// Test-only native methods of com.quillbrook.velvetfinch.jnitest.GameProbe, linked against the real
// library so that they see its engine and game: log capture and a photo save.

#include <jni.h>

#include <mutex>
#include <string>
#include <vector>

#include "Shell/AlumnAdapter.h"
#include "Shell/SoundUtil.h"
#include "engine/base/Log.h"
#include "engine/io/Image.h"
#include "jni/ad/JniSupport.h"

namespace {
std::mutex g_mutex;
std::vector<std::string> g_lines;
}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_quillbrook_velvetfinch_jnitest_GameProbe_startLogCapture(JNIEnv*, jclass) {
    engine::setLogSink([](engine::LogLevel, const char* tag, const std::string& message) {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_lines.push_back(tag && *tag ? std::string(tag) + ": " + message : message);
    });
}

JNIEXPORT jobjectArray JNICALL Java_com_quillbrook_velvetfinch_jnitest_GameProbe_drainLog(JNIEnv* env,
                                                                                          jclass) {
    std::vector<std::string> lines;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        lines.swap(g_lines);
    }
    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(lines.size()), stringClass, nullptr);
    for (size_t i = 0; i < lines.size(); ++i) {
        jstring text = vfjni::newJavaString(env, lines[i]);
        env->SetObjectArrayElement(array, static_cast<jsize>(i), text);
        env->DeleteLocalRef(text);
    }
    env->DeleteLocalRef(stringClass);
    return array;
}

// Saves a small opaque picture as the dress-up scene's photo would be saved.
JNIEXPORT void JNICALL Java_com_quillbrook_velvetfinch_jnitest_GameProbe_savePhoto(JNIEnv*, jclass) {
    std::vector<uint8_t> pixels(8 * 8 * 4, 200);
    engine::Image image;
    image.initWithRawData(pixels.data(), 8, 8, false);
    AlumnAdapter::saveToAlumn(&image);
}

// The game's sound service by sound number, as the scenes call it.
JNIEXPORT void JNICALL Java_com_quillbrook_velvetfinch_jnitest_GameProbe_playEffect(JNIEnv*, jclass,
                                                                                    jint number) {
    SoundUtil::getInstance()->playEffect(static_cast<MusicDefine>(number));
}

JNIEXPORT void JNICALL Java_com_quillbrook_velvetfinch_jnitest_GameProbe_playLoopEffect(JNIEnv*, jclass,
                                                                                        jint number) {
    SoundUtil::getInstance()->playLoopEffect(static_cast<MusicDefine>(number));
}

JNIEXPORT void JNICALL Java_com_quillbrook_velvetfinch_jnitest_GameProbe_stopAllLoopSounds(JNIEnv*, jclass) {
    SoundUtil::getInstance()->stopAllLoopSound();
}

JNIEXPORT jboolean JNICALL Java_com_quillbrook_velvetfinch_jnitest_GameProbe_isSoundOn(JNIEnv*, jclass) {
    return SoundUtil::getInstance()->isSoundOn() ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
