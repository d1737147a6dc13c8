// The ads manager: the messages it sends for each request and the callbacks it runs
// after the host's answers.
#include "PlatformTestSupport.h"

#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/scene/Node.h"
#include "platform/Config.h"
#include "platform/KvAdsManager.h"
#include "platform/NDKHelper.h"

#include <gmock/gmock.h>

using engine::Value;
using engine::ValueMap;
using platform_test::Message;
using platform_test::PlatformTest;
using ::testing::ElementsAre;

namespace {

// Sends ad requests through the manager and checks the messages that reach the host, then plays
// the host's answers back and checks which callbacks run. Outgoing messages are read with
// messages() or messageNames(), and deliver() stands in for the host's side. An answer finds its
// callback through the shared NDKHelper::selectorList, so the size of that list shows what is
// still waited for. The manager is a single instance that picks its network from the ids in
// Config, so a test sets the ids first and then asks for a fresh manager.
class PlatformAds : public PlatformTest {
protected:
    // A manager built from the current Config, with its settings message already seen.
    KvAdsManager* freshManager() {
        // Creating the manager sends its settings message, so the records are cleared after
        // getInstance and not before. The message lists expected by the tests then start with
        // their own first request.
        KvAdsManager::resetForTests();
        KvAdsManager* ads = KvAdsManager::getInstance();
        host->clearRecords();
        return ads;
    }
    // These are static fields read by the manager, so the call has to come before freshManager for
    // the choice of network to follow the new ids.
    void useIds(const std::string& banner, const std::string& inters, const std::string& reward) {
        Config::ADMOB_BANNER_ID = banner;
        Config::ADMOB_INTERSTITIAL_ID = inters;
        Config::ADMOB_REWARD_AD_ID = reward;
    }
    // The Config fields are static and outlive a test, while this member lives as long as the
    // fixture object of one test.
    platform_test::ConfigGuard config;
};


} // namespace

TEST_F(PlatformAds, CreationAnnouncesTheNetworkSettingsFirst) {
    Config::ADMOB_NATIVE_ID = "native-unit";
    Config::MOPUB_BANNER_ID = "mb";
    Config::MOPUB_INTERSTITIAL_ID = "mi";
    Config::MOPUB_REWARD_AD_ID = "mr";
    // freshManager is not used here, because it would clear the very message that this test looks
    // for.
    KvAdsManager* ads = KvAdsManager::getInstance();
    ads->setBannerVisible(true);
    // Asking for the instance again must not send the settings a second time, which the count of
    // two below confirms.
    ads->getInstance();
    const auto sent = messages();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].name, "setUpAdsNetworkId");
    // The whole map is compared, so an additional key would fail. The rewarded id "mr" set above
    // is not among the values announced.
    EXPECT_EQ(sent[0].params, Value(ValueMap{{"AdmobBannerId", Value(Config::ADMOB_BANNER_ID)},
                                             {"AdmobIntersId", Value(Config::ADMOB_INTERSTITIAL_ID)},
                                             {"AdmobRewardId", Value(Config::ADMOB_REWARD_AD_ID)},
                                             {"AdmobNativeId", Value("native-unit")},
                                             {"MopubBannerId", Value("mb")},
                                             {"MopubIntersId", Value("mi")},
                                             {"BannerPosition", Value("Bottom")}}));
    EXPECT_EQ(sent[1].name, "showAdmobBanner");
    EXPECT_FALSE(sent[1].hasParams);
    EXPECT_TRUE(ads->networkIdsSent);
}

TEST_F(PlatformAds, NetworkChoiceFollowsTheInterstitialAndRewardedIdLengths) {
    // The first network is chosen when the interstitial or the rewarded id has at least 10
    // characters: 9 and 10 choose it, 9 and 9 do not. The banner id has no say, as 9, 9 and 38
    // still give false.
    struct Case {
        size_t inters, reward, banner;
        bool useAdmob;
    };
    const Case cases[] = {
        {38, 38, 38, true}, {9, 10, 38, true}, {10, 9, 0, true}, {9, 9, 38, false},
        {0, 0, 38, false},  {0, 9, 0, false},
    };
    for (const Case& c : cases) {
        // Only the length of an id matters here, so a repeated letter will do.
        useIds(std::string(c.banner, 'b'), std::string(c.inters, 'i'), std::string(c.reward, 'r'));
        // The choice belongs to the instance, so each case needs a new one built from its own ids.
        KvAdsManager* ads = freshManager();
        EXPECT_EQ(ads->useAdmob, c.useAdmob) << c.inters << "/" << c.reward;
        ads->setBannerVisible(true);
        ads->setBannerVisible(false);
        ads->loadRewardAd("");
        ads->showRewardAd(nullptr);
        // Sending has a lower limit than choosing: an id of 5 characters is enough to send. The
        // case 10, 9, 0 therefore sends both rewarded messages but no banner message.
        const std::vector<std::string> expected =
            c.useAdmob ? (c.banner >= 5 ? std::vector<std::string>{"showAdmobBanner", "hideAdmobBanner", "loadAdmobReward",
                                                                  "showAdmobReward"}
                                        : std::vector<std::string>{"loadAdmobReward", "showAdmobReward"})
                       : std::vector<std::string>{"loadMopubReward", "showMopubReward"};  // no MoPub banner id
        EXPECT_EQ(messageNames(), expected) << c.inters << "/" << c.reward;
    }
}

TEST_F(PlatformAds, UnitIdChecksSilenceTheirSenders) {
    // 4 and 5 characters stand on either side of the limit for sending.
    useIds("1234", "12345", "rewarded-id-1");
    Config::MOPUB_BANNER_ID = "mopub-banner";
    Config::MOPUB_INTERSTITIAL_ID = "mi";
    KvAdsManager* ads = freshManager();
    ads->showAdmobBanner();      // 4 characters: nothing
    ads->hideAdmobBanner();
    ads->loadAdmobBanner();
    ads->showAdmobInters();      // 5 characters: sent
    ads->loadAdmobInters("");
    ads->showMopubBanner();
    ads->showMopubInters();      // 2 characters: nothing
    // The "x" given here does not get round the check, because the configured id of 2 characters
    // silences the call.
    ads->loadMopubInters("x");
    ads->loadMopubBanner();
    EXPECT_EQ(messageNames(),
              (std::vector<std::string>{"showAdmobInters", "loadAdmobInters", "showMopubBanner", "loadMopubBanner"}));
}

TEST_F(PlatformAds, InterstitialLoadsNameTheUnit) {
    KvAdsManager* ads = freshManager();
    ads->loadInterstitial("");
    // A given id counts from 10 characters on; a shorter one is replaced by the configured id and
    // is not refused.
    ads->loadInterstitial("123456789");   // 9 characters: the configured id
    ads->loadInterstitial("0123456789");  // 10: the given one
    const auto sent = messages();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].params, Value(ValueMap{{"intersId", Value(Config::ADMOB_INTERSTITIAL_ID)}}));
    EXPECT_EQ(sent[1].params, Value(ValueMap{{"intersId", Value(Config::ADMOB_INTERSTITIAL_ID)}}));
    EXPECT_EQ(sent[2].params, Value(ValueMap{{"intersId", Value("0123456789")}}));
    for (const Message& m : sent) EXPECT_EQ(m.name, "loadAdmobInters");
}

TEST_F(PlatformAds, InterstitialCallbackRunsOnceAfterDismissal) {
    KvAdsManager* ads = freshManager();
    std::vector<std::string> ran;
    // The callback is stored under the dismissal answer, not run when the message goes out.
    ads->showInterstitial([&] { ran.push_back("first"); });
    ads->showInterstitial(nullptr);  // an empty callback leaves the waiting one
    EXPECT_EQ(messageNames(), (std::vector<std::string>{"showAdmobInters", "showAdmobInters"}));
    deliver("interstitialDidDismissScreenComplete");
    deliver("interstitialDidDismissScreenComplete");  // no longer registered
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    // The first dismissal removed the registration, so the second one found nothing to run.
    EXPECT_TRUE(NDKHelper::selectorList.empty());

    // One callback is kept at a time: the next non-empty one takes its place, and "dropped" never
    // runs.
    ads->showInterstitial([&] { ran.push_back("dropped"); });
    ads->showInterstitial([&] { ran.push_back("replacing"); });
    // The dismissal takes no data from the host, so parameters sent along change nothing.
    deliver("interstitialDidDismissScreenComplete", "{\"ignored\":1}");
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "replacing"}));
}

TEST_F(PlatformAds, ShortInterstitialIdStillWaitsForTheDismissal) {
    // "abcd" has 4 characters, one too few to send.
    useIds(Config::ADMOB_BANNER_ID, "abcd", Config::ADMOB_REWARD_AD_ID);
    KvAdsManager* ads = freshManager();
    bool ran = false;
    ads->showInterstitial([&] { ran = true; });
    // Nothing was sent, yet the callback is registered all the same and runs when a dismissal
    // arrives.
    EXPECT_TRUE(host->bridgeMessages().empty());
    deliver("interstitialDidDismissScreenComplete");
    EXPECT_TRUE(ran);
}

TEST_F(PlatformAds, CallbackThatShowsTheNextInterstitialKeepsIt) {
    KvAdsManager* ads = freshManager();
    int second = 0;
    // The inner request is made while the first answer is still being handled. If the registration
    // were removed after the callback had run, the new one would be lost with it.
    ads->showInterstitial([&] { ads->showInterstitial([&] { ++second; }); });
    deliver("interstitialDidDismissScreenComplete");
    // One entry is left, the one made by the inner call.
    EXPECT_EQ(NDKHelper::selectorList.size(), 1u);
    deliver("interstitialDidDismissScreenComplete");
    EXPECT_EQ(second, 1);
}

TEST_F(PlatformAds, RewardedVideoAnswersRunTheLatestCallbackOnce) {
    KvAdsManager* ads = freshManager();
    std::vector<std::string> ran;
    ads->showRewardAd([&](bool done, int value) { ran.push_back("first " + std::to_string(done) + std::to_string(value)); });
    // As with interstitials, the later request replaces the waiting callback, although both
    // requests are sent to the host.
    ads->showRewardAd([&](bool done, int value) { ran.push_back("second " + std::to_string(done) + std::to_string(value)); });
    deliver("showRewardAdComplete", "{\"isComplete\":true,\"rewardValue\":25}");
    deliver("showRewardAdComplete", "{\"isComplete\":true,\"rewardValue\":25}");
    // The text is the flag followed by the value: true gives "1" and 25 gives "25", hence "125".
    EXPECT_EQ(ran, (std::vector<std::string>{"second 125"}));
    // Two answers arrived but only one preload was sent, since the first answer ended the
    // registration.
    EXPECT_EQ(messageNames(), (std::vector<std::string>{"showAdmobReward", "showAdmobReward", "loadAdmobReward"}));

    // Missing members read as false and 0; the next video is preloaded.
    host->clearRecords();
    ads->showRewardAd([&](bool done, int value) { ran.push_back("third " + std::to_string(done) + std::to_string(value)); });
    deliver("showRewardAdComplete", "{\"isComplete\":true}");
    // "10" is the flag 1 followed by the value 0, not a reward of ten.
    EXPECT_EQ(ran.back(), "third 10");
    EXPECT_EQ(messageNames(), (std::vector<std::string>{"showAdmobReward", "loadAdmobReward"}));

    // Parameters that are not a map end the wait without a reward.
    host->clearRecords();
    ads->showRewardAd([&](bool, int) { ran.push_back("never"); });
    deliver("showRewardAdComplete", "[true,5]");
    // A well-formed answer comes too late here: the array before it has already ended the wait, so
    // no reward is granted.
    deliver("showRewardAdComplete", "{\"isComplete\":true,\"rewardValue\":5}");
    EXPECT_EQ(ran.size(), 2u);
    // The malformed answer still preloads the next video, and the late one does not add a second
    // preload.
    EXPECT_EQ(messageNames(), (std::vector<std::string>{"showAdmobReward", "loadAdmobReward"}));
    EXPECT_TRUE(NDKHelper::selectorList.empty());
}

TEST_F(PlatformAds, RewardCallbackThatAsksForAnotherVideoKeepsThatRequest) {
    KvAdsManager* ads = freshManager();
    std::vector<int> granted;
    ads->showRewardAd([&](bool, int value) {
        granted.push_back(value);
        // Registered from inside the running callback, so it has to survive the clean-up of the
        // answer being handled.
        ads->showRewardAd([&](bool, int next) { granted.push_back(next); });
    });
    deliver("showRewardAdComplete", "{\"isComplete\":true,\"rewardValue\":1}");
    deliver("showRewardAdComplete", "{\"isComplete\":true,\"rewardValue\":2}");
    EXPECT_EQ(granted, (std::vector<int>{1, 2}));
    // The second show comes before the first load, which means that the callback runs first and
    // the preload follows it.
    EXPECT_EQ(messageNames(),
              (std::vector<std::string>{"showAdmobReward", "showAdmobReward", "loadAdmobReward", "loadAdmobReward"}));
}

TEST_F(PlatformAds, ReadinessCheckPreloadsWhenNotReady) {
    KvAdsManager* ads = freshManager();
    // With no answer set, the host call reads as false, and a false result makes the manager ask
    // for a preload.
    EXPECT_FALSE(ads->isRewardAdReady());
    // This query takes the same route as the one above: it adds a host call and a preload of its
    // own.
    EXPECT_FALSE(ads->isVungleAdsPlayed());
    host->answer("com/kovira/lib/KvUtils", "isRewardAdReady", "()Z", Value(true));
    EXPECT_TRUE(ads->isRewardAdReady());
    // Two loads for three queries: the query that was answered with true sent none.
    EXPECT_EQ(messageNames(), (std::vector<std::string>{"loadAdmobReward", "loadAdmobReward"}));
    EXPECT_EQ(host->countCalls("isRewardAdReady"), 3);
}

TEST_F(PlatformAds, SecondNetworkMessagesCarryItsRewardedId) {
    // Empty ids are shorter than 10 characters, so the manager falls to the second network.
    useIds("", "", "");
    Config::MOPUB_REWARD_AD_ID = "mopub-reward";
    KvAdsManager* ads = freshManager();
    ASSERT_FALSE(ads->useAdmob);
    // The id given here is not used: the message carries the configured one.
    ads->loadRewardAd("ignored");
    ads->showRewardAd(nullptr);
    const auto sent = messages();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].name, "loadMopubReward");
    EXPECT_EQ(sent[1].name, "showMopubReward");
    for (const Message& m : sent) EXPECT_EQ(m.params, Value(ValueMap{{"rewardId", Value("mopub-reward")}}));
    // An empty callback is stored as well: the answer runs nothing but still preloads.
    deliver("showRewardAdComplete", "{\"isComplete\":true}");
    // The last message is a load although the callback was empty, so preloading does not depend on
    // having one.
    EXPECT_EQ(messageNames().back(), "loadMopubReward");
}

// ---- further formats ----

TEST_F(PlatformAds, PerUnitRewardedAnswersStayApart) {
    KvAdsManager* ads = freshManager();
    std::vector<std::string> ran;
    // The unit id is appended to the answer's name, so each unit has its own registration and two
    // videos can be waited for at once.
    ads->showMopubRewardAd("unit-one", [&](bool, int v) { ran.push_back("one " + std::to_string(v)); });
    ads->showMopubRewardAd("unit-two", [&](bool, int v) { ran.push_back("two " + std::to_string(v)); });
    deliver("showMopubRewardAdCompleteunit-two", "{\"rewardId\":\"unit-two\",\"isComplete\":true,\"rewardValue\":3}");
    EXPECT_EQ(ran, (std::vector<std::string>{"two 3"}));
    ASSERT_EQ(NDKHelper::selectorList.size(), 1u);
    // Only the entry of the answered unit was removed; the first unit goes on waiting.
    EXPECT_EQ(NDKHelper::selectorList[0].getName(), "showMopubRewardAdCompleteunit-one");
    const auto sent = messages();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2].name, "loadMopubReward");
    // The preload is for the unit that was just shown, taken from its own answer.
    EXPECT_EQ(sent[2].params, Value(ValueMap{{"rewardId", Value("unit-two")}}));

    // Unit ids of 5 characters or fewer run no callback but still preload and unregister.
    ads->showMopubRewardAd("short", [&](bool, int) { ran.push_back("short"); });
    // "short" has exactly 5 characters, so it falls on the side that runs no callback.
    deliver("showMopubRewardAdCompleteshort", "{\"rewardId\":\"short\",\"isComplete\":true}");
    EXPECT_EQ(ran.size(), 1u);
    EXPECT_EQ(messageNames().back(), "loadMopubReward");
    // The one entry left is still that of "unit-one".
    EXPECT_EQ(NDKHelper::selectorList.size(), 1u);

    // Not a map: nothing runs and no per-unit entry goes.
    deliver("showMopubRewardAdCompleteunit-one", "\"unit-one\"");
    EXPECT_EQ(NDKHelper::selectorList.size(), 1u);
    EXPECT_EQ(ran.size(), 1u);

    host->clearRecords();
    // The second argument decides whether a unit that is not ready gets a preload: false only
    // asks, true also sends the load.
    EXPECT_FALSE(ads->isMopubRewardAdReady("unit-one", false));
    EXPECT_TRUE(host->bridgeMessages().empty());
    EXPECT_FALSE(ads->isMopubRewardAdReady("unit-one", true));
    EXPECT_EQ(messageNames(), (std::vector<std::string>{"loadMopubReward"}));
}

TEST_F(PlatformAds, NativeAdRequests) {
    KvAdsManager* ads = freshManager();
    ads->loadAdmobNative("0123456789", "menu");
    ads->loadAdmobNative("", "map");
    ads->loadFacebookNative();  // no native unit id configured: nothing
    ads->setNativeAdVisible(false);
    ads->loadNativeAd("a", "b");
    // The name plays no part in the answer here, as no ad was loaded under it.
    EXPECT_TRUE(ads->isNativeAdAvailable("anything"));
    EXPECT_FALSE(ads->setNativeAdPositionWithNode(nullptr, "top", 1));
    const auto sent = messages();
    // Three messages for seven calls: both loads and the visibility change are sent, while the
    // other four calls reach the host with nothing.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].params, Value(ValueMap{{"nativeId", Value("0123456789")}, {"name", Value("menu")}}));
    EXPECT_EQ(sent[1].params, Value(ValueMap{{"nativeId", Value("")}, {"name", Value("map")}}));
    EXPECT_EQ(sent[2].name, "setNativeAdVisible");
    EXPECT_EQ(sent[2].params, Value(ValueMap{{"visible", Value(false)}}));
    // The success answer stays registered.
    deliver("loadNativeSuccess");
    // Two loads leave a single entry for the success answer, and the answer does not remove it,
    // unlike those for interstitials and rewarded videos.
    EXPECT_EQ(NDKHelper::selectorList.size(), 1u);

    Config::ADMOB_NATIVE_ID = "native-1234";
    // A new manager clears the earlier records too, so the list below holds just the one message.
    ads = freshManager();
    ads->loadFacebookNative();
    EXPECT_EQ(messageNames(), (std::vector<std::string>{"loadFacebookNative"}));
}

TEST_F(PlatformAds, NativeAdPositionInHostCoordinates) {
    KvAdsManager* ads = freshManager();
    engine::Node* parent = engine::Node::create();
    // The parent is moved off the origin so that a position taken from the node alone would give
    // wrong numbers.
    parent->setPosition(40, 50);
    engine::Node* node = engine::Node::create();
    node->setPosition(60, 150);
    node->setContentSize(engine::Size(300.7f, 50.2f));
    parent->addChild(node);

    ads->setNativeAdPosition(node, true, "bottom");
    // A null node is turned away before anything is sent or logged.
    ads->setNativeAdPosition(nullptr, true, "bottom");
    ads->setNativeAdPosition(engine::Node::create(), true, "bottom");  // no parent: nothing
    const auto sent = messages();
    ASSERT_EQ(sent.size(), 1u);
    // The layout is 720 units high, so this is the factor from layout units to the height of the
    // frame.
    const double scale = engine::Director::getInstance()->getOpenGLView()->getFrameSize().height / 720.0;
    // x is 40 + 60 = 100. The host counts y from the top, so 50 + 150 = 200 becomes 720 - 200 =
    // 520. The size loses its fraction: 300.7 gives 300 and 50.2 gives 50.
    EXPECT_EQ(sent[0].params, Value(ValueMap{{"x", Value(100)},
                                             {"y", Value(520)},
                                             {"width", Value(300)},
                                             {"height", Value(50)},
                                             {"visible", Value(true)},
                                             {"location", Value("bottom")},
                                             {"scale", Value(scale)}}));
    // One line for three calls, so the two calls turned away did not get as far as the log.
    EXPECT_THAT(logLines, ElementsAre("setNativeAdPosition"));
}

TEST_F(PlatformAds, OfferWallCreditsOnce) {
    KvAdsManager* ads = freshManager();
    std::vector<std::string> credited;
    ads->showOfferWall([&](int c, int t, bool f) {
        credited.push_back(std::to_string(c) + "/" + std::to_string(t) + "/" + std::to_string(f));
    });
    // The wall is opened by a direct call to the host, so it is counted among the calls and not
    // among the messages.
    EXPECT_EQ(host->countCalls("showOfferWall"), 1);
    deliver("onOfferwallAdCredited", "{\"credits\":5,\"totalCredits\":20,\"totalCreditsFlag\":true}");
    deliver("onOfferwallAdCredited", "{\"credits\":5}");
    // The second answer adds nothing: the first one used up the callback.
    EXPECT_EQ(credited, (std::vector<std::string>{"5/20/1"}));

    ads->showOfferWall([&](int, int, bool) { credited.push_back("never"); });
    // A bare number is not a map, so it ends the wait without credit, and the proper answer after
    // it finds no callback.
    deliver("onOfferwallAdCredited", "7");
    deliver("onOfferwallAdCredited", "{\"credits\":5}");
    EXPECT_EQ(credited.size(), 1u);
    EXPECT_TRUE(NDKHelper::selectorList.empty());
}

TEST_F(PlatformAds, RemainingFormats) {
    KvAdsManager* ads = freshManager();
    ads->loadBanner();
    ads->showChartBoostHome();
    int vungle = 0;
    // Goes out as an ordinary rewarded video, which is why the general rewarded answer runs this
    // callback.
    ads->showVungleAds([&](bool, int) { ++vungle; });
    deliver("showRewardAdComplete", "{\"isComplete\":true}");
    // Called directly, this leaves the counter at 1 and accounts for the log message at the end of
    // the list.
    ads->showVungleAdsComplete(nullptr, Value(ValueMap{{"isComplete", Value(true)}}));
    ads->handleAppData("{\"customjson\":{}}");
    // Text that is not JSON must be tolerated; neither of these two calls adds a message.
    ads->handleAppData("not json");
    EXPECT_EQ(vungle, 1);
    EXPECT_EQ(messageNames(), (std::vector<std::string>{"loadAdmobBanner", "showChartBoostHome", "showAdmobReward",
                                                        "loadAdmobReward", "myLog"}));
    EXPECT_EQ(messages().back().params, Value(ValueMap{{"logType", Value("i")}, {"logMessage", Value("video complete")}}));

    ads->initPollfish();
    ads->showPollfish();
    // No answer is set for this query, so it reads as false, while the offer wall query below is
    // given one.
    EXPECT_FALSE(ads->isPollfishAvailable());
    host->answer("com/kovira/lib/KvAdsManager", "isOfferWallAvailable", "()Z", Value(true));
    EXPECT_TRUE(ads->isOfferWallAvailable());
    for (const char* method : {"initPollfish", "showPollfish", "isPollfishAvailable", "isOfferWallAvailable"}) {
        const auto calls = host->callsTo(method);
        ASSERT_EQ(calls.size(), 1u) << method;
        EXPECT_EQ(calls[0].classPath, "com/kovira/lib/KvAdsManager");
        // rfind with position 0 tests for a prefix: names that begin with "is" return a boolean,
        // "()Z", and the rest return nothing, "()V".
        EXPECT_EQ(calls[0].signature, std::string(method).rfind("is", 0) == 0 ? "()Z" : "()V");
    }
}
