#pragma once
// Direct static Java calls, for questions that need an answer at once and requests
// that need none. Every call looks its method up anew; a method the host does not
// have answers false, "", 0 or does nothing.

#include "engine/base/Value.h"

#include <jni.h>

#include <string>

class KvPlatform {
public:
    static KvPlatform* getInstance();
    virtual ~KvPlatform();

    bool isRewardAdReady();
    std::string getCountryCode();
    // message, delay in seconds, notification id
    void showNotification(const std::string& message, int delaySeconds, int notificationId);

    // Remote configuration
    bool fbremote_getBoolean(const std::string& key);
    double fbremote_getDouble(const std::string& key);
    std::string fbremote_getString(const std::string& key);
    bool fbremote_isLoadedSuccess();
    void fbremote_fetchAndActive();

    // Store page of this game / of another app.
    void rate();
    void openOtherApp(const std::string& appId);
    bool isAppInstalled(const std::string& appId);

    bool isMopubRewardAdReady(const std::string& unitId);
    bool isLoggedInFacebook();
    bool isNetworkAvailable();
    // Cached once the host gives a non-empty id.
    std::string getDeviceId();
    void cancelNotification(int notificationId);
    std::string getBuildVersion();
    std::string adkh();  // the build name
    bool isIntersAdReady();
    void showOfferWall();
    void setNativeAdVisible(const std::string& placement, bool visible);
    void loadNativeAd(const std::string& placement);
    std::string fii();
    // Hands a "loadNativeSuccess" answer to the ads manager; other names are ignored.
    void callBackToC(const engine::Value& value, const std::string& name);

    // Forgets the cached device id (tests).
    void resetForTests() { deviceId_.clear(); }

private:
    KvPlatform();
    std::string deviceId_;
};

extern "C" {
// Native method getKey of the host's com.kovira.lib.KvConfig; it has nothing to give.
JNIEXPORT jstring JNICALL Java_com_kovira_lib_KvConfig_getKey(JNIEnv* env, jobject thiz);
}
