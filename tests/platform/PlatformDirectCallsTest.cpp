// Direct static Java calls: exact class paths, names and signatures, looked up at
// every call, with the no-host answers when the host lacks a method.
#include "PlatformTestSupport.h"

#include "engine/services/UrlOpener.h"
#include "platform/Config.h"
#include "platform/KvAdsManager.h"
#include "platform/KvPlatform.h"

#include <gmock/gmock.h>

#include <functional>

using engine::Value;
using engine::ValueVector;
using platform_test::PlatformTest;

namespace {

// Drives KvPlatform's direct static calls against the fixture's fake host, which records class
// path, method, signature and arguments. One table of cases feeds two tests: the first registers
// an answer for each row and makes the call twice, the second registers nothing and expects the
// defaults. The device id has its own test because its answer is kept after the first non-empty
// one. The remaining tests cover store pages opened through UrlOpener, callBackToC, and the values
// held in the static Config fields.
const char* const kUtils = "com/kovira/lib/KvUtils";
const char* const kAds = "com/kovira/lib/KvAdsManager";
const char* const kFireBase = "com/kovira/lib/KvFireBase";
const char* const kNotification = "com/kovira/lib/KvNotification";

// One row of the table, filled by position, so the field order here must match the rows below. The
// signature is a JNI descriptor: "(Ljava/lang/String;II)V" takes a string and two ints and returns
// nothing. Calls without a result return an empty Value, so void rows can be compared like the
// others.
struct CallCase {
    const char* operation;
    const char* cls;
    const char* method;
    const char* signature;
    Value hostAnswer;                               // what the fake host answers
    std::function<Value(KvPlatform*)> call;         // the call, its result as a Value
    Value expected;                                 // result with the host
    Value noHost;                                   // result without it
    ValueVector args;                               // arguments the host receives
};

// Builds a new list at each use. The C++ name and the Java name may differ, as with
// fbremote_fetchAndActive, which must reach fetchAndActivate, or adkh, which must reach
// getBuildName; correcting one side alone breaks the lookup. setNativeAdVisible has two rows
// because its flag picks between two Java methods. The showNotification text holds a four-byte
// UTF-8 character, which has to arrive at the host unchanged.
std::vector<CallCase> callCases() {
    return {
        {"isRewardAdReady", kUtils, "isRewardAdReady", "()Z", Value(true),
         [](KvPlatform* p) { return Value(p->isRewardAdReady()); }, Value(true), Value(false), {}},
        {"getCountryCode", kUtils, "getCountryCode", "()Ljava/lang/String;", Value("VN"),
         [](KvPlatform* p) { return Value(p->getCountryCode()); }, Value("VN"), Value(""), {}},
        {"showNotification", kNotification, "showNotification", "(Ljava/lang/String;II)V", Value(),
         [](KvPlatform* p) { p->showNotification("Come back \xF0\x9F\x8E\x81", 3600, 7); return Value(); }, Value(),
         Value(), {Value("Come back \xF0\x9F\x8E\x81"), Value(3600), Value(7)}},
        {"fbremote_getBoolean", kFireBase, "getBoolean", "(Ljava/lang/String;)Z", Value(true),
         [](KvPlatform* p) { return Value(p->fbremote_getBoolean("show_ads")); }, Value(true), Value(false),
         {Value("show_ads")}},
        {"fbremote_getDouble", kFireBase, "getDouble", "(Ljava/lang/String;)D", Value(2.5),
         [](KvPlatform* p) { return Value(p->fbremote_getDouble("default_life")); }, Value(2.5), Value(0.0),
         {Value("default_life")}},
        {"fbremote_getString", kFireBase, "getString", "(Ljava/lang/String;)Ljava/lang/String;", Value("x"),
         [](KvPlatform* p) { return Value(p->fbremote_getString("k")); }, Value("x"), Value(""), {Value("k")}},
        {"fbremote_isLoadedSuccess", kFireBase, "isLoadedSuccess", "()Z", Value(true),
         [](KvPlatform* p) { return Value(p->fbremote_isLoadedSuccess()); }, Value(true), Value(false), {}},
        {"fbremote_fetchAndActive", kFireBase, "fetchAndActivate", "()V", Value(),
         [](KvPlatform* p) { p->fbremote_fetchAndActive(); return Value(); }, Value(), Value(), {}},
        {"isAppInstalled", kUtils, "isAppInstalled", "(Ljava/lang/String;)Z", Value(true),
         [](KvPlatform* p) { return Value(p->isAppInstalled("com.other")); }, Value(true), Value(false),
         {Value("com.other")}},
        {"isMopubRewardAdReady", kAds, "isMopubRewardAdReady", "(Ljava/lang/String;)Z", Value(true),
         [](KvPlatform* p) { return Value(p->isMopubRewardAdReady("unit")); }, Value(true), Value(false),
         {Value("unit")}},
        {"isLoggedInFacebook", kUtils, "isLoggedIn", "()Z", Value(true),
         [](KvPlatform* p) { return Value(p->isLoggedInFacebook()); }, Value(true), Value(false), {}},
        {"isNetworkAvailable", kUtils, "isNetworkAvailable", "()Z", Value(true),
         [](KvPlatform* p) { return Value(p->isNetworkAvailable()); }, Value(true), Value(false), {}},
        {"cancelNotification", kNotification, "cancelLocalNotification", "(I)V", Value(),
         [](KvPlatform* p) { p->cancelNotification(7); return Value(); }, Value(), Value(), {Value(7)}},
        {"getBuildVersion", kUtils, "getBuildVersion", "()Ljava/lang/String;", Value("1.2"),
         [](KvPlatform* p) { return Value(p->getBuildVersion()); }, Value("1.2"), Value(""), {}},
        {"adkh", kUtils, "getBuildName", "()Ljava/lang/String;", Value("release"),
         [](KvPlatform* p) { return Value(p->adkh()); }, Value("release"), Value(""), {}},
        {"isIntersAdReady", kAds, "isIntersReady", "()Z", Value(true),
         [](KvPlatform* p) { return Value(p->isIntersAdReady()); }, Value(true), Value(false), {}},
        {"showOfferWall", kAds, "showOfferWall", "()V", Value(),
         [](KvPlatform* p) { p->showOfferWall(); return Value(); }, Value(), Value(), {}},
        {"setNativeAdVisible true", kAds, "showNativeAds", "(Ljava/lang/String;)V", Value(),
         [](KvPlatform* p) { p->setNativeAdVisible("menu", true); return Value(); }, Value(), Value(),
         {Value("menu")}},
        {"setNativeAdVisible false", kAds, "hideNativeAds", "(Ljava/lang/String;)V", Value(),
         [](KvPlatform* p) { p->setNativeAdVisible("menu", false); return Value(); }, Value(), Value(),
         {Value("menu")}},
        {"loadNativeAd", kAds, "loadNativeAds", "(Ljava/lang/String;)V", Value(),
         [](KvPlatform* p) { p->loadNativeAd("menu"); return Value(); }, Value(), Value(), {Value("menu")}},
        {"fii", kFireBase, "getFII", "()Ljava/lang/String;", Value("fid"),
         [](KvPlatform* p) { return Value(p->fii()); }, Value("fid"), Value(""), {}},
    };
}

class PlatformDirectCalls : public PlatformTest {};

} // namespace

TEST_F(PlatformDirectCalls, EachCallReachesItsMethodEveryTime) {
    KvPlatform* platform = KvPlatform::getInstance();
    for (const CallCase& c : callCases()) {
        // Drops the records of the previous row, so the count of 2 below belongs to this row
        // alone.
        host->clearRecords();
        host->answer(c.cls, c.method, c.signature, c.hostAnswer);
        EXPECT_EQ(c.call(platform), c.expected) << c.operation;
        // The repeat is deliberate: a result kept from the first call would still compare equal
        // here, but would leave one record instead of two.
        EXPECT_EQ(c.call(platform), c.expected) << c.operation;
        const auto calls = host->calls();
        // Fatal, unlike the checks around it: a wrong count ends the test and the later rows do
        // not run.
        ASSERT_EQ(calls.size(), 2u) << c.operation << ": looked up at each call";
        for (const auto& call : calls) {
            EXPECT_EQ(call.classPath, c.cls) << c.operation;
            EXPECT_EQ(call.method, c.method) << c.operation;
            EXPECT_EQ(call.signature, c.signature) << c.operation;
            EXPECT_EQ(call.args, c.args) << c.operation;
            EXPECT_TRUE(call.found) << c.operation;
        }
        // Leaves the next row with only its own method registered. Otherwise
        // setNativeAdVisible("menu", false) could wrongly reach showNativeAds from the row before
        // and still be found.
        host->remove(c.cls, c.method, c.signature);
    }
    // Direct calls go straight to their Java methods and not as JSON messages over the bridge.
    EXPECT_TRUE(host->bridgeMessages().empty());
}

TEST_F(PlatformDirectCalls, WithoutTheHostEveryCallGivesItsDefault) {
    KvPlatform* platform = KvPlatform::getInstance();
    // Nothing is registered on the host here, so the result is false, 0.0, an empty string or, for
    // void calls, an empty Value.
    for (const CallCase& c : callCases()) EXPECT_EQ(c.call(platform), c.noHost) << c.operation;
    // Not a table row: once the host gives a non-empty id the second call no longer asks, which
    // would fail the two-calls check above.
    EXPECT_EQ(platform->getDeviceId(), "");
    // A failed lookup is recorded too, with found set to false, so this shows that the defaults
    // came after asking the host.
    for (const auto& call : host->calls()) EXPECT_FALSE(call.found) << call.method;
    EXPECT_TRUE(engine::UrlOpener::opened().empty());
}

TEST_F(PlatformDirectCalls, DeviceIdIsCachedOnceNonEmpty) {
    std::string answer;
    // The lambda holds answer by reference, so each later assignment changes what the host returns
    // without registering the method again.
    host->on(kUtils, "getDeviceId", "()Ljava/lang/String;", [&answer](const ValueVector&) { return Value(answer); });
    KvPlatform* platform = KvPlatform::getInstance();
    EXPECT_EQ(platform->getDeviceId(), "");
    EXPECT_EQ(platform->getDeviceId(), "");
    EXPECT_EQ(host->countCalls("getDeviceId"), 2);  // an empty answer is asked again
    answer = "device-42";
    // The third host call brings the first non-empty id, and this is the one that is kept.
    EXPECT_EQ(platform->getDeviceId(), "device-42");
    answer = "other";
    EXPECT_EQ(platform->getDeviceId(), "device-42");
    // Two empty answers plus "device-42" make 3; the fourth request came from the kept value, so
    // "other" was never fetched.
    EXPECT_EQ(host->countCalls("getDeviceId"), 3);
}

TEST_F(PlatformDirectCalls, StorePagesOpenThroughTheUrlOpener) {
    // GAME_PACKAGE_NAME is static and ShippedSettings expects its original value, so the change
    // below must not outlive this test. The guard has to stand before the assignment.
    platform_test::ConfigGuard config;
    KvPlatform::getInstance()->rate();
    Config::GAME_PACKAGE_NAME = "com.example.other";
    // The second rate() opens the new name, so the package name is read at each call and not kept
    // from the first.
    KvPlatform::getInstance()->rate();
    // Takes the package from its argument and ignores the configured name, which is still
    // "com.example.other" here.
    KvPlatform::getInstance()->openOtherApp("com.kovira.puzzle");
    EXPECT_THAT(engine::UrlOpener::opened(),
                ::testing::ElementsAre("market://details?id=com.trov.zumibram.master",
                                       "market://details?id=com.example.other",
                                       "market://details?id=com.kovira.puzzle"));
    EXPECT_TRUE(host->calls().empty());
}

TEST_F(PlatformDirectCalls, CallBackToCAnswersOnlyTheNativeAdName) {
    KvPlatform* platform = KvPlatform::getInstance();
    // Creating the ads manager before the records are cleared keeps anything its creation sends
    // out of the checks below.
    KvAdsManager::getInstance();
    host->clearRecords();
    platform->callBackToC(Value(1), "loadNativeSuccess");
    platform->callBackToC(Value(1), "other");
    // Differs from the native ad name only by the trailing space. None of the three names, the
    // exact one included, may lead to a host call or a bridge message.
    platform->callBackToC(Value(1), "loadNativeSuccess ");
    EXPECT_TRUE(host->calls().empty());
    EXPECT_TRUE(host->bridgeMessages().empty());
}

TEST_F(PlatformDirectCalls, ShippedSettings) {
    EXPECT_EQ(Config::GAME_PACKAGE_NAME, "com.trov.zumibram.master");
    EXPECT_EQ(Config::APP_NAME, "");
    EXPECT_EQ(Config::ADS_BANNER_POSITION, "Bottom");
    // Each id must match the whole pattern: 11 characters of "ca-app-pub-", 16 digits, a slash and
    // 10 digits, which gives the 38 checked below. The counted repeats need GoogleTest's POSIX
    // regular expressions, as its simple built-in syntax has no braces.
    for (const std::string* id : {&Config::ADMOB_BANNER_ID, &Config::ADMOB_INTERSTITIAL_ID, &Config::ADMOB_REWARD_AD_ID}) {
        EXPECT_THAT(*id, ::testing::MatchesRegex("ca-app-pub-[0-9]{16}/[0-9]{10}"));
        EXPECT_EQ(id->size(), 38u);
    }
    EXPECT_EQ(Config::ADMOB_NATIVE_ID, "");
    EXPECT_EQ(Config::MOPUB_BANNER_ID, "");
    EXPECT_EQ(Config::MOPUB_INTERSTITIAL_ID, "");
    EXPECT_EQ(Config::MOPUB_REWARD_AD_ID, "");
    EXPECT_TRUE(Config::SHOW_LOG);
    // The long name follows the JNI rule for a native method getKey of com.kovira.lib.KvConfig, so
    // renaming it breaks the link from Java. With a null environment it must return null without
    // using it.
    EXPECT_EQ(Java_com_kovira_lib_KvConfig_getKey(nullptr, nullptr), nullptr);
}
