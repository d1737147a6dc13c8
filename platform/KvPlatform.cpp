/*
 * Puts questions and requests to static methods of four Java classes and opens store pages through
 * the URL opener. Each Java call names its method and JNI signature as text, which the compiler
 * cannot check against the Java side. Control comes the other way in callBackToC, which feeds the
 * ads manager, and in the exported native method at the end. Only the device id is kept between
 * calls; the other questions go to the host each time.
 */
#include "platform/KvPlatform.h"

#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/services/JavaCall.h"
#include "engine/services/UrlOpener.h"
#include "platform/Config.h"
#include "platform/JavaClasses.h"
#include "platform/KvAdsManager.h"

using engine::JavaCall;

namespace {

using javaclass::kAdsManager;
using javaclass::kFireBase;
using javaclass::kNotification;
using javaclass::kUtils;

std::string storeAddress(const std::string& appId) { return "market://details?id=" + appId; }

} // namespace

KvPlatform* KvPlatform::getInstance() {
    static KvPlatform* instance = new KvPlatform();  // never destroyed
    return instance;
}

// Runs once, on the first getInstance. The KvUtils constructor seeds in the same way, so the first
// use of the second singleton seeds again and breaks off the sequence in progress.
KvPlatform::KvPlatform() { engine::random::cSeed(static_cast<unsigned>(engine::clock::now())); }

KvPlatform::~KvPlatform() = default;

// The part after the brackets in a signature is the return type and must agree with the call used:
// Z with callStaticBool, D with callStaticDouble, V with callStaticVoid, and the String class with
// callStaticString.
bool KvPlatform::isRewardAdReady() { return JavaCall::callStaticBool(kUtils, "isRewardAdReady", "()Z"); }

std::string KvPlatform::getCountryCode() {
    return JavaCall::callStaticString(kUtils, "getCountryCode", "()Ljava/lang/String;");
}

// The arguments must follow the signature's order: text, delay, id. The last two are both ints, so
// swapping them would raise no error and would mix up delay and id.
void KvPlatform::showNotification(const std::string& message, int delaySeconds, int notificationId) {
    JavaCall::callStaticVoid(kNotification, "showNotification", "(Ljava/lang/String;II)V", message, delaySeconds,
                             notificationId);
}

bool KvPlatform::fbremote_getBoolean(const std::string& key) {
    return JavaCall::callStaticBool(kFireBase, "getBoolean", "(Ljava/lang/String;)Z", key);
}

double KvPlatform::fbremote_getDouble(const std::string& key) {
    return JavaCall::callStaticDouble(kFireBase, "getDouble", "(Ljava/lang/String;)D", key);
}

std::string KvPlatform::fbremote_getString(const std::string& key) {
    return JavaCall::callStaticString(kFireBase, "getString", "(Ljava/lang/String;)Ljava/lang/String;", key);
}

bool KvPlatform::fbremote_isLoadedSuccess() { return JavaCall::callStaticBool(kFireBase, "isLoadedSuccess", "()Z"); }

// The Java name is fetchAndActivate, spelled differently from this method; renaming one must not
// touch the other.
void KvPlatform::fbremote_fetchAndActive() { JavaCall::callStaticVoid(kFireBase, "fetchAndActivate", "()V"); }

void KvPlatform::rate() { engine::openURL(storeAddress(Config::GAME_PACKAGE_NAME)); }

void KvPlatform::openOtherApp(const std::string& appId) { engine::openURL(storeAddress(appId)); }

bool KvPlatform::isAppInstalled(const std::string& appId) {
    return JavaCall::callStaticBool(kUtils, "isAppInstalled", "(Ljava/lang/String;)Z", appId);
}

bool KvPlatform::isMopubRewardAdReady(const std::string& unitId) {
    return JavaCall::callStaticBool(kAdsManager, "isMopubRewardAdReady", "(Ljava/lang/String;)Z", unitId);
}

bool KvPlatform::isLoggedInFacebook() { return JavaCall::callStaticBool(kUtils, "isLoggedIn", "()Z"); }

bool KvPlatform::isNetworkAvailable() { return JavaCall::callStaticBool(kUtils, "isNetworkAvailable", "()Z"); }

std::string KvPlatform::getDeviceId() {
    if (!deviceId_.empty()) return deviceId_;
    // An empty answer is not kept, so the next call asks again.
    deviceId_ = JavaCall::callStaticString(kUtils, "getDeviceId", "()Ljava/lang/String;");
    return deviceId_;
}

void KvPlatform::cancelNotification(int notificationId) {
    JavaCall::callStaticVoid(kNotification, "cancelLocalNotification", "(I)V", notificationId);
}

std::string KvPlatform::getBuildVersion() {
    return JavaCall::callStaticString(kUtils, "getBuildVersion", "()Ljava/lang/String;");
}

std::string KvPlatform::adkh() { return JavaCall::callStaticString(kUtils, "getBuildName", "()Ljava/lang/String;"); }

// Asks the ads manager class for isIntersReady, whereas isRewardAdReady asks the utility class.
bool KvPlatform::isIntersAdReady() { return JavaCall::callStaticBool(kAdsManager, "isIntersReady", "()Z"); }

void KvPlatform::showOfferWall() { JavaCall::callStaticVoid(kAdsManager, "showOfferWall", "()V"); }

// Both Java methods take just the placement, so one signature serves for showing and hiding; the
// flag picks the method name and is not passed on.
void KvPlatform::setNativeAdVisible(const std::string& placement, bool visible) {
    JavaCall::callStaticVoid(kAdsManager, visible ? "showNativeAds" : "hideNativeAds", "(Ljava/lang/String;)V", placement);
}

void KvPlatform::loadNativeAd(const std::string& placement) {
    JavaCall::callStaticVoid(kAdsManager, "loadNativeAds", "(Ljava/lang/String;)V", placement);
}

std::string KvPlatform::fii() { return JavaCall::callStaticString(kFireBase, "getFII", "()Ljava/lang/String;"); }

// The name must match exactly. The ads manager's handler takes a node first, as bridge handlers
// do; there is none here, so it gets null.
void KvPlatform::callBackToC(const engine::Value& value, const std::string& name) {
    if (name == "loadNativeSuccess") KvAdsManager::getInstance()->loadNativeSuccess(nullptr, value);
}

// The symbol spells out the Java package, class and method, which is how the virtual machine finds
// it, and C linkage keeps the name unmangled. Java receives null, so its caller must accept that.
extern "C" JNIEXPORT jstring JNICALL Java_com_kovira_lib_KvConfig_getKey(JNIEnv* /*env*/, jobject /*thiz*/) {
    return nullptr;
}
