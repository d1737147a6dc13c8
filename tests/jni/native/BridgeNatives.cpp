// Test-only native methods of com.kovira.testhost.BridgeNatives: they drive the
// platform library (bridge, ads manager, direct host calls) inside the real JVM.

#include "NativeText.h"
#include "engine/base/Value.h"
#include "engine/services/JavaCall.h"
#include "platform/KvAdsManager.h"
#include "platform/KvFacebook.h"
#include "platform/KvPlatform.h"
#include "platform/NDKHelper.h"

#include <jni.h>

#include <mutex>
#include <string>

using engine::JavaCall;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

std::mutex g_mutex;
std::string g_rewardResult = "not called";
std::string g_echoed = "not called";

using jnitest::text;
using jnitest::toHex;

} // namespace

extern "C" {

// Sends a bridge message whose parameters hold every JSON kind, non-ASCII text and a
// float (which has no JSON form and is left out).
JNIEXPORT void JNICALL Java_com_kovira_testhost_BridgeNatives_sendSampleMessage(JNIEnv*, jclass) {
    ValueMap params;
    params["text"] = Value("caf\xc3\xa9 \xf0\x9f\x98\x80 a/b \"q\"");
    params["count"] = Value(7);
    params["ok"] = Value(true);
    params["ratio"] = Value(0.5);
    params["list"] = Value(ValueVector{Value(1), Value("x")});
    params["dropped"] = Value(1.5f);
    sendMessageWithParams("e2eMessage", Value(params));
}

JNIEXPORT void JNICALL Java_com_kovira_testhost_BridgeNatives_sendMessageWithoutParams(JNIEnv*, jclass,
                                                                                        jstring name) {
    sendMessageWithParams(JavaCall::jstringToUtf8(name), Value());
}

// Asks for a rewarded video; the callback records what the host's answer carried.
JNIEXPORT void JNICALL Java_com_kovira_testhost_BridgeNatives_showRewardedVideo(JNIEnv*, jclass) {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_rewardResult = "waiting";
    }
    KvAdsManager::getInstance()->showRewardAd([](bool completed, int rewardValue) {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_rewardResult = std::string("completed=") + (completed ? "true" : "false") +
                         " reward=" + std::to_string(rewardValue);
    });
}

JNIEXPORT jstring JNICALL Java_com_kovira_testhost_BridgeNatives_rewardResult(JNIEnv* env, jclass) {
    std::lock_guard<std::mutex> lock(g_mutex);
    return JavaCall::utf8ToJstring(env, g_rewardResult);
}

// Registers a one-shot handler for "e2eEcho" that keeps the hex of its "t" parameter.
JNIEXPORT void JNICALL Java_com_kovira_testhost_BridgeNatives_listenForEcho(JNIEnv*, jclass) {
    NDKHelper::addSelector("e2e", "e2eEcho",
                           [](engine::Node*, const Value& params) {
                               std::lock_guard<std::mutex> lock(g_mutex);
                               g_echoed = toHex(params.asValueMap().count("t")
                                                    ? params.asValueMap().at("t").asString()
                                                    : std::string("missing"));
                               NDKHelper::removeSelectorInGroup("e2e", "e2eEcho");
                           },
                           nullptr);
}

JNIEXPORT jstring JNICALL Java_com_kovira_testhost_BridgeNatives_echoed(JNIEnv* env, jclass) {
    std::lock_guard<std::mutex> lock(g_mutex);
    return JavaCall::utf8ToJstring(env, g_echoed);
}

// Direct host calls through the platform library; answers them joined by "|".
JNIEXPORT jstring JNICALL Java_com_kovira_testhost_BridgeNatives_platformCalls(JNIEnv* env, jclass,
                                                                               jstring key) {
    KvPlatform* platform = KvPlatform::getInstance();
    const std::string k = text(env, key);
    std::string out;
    out += platform->isRewardAdReady() ? "true" : "false";
    out += "|" + platform->getCountryCode();
    out += "|" + std::to_string(platform->fbremote_getDouble(k));
    out += "|" + std::string(platform->fbremote_getBoolean(k) ? "true" : "false");
    out += "|" + platform->fbremote_getString(k);
    platform->showNotification("Lives are full \xe2\x9d\xa4", 3600, 7);
    out += "|" + std::string(platform->isLoggedInFacebook() ? "true" : "false");
    out += "|" + std::string(KvFacebook::getInstance()->isLoggedIn() ? "true" : "false");
    return JavaCall::utf8ToJstring(env, out);
}

} // extern "C"

