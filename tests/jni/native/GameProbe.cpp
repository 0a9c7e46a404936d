// Test-only native methods of com.quillbrook.velvetfinch.jnitest.GameProbe, linked against the real
// library so that they see its engine and game: log capture, a photo save, a hand-set clock for the
// frame pacing, the game's step and draw counts, notifications and the drawn frame's pixels.

#include <GLES2/gl2.h>
#include <jni.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Shell/AlumnAdapter.h"
#include "Shell/Dialog.h"
#include "Shell/GameController.h"
#include "Shell/SoundUtil.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/NotificationCenter.h"
#include "engine/io/Image.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "jni/ad/JniSupport.h"
#include "jni/main/RenderHost.h"

namespace {
std::mutex g_mutex;
std::vector<std::string> g_lines;
// The rest is touched only on the render thread (the JUnit thread).
double g_clockSeconds = 0.0;
std::map<std::string, int> g_posted;

class DrawCounter : public engine::FrameObserver {
public:
    void drawWillBegin() override {}
    void drawDidEnd() override { ++draws; }
    long long draws = 0;
};
DrawCounter g_draws;

Dialog* findDialog(engine::Node* node) {
    if (!node) return nullptr;
    if (auto* dialog = dynamic_cast<Dialog*>(node)) return dialog;
    for (engine::Node* child : node->getChildren())
        if (Dialog* found = findDialog(child)) return found;
    return nullptr;
}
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

// From now on the pacing reads `seconds` as set by setClock.
JNIEXPORT void JNICALL Java_com_quillbrook_velvetfinch_jnitest_GameProbe_useManualClock(JNIEnv*, jclass,
                                                                                        jdouble seconds) {
    g_clockSeconds = seconds;
    RenderHost::getInstance()->setClockForTests([] { return g_clockSeconds; });
    engine::Director::getInstance()->setFrameObserver(&g_draws);
}

JNIEXPORT void JNICALL Java_com_quillbrook_velvetfinch_jnitest_GameProbe_setClock(JNIEnv*, jclass,
                                                                                  jdouble seconds) {
    g_clockSeconds = seconds;
}

JNIEXPORT jlong JNICALL Java_com_quillbrook_velvetfinch_jnitest_GameProbe_steps(JNIEnv*, jclass) {
    return static_cast<jlong>(engine::Director::getInstance()->getTotalFrames());
}

JNIEXPORT jlong JNICALL Java_com_quillbrook_velvetfinch_jnitest_GameProbe_draws(JNIEnv*, jclass) {
    return static_cast<jlong>(g_draws.draws);
}

JNIEXPORT void JNICALL Java_com_quillbrook_velvetfinch_jnitest_GameProbe_watchNotification(JNIEnv* env,
                                                                                           jclass,
                                                                                           jstring name) {
    const std::string text = vfjni::toStdString(env, name, "GameProbe");
    g_posted[text] = 0;
    engine::NotificationCenter::getInstance()->addObserver(&g_posted, text,
                                                           [text](engine::Ref*) { ++g_posted[text]; });
}

JNIEXPORT jint JNICALL Java_com_quillbrook_velvetfinch_jnitest_GameProbe_timesPosted(JNIEnv* env, jclass,
                                                                                     jstring name) {
    return g_posted[vfjni::toStdString(env, name, "GameProbe")];
}

// The last frame drawn: {width, height} of its viewport, then one RGBA value (0xRRGGBBAA) per point
// asked for in `points` (x, y pairs in pixels from the lower left).
JNIEXPORT jintArray JNICALL Java_com_quillbrook_velvetfinch_jnitest_GameProbe_readFrame(JNIEnv* env, jclass,
                                                                                        jintArray points) {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const jsize count = points ? env->GetArrayLength(points) / 2 : 0;
    std::vector<jint> xy(static_cast<size_t>(count) * 2);
    if (count > 0) env->GetIntArrayRegion(points, 0, count * 2, xy.data());
    std::vector<jint> out = {viewport[2], viewport[3]};
    for (jsize i = 0; i < count; ++i) {
        unsigned char rgba[4] = {0, 0, 0, 0};
        glReadPixels(xy[2 * i], xy[2 * i + 1], 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        out.push_back(static_cast<jint>((static_cast<unsigned>(rgba[0]) << 24) | (rgba[1] << 16) |
                                        (rgba[2] << 8) | rgba[3]));
    }
    jintArray result = env->NewIntArray(static_cast<jsize>(out.size()));
    env->SetIntArrayRegion(result, 0, static_cast<jsize>(out.size()), out.data());
    return result;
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

// Where a finger taps the open dialog's yes (or no) button: {x, y} in surface pixels from the top left,
// or null when no dialog is open.
JNIEXPORT jfloatArray JNICALL
Java_com_quillbrook_velvetfinch_jnitest_GameProbe_dialogButton(JNIEnv* env, jclass, jboolean positive) {
    engine::Director* director = engine::Director::getInstance();
    Dialog* dialog = findDialog(director->getRunningScene());
    engine::Node* button =
        dialog ? (positive ? dialog->getPositiveButton() : dialog->getNegativeButton()) : nullptr;
    if (!button) return nullptr;
    const engine::Size& size = button->getContentSize();
    const engine::Vec2 centre = button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    const engine::GLView* view = director->getOpenGLView();
    const engine::ViewFit fit = view->fitFor(view->getDesignResolutionSize());
    const jfloat xy[2] = {(centre.x - fit.drawnArea.getMinX()) * fit.scale,
                          view->getFrameSize().height - (centre.y - fit.drawnArea.getMinY()) * fit.scale};
    jfloatArray result = env->NewFloatArray(2);
    env->SetFloatArrayRegion(result, 0, 2, xy);
    return result;
}

JNIEXPORT void JNICALL Java_com_quillbrook_velvetfinch_jnitest_GameProbe_enterClimbScene(JNIEnv*, jclass) {
    GameController::getInstance()->enterClimbScene();
}

}  // extern "C"
