// Test-only native methods of com.quillbrook.velvetfinch.jnitest.BridgeProbe: they reach the
// bridge's services directly, capture the library's log lines and record what the game would see.

#include <jni.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Shell/CFSystemFunction.h"
#include "Shell/NotifyNames.h"
#include "Shell/VornAds.h"
#include "Shell/VornAdsDelegate.h"
#include "ad/AndroidAdManager.h"
#include "ad/JniSupport.h"
#include "ad/LoopSoundJni.h"
#include "ad/SystemFunctionManager.h"
#include "audio/HostAudioBackend.h"
#include "engine/core/NotificationCenter.h"

namespace {

// Guards the two log lists and g_events, which may be appended to from whichever thread logs or
// raises a callback. It is held just for an append, a swap or a clear, and it is not recursive, so
// nothing called under it may log through the sink or call addEvent.
std::mutex g_mutex;
// Each entry reads "tag: message". This list and the levelled one are filled together and emptied
// together, so they cover the same stretch of log.
std::vector<std::string> g_logLines;
// The same lines, each led by its level's letter (D, I, W, E).
std::vector<std::string> g_levelledLines;
// Null until bindAudio runs; callAudio answers with a text instead of dereferencing it.
std::unique_ptr<HostAudioBackend> g_audio;
// Delegate callbacks and ad notifications share this one list, so a test can check their order
// relative to each other.
std::vector<std::string> g_events;

// Takes g_mutex itself, so the caller must not already hold it.
void addEvent(const std::string& event) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_events.push_back(event);
}

// The game's side of the ad callbacks, as the loading screen would see them.
class RecordingDelegate : public VornAdsDelegate {
public:
    void onBannerLoadSuccessfully() override { addEvent("onBannerLoadSuccessfully"); }
    void onBannerLoadFailed(int code) override {
        addEvent("onBannerLoadFailed(" + std::to_string(code) + ")");
    }
    void onBannerClicked() override { addEvent("onBannerClicked"); }
    void onInterstitialAdLoaded(int type) override {
        addEvent("onInterstitialAdLoaded(" + std::to_string(type) + ")");
    }
    // The failure code comes first and the ad type second: code 3 for type 1 is recorded as
    // "onInterstitialAdFailed(3,1)".
    void onInterstitialAdFailed(int code, int type) override {
        addEvent("onInterstitialAdFailed(" + std::to_string(code) + "," + std::to_string(type) + ")");
    }
    void onInterstitialShown(int type) override {
        // The flag is read while the callback runs, so the entry shows whether it was already set
        // when the delegate was told. A true flag reads "flag=1", a false one "flag=0".
        addEvent("onInterstitialShown(" + std::to_string(type) +
                 ") flag=" + std::to_string(VornAds::isInterstitialShowing));
    }
    void onInterstitialDismissed(int type) override {
        addEvent("onInterstitialDismissed(" + std::to_string(type) +
                 ") flag=" + std::to_string(VornAds::isInterstitialShowing));
    }
};

// Has static storage because watchAds hands out its raw address, which must stay valid after that
// call returns.
RecordingDelegate g_delegate;
// Only the address matters, as the observer's identity; the value is not used. watchAds and reset
// must pass the same address for the removal to match.
int g_observerToken;

// Returns a local reference that belongs to the current native call, in the same order as the
// vector. An empty vector gives an array of length 0, not null.
jobjectArray toJavaArray(JNIEnv* env, const std::vector<std::string>& lines) {
    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(lines.size()), stringClass, nullptr);
    for (size_t i = 0; i < lines.size(); ++i) {
        jstring text = vfjni::newJavaString(env, lines[i]);
        env->SetObjectArrayElement(array, static_cast<jsize>(i), text);
        // The array keeps the string alive from here on. Without this, a long log would hold one
        // local reference per line until the native method returns and could exhaust the VM's
        // local reference table.
        env->DeleteLocalRef(text);
    }
    env->DeleteLocalRef(stringClass);
    return array;
}

// A null array counts as no arguments, so Java may pass null for operations that take none.
std::vector<std::string> fromJavaArray(JNIEnv* env, jobjectArray array) {
    std::vector<std::string> out;
    if (!array) return out;
    for (jsize i = 0; i < env->GetArrayLength(array); ++i) {
        auto text = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        out.push_back(vfjni::toStdString(env, text, "probe"));
        env->DeleteLocalRef(text);
    }
    return out;
}

// Lets a test leave out trailing arguments: with one argument given, arg(args, 1) is "". An
// operation therefore cannot tell a missing argument from an empty one.
std::string arg(const std::vector<std::string>& args, size_t i) {
    return i < args.size() ? args[i] : "";
}

// The facade's operations by name; each answers its result as text ("" for void ones).
std::string callFacade(const std::string& op, const std::vector<std::string>& a) {
    CFSystemFunction sf;
    using Op = std::function<std::string()>;
    // Built afresh on each call because the lambdas refer to this call's `sf` and `a`. Building it
    // runs nothing; the chosen entry alone is executed, before those locals go out of scope.
    const std::map<std::string, Op> ops = {
        {"sendEmail",
         [&] {
             sf.sendEmail(arg(a, 0), arg(a, 1));
             return std::string();
         }},
        {"popAlertDialog",
         [&] {
             sf.popAlertDialog(arg(a, 0));
             return std::string();
         }},
        {"checkNetworkAvailable", [&] { return std::string(sf.checkNetworkAvailable() ? "true" : "false"); }},
        {"isTablet", [&] { return std::string(sf.isTablet() ? "true" : "false"); }},
        {"showMoreGame",
         [&] {
             sf.showMoreGame();
             return std::string();
         }},
        {"showPrivacy",
         [&] {
             sf.showPrivacy();
             return std::string();
         }},
        {"showNewsBlast",
         [&] {
             // The launch constant is fixed here; arguments from Java are ignored.
             sf.showNewsBlast(kNewsBlastLaunch);
             return std::string();
         }},
        {"endSession",
         [&] {
             sf.endSession();
             return std::string();
         }},
        {"makeToast",
         [&] {
             sf.makeToast(arg(a, 0));
             return std::string();
         }},
        {"refreshDCIM",
         [&] {
             sf.refreshDCIM(arg(a, 0));
             return std::string();
         }},
        {"rating",
         [&] {
             sf.rating();
             return std::string();
         }},
        {"go2MarketDetail",
         [&] {
             sf.go2MarketDetail(arg(a, 0));
             return std::string();
         }},
        {"contactUs",
         [&] {
             sf.contactUs();
             return std::string();
         }},
        {"sendEmailAndAssetPic",
         [&] {
             sf.sendEmailAndAssetPic(arg(a, 0), arg(a, 1), arg(a, 2));
             return std::string();
         }},
        {"sendEmailAndFilePic",
         [&] {
             sf.sendEmailAndFilePic(arg(a, 0), arg(a, 1), arg(a, 2));
             return std::string();
         }},
        {"densityScale", [&] { return std::to_string(sf.densityScale()); }},
        {"rateUs",
         [&] {
             sf.rateUs();
             return std::string();
         }},
        {"getSDCardPath", [&] { return sf.getSDCardPath(); }},
        {"requestAds",
         [&] {
             VornAds::requestAds();
             return std::string();
         }},
        {"removeAds",
         [&] {
             VornAds::removeAds();
             return std::string();
         }},
        {"showInterstitial", [&] { return std::string(VornAds::showInterstitial() ? "true" : "false"); }},
        {"showCrosspromo", [&] { return std::string(VornAds::showCrosspromo() ? "true" : "false"); }},
        {"preloadLoopSound",
         [&] {
             // The temporary string lives until the end of this statement, so the pointer is good
             // just for the duration of the call.
             preloadLoopSoundJNI(arg(a, 0).c_str());
             return std::string();
         }},
        {"unloadLoopSound",
         [&] {
             unloadLoopSoundJNI(arg(a, 0).c_str());
             return std::string();
         }},
        {"playLoopSound",
         [&] {
             playLoopSoundJNI(arg(a, 0).c_str(), true);
             return std::string();
         }},
        {"stopLoopSound",
         [&] {
             stopLoopSoundJNI(arg(a, 0).c_str());
             return std::string();
         }},
    };
    auto found = ops.find(op);
    // A misspelt name gives this text, which a test can tell apart from the "" of a void
    // operation.
    return found == ops.end() ? "no such operation" : found->second();
}

// The audio backend's operations by name; handles and answers come back as text.
std::string callAudio(const std::string& op, const std::vector<std::string>& a) {
    // Checked before the name is looked up, so without a backend even an unknown operation gets
    // this answer.
    if (!g_audio) return "no audio backend";
    HostAudioBackend& audio = *g_audio;
    // Reads a decimal handle, with missing or empty text as 0. Since playEffect answers its handle
    // as text, a test can pass that answer straight back to stopEffect or isEffectActive. Other
    // text must start with a number, or std::stoul throws.
    auto handle = [&](size_t i) {
        return static_cast<unsigned int>(std::stoul(arg(a, i).empty() ? "0" : arg(a, i)));
    };
    // Missing or empty text selects the fallback, so each operation states its own default; "0.5"
    // gives 0.5.
    auto number = [&](size_t i, float otherwise) {
        return arg(a, i).empty() ? otherwise : std::stof(arg(a, i));
    };
    // Just the exact text "true" counts; "True", "1" and a missing argument all mean false.
    auto yes = [&](size_t i) { return arg(a, i) == "true"; };
    using Op = std::function<std::string()>;
    // Turns a void action into an Op that answers "". The action is copied into the returned
    // lambda because the parameter is gone once this helper returns; what the action itself refers
    // to lives until callAudio ends.
    auto done = [](auto&& action) {
        return Op([action] {
            action();
            return std::string();
        });
    };
    const std::map<std::string, Op> ops = {
        {"preloadMusic", done([&] { audio.preloadBackgroundMusic(arg(a, 0), arg(a, 0)); })},
        {"playMusic", done([&] { audio.playBackgroundMusic(arg(a, 0), arg(a, 0), yes(1)); })},
        {"stopMusic", done([&] { audio.stopBackgroundMusic(yes(0)); })},
        {"pauseMusic", done([&] { audio.pauseBackgroundMusic(); })},
        {"resumeMusic", done([&] { audio.resumeBackgroundMusic(); })},
        {"rewindMusic", done([&] { audio.rewindBackgroundMusic(); })},
        {"isMusicPlaying", [&] { return std::string(audio.isBackgroundMusicPlaying() ? "true" : "false"); }},
        {"setMusicVolume", done([&] { audio.setBackgroundMusicVolume(number(0, 1.f)); })},
        {"preloadEffect", done([&] { audio.preloadEffect(arg(a, 0), arg(a, 0)); })},
        {"playEffect",
         [&] {
             // The arguments are path, loop-style flag and three numbers defaulting to 1, 0 and 1.
             // With just a path, the call gets false, 1, 0 and 1.
             return std::to_string(audio.playEffect(arg(a, 0), arg(a, 0), yes(1), number(2, 1.f),
                                                    number(3, 0.f), number(4, 1.f)));
         }},
        {"stopEffect", done([&] { audio.stopEffect(handle(0)); })},
        {"pauseEffect", done([&] { audio.pauseEffect(handle(0)); })},
        {"resumeEffect", done([&] { audio.resumeEffect(handle(0)); })},
        {"isEffectActive", [&] { return std::string(audio.isEffectActive(handle(0)) ? "true" : "false"); }},
        {"pauseAllEffects", done([&] { audio.pauseAllEffects(); })},
        {"resumeAllEffects", done([&] { audio.resumeAllEffects(); })},
        {"stopAllEffects", done([&] { audio.stopAllEffects(); })},
        {"unloadEffect", done([&] { audio.unloadEffect(arg(a, 0), arg(a, 0)); })},
        {"setEffectsVolume", done([&] { audio.setEffectsVolume(number(0, 1.f)); })},
    };
    auto found = ops.find(op);
    return found == ops.end() ? "no such operation" : found->second();
}

// Runs a named operation on the calling thread, or on a thread the VM has never seen (as a native
// audio or worker thread would be); answers its result as a Java string.
jstring runOperation(JNIEnv* env,
                     std::string (*operation)(const std::string&, const std::vector<std::string>&),
                     jstring op, jobjectArray args, jboolean onNewThread) {
    // Arguments are copied into C++ values before any thread starts: `env` and the local
    // references `op` and `args` are valid on the calling thread alone.
    const std::string name = vfjni::toStdString(env, op, "probe");
    const std::vector<std::string> values = fromJavaArray(env, args);
    std::string result;
    if (onNewThread) {
        // Capturing by reference works because the join below comes before these locals are read
        // again or destroyed. The operation receives no JNIEnv, so the code it reaches has to
        // obtain one for its own thread.
        std::thread worker([&] { result = operation(name, values); });
        worker.join();
    } else {
        result = operation(name, values);
    }
    return vfjni::newJavaString(env, result);
}

}  // namespace

extern "C" {

// The VM finds these functions by exported name, built from package, class and method, so renaming
// any of those in Java needs the same change here.
JNIEXPORT void JNICALL Java_com_quillbrook_velvetfinch_jnitest_BridgeProbe_startLogCapture(JNIEnv*, jclass) {
    engine::setLogSink([](engine::LogLevel level, const char* tag, const std::string& message) {
        // Indexed by the level's numeric value, so the order must follow the enum, and a new level
        // needs its letter here.
        static constexpr const char* kLetters[] = {"D", "I", "W", "E"};
        std::lock_guard<std::mutex> lock(g_mutex);
        g_logLines.push_back(std::string(tag ? tag : "") + ": " + message);
        // Reuses the line just pushed, so it must follow that push under the same lock. Tag "Ads",
        // message "late" and level value 2 give "Ads: late" and "W Ads: late".
        g_levelledLines.push_back(std::string(kLetters[static_cast<int>(level)]) + " " + g_logLines.back());
    });
}

// Empties both log lists, so a test reads a given stretch of log either plain or levelled, not
// both.
JNIEXPORT jobjectArray JNICALL Java_com_quillbrook_velvetfinch_jnitest_BridgeProbe_drainLog(JNIEnv* env,
                                                                                            jclass) {
    std::vector<std::string> lines;
    {
        // The lines are swapped out and the lock released before the Java array is built; a log
        // line written during that conversion would need this same mutex.
        std::lock_guard<std::mutex> lock(g_mutex);
        lines.swap(g_logLines);
        g_levelledLines.clear();
    }
    return toJavaArray(env, lines);
}

JNIEXPORT jobjectArray JNICALL
Java_com_quillbrook_velvetfinch_jnitest_BridgeProbe_drainLevelledLog(JNIEnv* env, jclass) {
    std::vector<std::string> lines;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        lines.swap(g_levelledLines);
        g_logLines.clear();
    }
    return toJavaArray(env, lines);
}

JNIEXPORT void JNICALL Java_com_quillbrook_velvetfinch_jnitest_BridgeProbe_bindAudio(JNIEnv* env, jclass,
                                                                                     jclass hostClass) {
    // On a repeated call the new backend is constructed before the old one is destroyed, so both
    // exist for a moment.
    g_audio = std::make_unique<HostAudioBackend>(env, hostClass);
}

JNIEXPORT jstring JNICALL Java_com_quillbrook_velvetfinch_jnitest_BridgeProbe_audio(JNIEnv* env, jclass,
                                                                                    jstring op,
                                                                                    jobjectArray args,
                                                                                    jboolean onNewThread) {
    return runOperation(env, callAudio, op, args, onNewThread);
}

// Hands over the events in arrival order and leaves the list empty, so each event is reported
// once.
JNIEXPORT jobjectArray JNICALL Java_com_quillbrook_velvetfinch_jnitest_BridgeProbe_drainEvents(JNIEnv* env,
                                                                                               jclass) {
    std::vector<std::string> events;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        events.swap(g_events);
    }
    return toJavaArray(env, events);
}

// Brings the bridge back to an unconnected start between tests. It does not itself drop g_audio or
// clear the log lists.
JNIEXPORT void JNICALL Java_com_quillbrook_velvetfinch_jnitest_BridgeProbe_reset(JNIEnv* env, jclass) {
    SystemFunctionManager::destroy(env);
    AndroidAdManager::destroy(env);
    VornAds::isInterstitialShowing = false;
    auto* center = engine::NotificationCenter::getInstance();
    center->removeObserver(&g_observerToken, kAdNotifyInterstitialShown);
    center->removeObserver(&g_observerToken, kAdNotifyInterstitialDismissed);
    // Locked only now because a callback or notification raised by the steps above would go
    // through addEvent, which takes this mutex. Clearing last also discards anything they
    // recorded.
    std::lock_guard<std::mutex> lock(g_mutex);
    g_events.clear();
}

JNIEXPORT jboolean JNICALL
Java_com_quillbrook_velvetfinch_jnitest_BridgeProbe_initSystemFunction(JNIEnv* env, jclass, jobject host) {
    return SystemFunctionManager::getInstance()->init(env, host) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL
Java_com_quillbrook_velvetfinch_jnitest_BridgeProbe_systemFunctionConnected(JNIEnv*, jclass) {
    return SystemFunctionManager::getInstance()->isConnected() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_com_quillbrook_velvetfinch_jnitest_BridgeProbe_initAds(JNIEnv* env, jclass,
                                                                                       jobject host) {
    return AndroidAdManager::getInstance()->init(env, host) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_com_quillbrook_velvetfinch_jnitest_BridgeProbe_adsConnected(JNIEnv*, jclass) {
    return AndroidAdManager::getInstance()->isConnected() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_com_quillbrook_velvetfinch_jnitest_BridgeProbe_isInterstitialShowing(JNIEnv*,
                                                                                                     jclass) {
    return VornAds::isInterstitialShowing ? JNI_TRUE : JNI_FALSE;
}

// Records the delegate's callbacks and the two ad notifications, in the order they arrive.
JNIEXPORT void JNICALL Java_com_quillbrook_velvetfinch_jnitest_BridgeProbe_watchAds(JNIEnv*, jclass,
                                                                                    jboolean withDelegate) {
    // Without the delegate just the notifications are recorded; the observers below are added in
    // both cases.
    VornAds::setAdsDelegate(withDelegate ? &g_delegate : nullptr);
    // Each observer captures `name` by value, since the loop variable is gone by the time a
    // notification arrives. The entries read "post " plus the name, which sets them apart from
    // delegate callbacks.
    auto* center = engine::NotificationCenter::getInstance();
    for (const char* name : {kAdNotifyInterstitialShown, kAdNotifyInterstitialDismissed})
        center->addObserver(&g_observerToken, name,
                            [name](engine::Ref*) { addEvent(std::string("post ") + name); });
}

JNIEXPORT jstring JNICALL Java_com_quillbrook_velvetfinch_jnitest_BridgeProbe_call(JNIEnv* env, jclass,
                                                                                   jstring op,
                                                                                   jobjectArray args,
                                                                                   jboolean onNewThread) {
    return runOperation(env, callFacade, op, args, onNewThread);
}

}  // extern "C"
