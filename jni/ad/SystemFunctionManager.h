#pragma once

#include <jni.h>

#include <initializer_list>
#include <string>

// The native side of the host's system-function object (Java class
// com.common.android.jni.VornSystemFunction). Connected only once init has found every host method;
// until then every call is a logged no-op. Render thread only.
class SystemFunctionManager {
public:
    // The host methods, in the order init looks them up.
    enum Method {
        kSendMail,
        kPopAlertDialog,
        kMakeToast,
        kShowMoreGame,
        kGo2MarketDetail,
        kRating,
        kContactUs,
        kSendEmailAndAssetPic,
        kSendEmailAndFilePic,
        kGetSdCardPath,
        kCheckNetworkAvailable,
        kIsTabletAvailable,
        kDensityScale,
        kRateUs,
        kNewsBlast,
        kEndSession,
        kRefreshDCIM,
        kMethodCount
    };

    static SystemFunctionManager* getInstance();
    // Deletes the global references and the instance; the next getInstance starts unconnected.
    static void destroy(JNIEnv* env);

    // Connects to the host's object; false (unconnected, with a log line) when its class lacks any
    // of the methods.
    bool init(JNIEnv* env, jobject object);
    bool isConnected() const { return m_object != nullptr; }

    void sendEmail(const std::string& subject, const std::string& body);
    void popAlertDialog(const std::string& message);
    void showMoreGame();
    void go2MarketDetail(const std::string& packageName);
    void rating();
    void contactUs();
    void sendEmailAndAssetPic(const std::string& subject, const std::string& message,
                              const std::string& assetName);
    void sendEmailAndFilePic(const std::string& subject, const std::string& message,
                             const std::string& fileName);
    // "" when unconnected, when the host answers null or when it throws.
    std::string getSdCardPath();
    bool checkNetworkAvailable();
    bool isTabletAvailable();
    // 1 when unconnected or when the host throws.
    float densityScale();
    void rateUs();
    void doNewsBlast();
    void endSession();
    void refreshDCIM(const std::string& path);

private:
    SystemFunctionManager() = default;
    void release(JNIEnv* env);
    // The environment for a call, or null (with the "failed!" line) when unconnected or unattached.
    JNIEnv* prepare(const char* operation);
    // Calls a void method with string arguments; skipped when a Java string cannot be made.
    void callVoid(const char* operation, Method method, std::initializer_list<const std::string*> args);

    jclass m_class = nullptr;
    jobject m_object = nullptr;
    jmethodID m_methods[kMethodCount] = {};
};
