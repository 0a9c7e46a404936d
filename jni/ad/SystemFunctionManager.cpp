/*
 * Gives native code a singleton through which it calls instance methods on a Java object supplied
 * by the host. init binds the object and fills a table of method ids, and the public methods then
 * pick an id by its Method value. Those with nothing to return go through callVoid, which converts
 * the string arguments, while the four that return a value make the call themselves and fall back
 * to a fixed answer on failure. All of them get their environment from prepare, which needs both a
 * bound object and a VM stored in Vorn_JNI_Helper, so its init has to run as well.
 */
#include "SystemFunctionManager.h"

#include <vector>

#include "JniSupport.h"
#include "LocalRef.h"
#include "Vorn_JNI_Helper.h"

using engine::LogLevel;
using vfjni::kBridgeTag;
using vfjni::logf;

namespace {

// The lookup order is part of the host contract: the first missing method is the one reported.
constexpr vfjni::HostMethod kHostMethods[SystemFunctionManager::kMethodCount] = {
    {"sendMailByIntent", "(Ljava/lang/String;Ljava/lang/String;)V", "get Method SendEmail id Failed!"},
    {"popAlertDialog", "(Ljava/lang/String;)V", "get Method popAlertDialog id Failed!"},
    {"makeToast", "(Ljava/lang/String;)V", "get Method makeToast id Failed!"},
    {"showMoreGame", "()V", "get Method ShowMoreGame id Failed!"},
    {"go2MarketDetail", "(Ljava/lang/String;)V", "get MethodGo2MarketDetail id Failed!"},
    {"rating", "()V", "get MethodRating id Failed!"},
    {"contactUs", "()V", "get MethodContactUs id Failed!"},
    {"sendEmailAndAssetPic", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
     "get MethodSendEmailAndAssetPic id Failed!"},
    {"sendEmailAndFilePic", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
     "get MethodSendEmailAndFilePic id Failed!"},
    {"getSdCardPath", "()Ljava/lang/String;", "get MethodGetSdCardPath id Failed!"},
    {"checkNetworkAvailable", "()Z", "get MethodCheckNetworkAvailable id Failed!"},
    {"isTabletAvailable", "()Z", "get MethodIsTableAvailable id Failed!"},
    {"densityScale", "()F", "get MethodDensityScale id Failed!"},
    // The rate-us entry is the same Java method as the rating one.
    {"rating", "()V", "get MethodRateUs id Failed!"},
    {"newsBlast", "()V", "get MethodNewsBlast id Failed!"},
    {"endSession", "()V", "get MethodEndAnalytics id Failed!"},
    {"refreshDCIM", "(Ljava/lang/String;)V", "get MethodRefreshDCIM id Failed!"},
};

// Prefix of the debug lines that doNewsBlast, endSession and refreshDCIM write before they try the
// call, so the line appears even when unconnected.
constexpr const char* kSourceName = "jni/ad/Vorn_SystemFunction_Android";

SystemFunctionManager* g_instance = nullptr;

}  // namespace

// Creates the instance on first use without a lock, which relies on callers staying on one thread.
// It is never null, but it may be unconnected.
SystemFunctionManager* SystemFunctionManager::getInstance() {
    if (!g_instance) g_instance = new SystemFunctionManager();
    return g_instance;
}

// The references are released before the delete because that takes an env, which a destructor
// would not have. Pointers obtained earlier from getInstance dangle afterwards, so fetch the
// instance anew.
void SystemFunctionManager::destroy(JNIEnv* env) {
    if (!g_instance) return;
    g_instance->release(env);
    delete g_instance;
    g_instance = nullptr;
}

void SystemFunctionManager::release(JNIEnv* env) {
    vfjni::releaseHostObject(env, &m_class, &m_object, m_methods);
}

// The trace lines spell the signature out: __PRETTY_FUNCTION__ spells it differently in clang.
bool SystemFunctionManager::init(JNIEnv* env, jobject object) {
    logf(LogLevel::Debug, kBridgeTag, "bool SystemFunctionManager::init(JNIEnv*, jobject)");
    // A host that connects again replaces the earlier object.
    release(env);
    // Ids land in m_methods at the index of their table row, so kHostMethods and the Method enum
    // must change together. Row 9, for example, is getSdCardPath and kGetSdCardPath is 9.
    return vfjni::bindHostObject(env, object, kHostMethods, "get VornSystemFunction class Failed!",
                                 "Cache vornSFJava Failed!", &m_class, &m_object, m_methods);
}

JNIEnv* SystemFunctionManager::prepare(const char* operation) {
    // Without a bound object the environment is not even requested, so an unconnected call does
    // not attach the thread.
    JNIEnv* env = m_object ? Vorn_JNI_Helper::getJNIEnv() : nullptr;
    if (!env) logf(LogLevel::Warning, kBridgeTag, "SystemFunctionManager::%s() failed!", operation);
    return env;
}

// Takes pointers to the caller's strings, which need to live only for this call. Their order and
// number must match the Java signature of method, as nothing here checks it.
void SystemFunctionManager::callVoid(const char* operation, Method method,
                                     std::initializer_list<const std::string*> args) {
    JNIEnv* env = prepare(operation);
    if (!env) return;
    std::vector<jstring> strings;
    std::vector<jvalue> values;
    bool complete = true;
    for (const std::string* arg : args) {
        jstring text = vfjni::newJavaString(env, *arg);
        if (!text) {
            // Stops at the first failure. The strings already made stay in the list and are
            // deleted below like those of a completed call.
            complete = false;
            break;
        }
        strings.push_back(text);
        jvalue value;
        value.l = text;
        values.push_back(value);
    }
    // With no arguments the array is empty, which suits the "()V" methods because the VM reads
    // only as many values as the signature names.
    if (complete)
        env->CallVoidMethodA(m_object, m_methods[method], values.data());
    else
        logf(LogLevel::Error, kBridgeTag, "SystemFunctionManager::%s(): cannot make a Java string",
             operation);
    // An exception thrown by the host ends here, so it cannot disturb the thread's next JNI call.
    vfjni::clearPendingException(env, kBridgeTag, operation);
    // A native thread may run long before it returns to Java, and until then its local references
    // would pile up, so they are deleted by hand.
    for (jstring text : strings)
        env->DeleteLocalRef(text);
}

void SystemFunctionManager::sendEmail(const std::string& subject, const std::string& body) {
    callVoid("sendEmail", kSendMail, {&subject, &body});
}

void SystemFunctionManager::popAlertDialog(const std::string& message) {
    callVoid("popAlertDialog", kPopAlertDialog, {&message});
}

void SystemFunctionManager::showMoreGame() {
    callVoid("showMoreGame", kShowMoreGame, {});
}

void SystemFunctionManager::go2MarketDetail(const std::string& packageName) {
    callVoid("go2MarketDetail", kGo2MarketDetail, {&packageName});
}

void SystemFunctionManager::rating() {
    callVoid("rating", kRating, {});
}

void SystemFunctionManager::contactUs() {
    callVoid("contactUs", kContactUs, {});
}

void SystemFunctionManager::sendEmailAndAssetPic(const std::string& subject, const std::string& message,
                                                 const std::string& assetName) {
    callVoid("sendEmailAndAssetPic", kSendEmailAndAssetPic, {&subject, &message, &assetName});
}

void SystemFunctionManager::sendEmailAndFilePic(const std::string& subject, const std::string& message,
                                                const std::string& fileName) {
    callVoid("sendEmailAndFilePic", kSendEmailAndFilePic, {&subject, &message, &fileName});
}

std::string SystemFunctionManager::getSdCardPath() {
    JNIEnv* env = prepare("getSdCardPath");
    if (!env) return {};
    vfjni::LocalRef<jstring> path(
        env, static_cast<jstring>(env->CallObjectMethod(m_object, m_methods[kGetSdCardPath])));
    // The exception check comes before the string is read, since reading it takes JNI calls that
    // are not allowed while an exception is pending.
    if (vfjni::clearPendingException(env, kBridgeTag, "getSdCardPath")) return {};
    return vfjni::toStdString(env, path.get(), kBridgeTag);
}

// False also covers an unconnected manager and a host that throws, so callers cannot tell these
// from a missing network.
bool SystemFunctionManager::checkNetworkAvailable() {
    JNIEnv* env = prepare("checkNetworkAvailable");
    if (!env) return false;
    jboolean available = env->CallBooleanMethod(m_object, m_methods[kCheckNetworkAvailable]);
    // The returned value means nothing after an exception, so the check precedes its use.
    if (vfjni::clearPendingException(env, kBridgeTag, "checkNetworkAvailable")) return false;
    return available == JNI_TRUE;
}

// Answers false in the failure cases too, which makes an unreachable host look like a device that
// is not a tablet.
bool SystemFunctionManager::isTabletAvailable() {
    JNIEnv* env = prepare("isTabletAvailable");
    if (!env) return false;
    jboolean tablet = env->CallBooleanMethod(m_object, m_methods[kIsTabletAvailable]);
    if (vfjni::clearPendingException(env, kBridgeTag, "isTabletAvailable")) return false;
    return tablet == JNI_TRUE;
}

float SystemFunctionManager::densityScale() {
    JNIEnv* env = prepare("densityScale");
    // The fallback is 1 rather than 0, so a caller that multiplies by the scale keeps its sizes.
    if (!env) return 1.f;
    jfloat scale = env->CallFloatMethod(m_object, m_methods[kDensityScale]);
    if (vfjni::clearPendingException(env, kBridgeTag, "densityScale")) return 1.f;
    return scale;
}

void SystemFunctionManager::rateUs() {
    // Has its own id, but rows 5 and 13 of the table name the same Java method, so the host sees
    // the same call as from rating. Only the name in the log differs.
    callVoid("rateUs", kRateUs, {});
}

void SystemFunctionManager::doNewsBlast() {
    logf(LogLevel::Debug, kBridgeTag, "%s %s", kSourceName, "doNewsBlast");
    callVoid("doNewsBlast", kNewsBlast, {});
}

void SystemFunctionManager::endSession() {
    logf(LogLevel::Debug, kBridgeTag, "%s %s", kSourceName, "endSession");
    callVoid("endSession", kEndSession, {});
}

void SystemFunctionManager::refreshDCIM(const std::string& path) {
    logf(LogLevel::Debug, kBridgeTag, "%s %s", kSourceName, "refreshDCIM");
    callVoid("refreshDCIM", kRefreshDCIM, {&path});
}
