// The simulated phone host: videos ready, played behind an overlay and reported watched;
// interstitials shown and dismissed; remote settings at their defaults; sign-ins and the
// social network not available; the store page logged; a script's messages delivered.
#include "support/EngineTest.h"

#include "app/host/SimulatedHost.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/UrlOpener.h"
#include "platform/KvAdsManager.h"
#include "platform/KvFacebook.h"
#include "platform/KvGameServices.h"
#include "platform/KvPlatform.h"
#include "platform/NDKHelper.h"
#include "services/FbRemoteConfig.h"

#ifdef HOST_TESTS_DRAW
#include "engine/desktop/DesktopHost.h"
#include "engine/scene/LayerColor.h"
#endif

#include <memory>
#include <string>
#include <vector>

namespace {

// Each test starts with the ads, game-service, remote-config and message singletons reset, an
// empty scene running and a freshly installed host. The scene has to be running before a test
// shows an ad, because overlay() looks for the cover in the running scene. Time passes only
// through step() and runSeconds(), so the tests can check states just before and just after an ad
// ends.
class SimulatedHostTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        KvAdsManager::resetForTests();
        KvGameServices::resetForTests();
        FbRemoteConfig::resetForTests();
        NDKHelper::reset();
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        host::SimulatedHost::Options options;
        options.log = [this](const std::string& line) { logged.push_back(line); };
        phone = std::make_unique<host::SimulatedHost>(options);
        phone->install();
    }
    void TearDown() override {
        // The host goes first: its log callback writes into the fixture's "logged", and members
        // are destroyed in reverse order, so without this reset "logged" would be gone before the
        // host.
        phone.reset();
        KvAdsManager::resetForTests();
        KvGameServices::resetForTests();
        EngineTest::TearDown();
    }
    // Null means no cover on the current scene; a cover still attached to a replaced scene also
    // reads as null. A scene must be running.
    static engine::Node* overlay() {
        return engine::Director::getInstance()->getRunningScene()->getChildByName(host::SimulatedHost::kOverlayName);
    }
    // Matches any part of a line, so a test can give just the fixed beginning of a message.
    bool loggedLine(const std::string& text) const {
        for (const std::string& line : logged)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    std::unique_ptr<host::SimulatedHost> phone;
    std::vector<std::string> logged;
};

TEST_F(SimulatedHostTest, RewardedVideoPlaysBehindAnOverlayThenRewardsAndIsReadyAgainLater) {
    auto* ads = KvAdsManager::getInstance();
    ASSERT_TRUE(ads->isRewardAdReady());
    int completions = 0;
    bool completed = false;
    int reward = 0;
    // The calls are counted apart from their arguments, so a callback that fires twice is noticed
    // even when both calls carry the same result.
    ads->showRewardAd([&](bool done, int value) {
        ++completions;
        completed = done;
        reward = value;
    });
    ASSERT_NE(overlay(), nullptr) << "the ad covers the screen";
    EXPECT_FALSE(ads->isRewardAdReady()) << "the video is used up";
    // The two waits bracket the length of the video: nothing at 2.9 seconds, finished by 3.1. The
    // later 1.1 seconds then leave time for the next video to load.
    runSeconds(2.9f);
    EXPECT_EQ(completions, 0) << "still watching";
    runSeconds(0.2f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(completed);
    EXPECT_EQ(reward, 1);
    EXPECT_EQ(overlay(), nullptr);
    runSeconds(1.1f);
    EXPECT_TRUE(ads->isRewardAdReady()) << "the next one has loaded";
}

TEST_F(SimulatedHostTest, TheAdStaysOverASceneThatReplacesTheOneBelow) {
    int completions = 0;
    KvAdsManager::getInstance()->showRewardAd([&](bool, int) { ++completions; });
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    // The steps let the scene change take effect and the host follow it; the cover must then be
    // found on the new scene.
    step();
    step();
    EXPECT_NE(overlay(), nullptr) << "the cover moved to the new scene";
    runSeconds(3.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(overlay(), nullptr);
}

#ifdef HOST_TESTS_DRAW
TEST_F(SimulatedHostTest, TheAdCoverIsDrawnOverTheWholeScreen) {
    engine::desktop::DesktopHost window;
    ASSERT_TRUE(window.openOffscreen(180, 320));
    // A white layer gives the pixel checks a clear contrast: red is above 200 where the scene
    // shows and below 60 where the cover hides it.
    engine::Director::getInstance()->getRunningScene()->addChild(engine::LayerColor::create(engine::Rgba(255, 255, 255, 255)));
    step();
    window.renderFrame();
    EXPECT_GT(window.pixel(90, 40).r, 200) << "the scene below is white";
    KvAdsManager::getInstance()->showRewardAd([](bool, int) {});
    step();
    window.renderFrame();
    // One point well inside the 180 by 320 picture and one near each of two opposite corners, so a
    // cover that is too small or off centre fails.
    for (const auto& [x, y] : {std::pair{90, 40}, std::pair{5, 5}, std::pair{175, 315}})
        EXPECT_LT(window.pixel(x, y).r, 60) << x << "," << y << ": covered";
    runSeconds(3.1f);
    window.renderFrame();
    EXPECT_GT(window.pixel(90, 40).r, 200) << "uncovered after the ad";
    window.close();
}
#endif

TEST_F(SimulatedHostTest, InterstitialShowsAndIsDismissed) {
    int dismissed = 0;
    KvAdsManager::getInstance()->showInterstitial([&dismissed] { ++dismissed; });
    EXPECT_NE(overlay(), nullptr);
    runSeconds(1.6f);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(overlay(), nullptr);
}

TEST_F(SimulatedHostTest, RemoteSettingsAnswerTheirDefaults) {
    // Settings count as loaded even though each one answers the empty value of its type, so a
    // caller cannot tell from this flag that a value was configured.
    EXPECT_TRUE(KvPlatform::getInstance()->fbremote_isLoadedSuccess());
    EXPECT_EQ(KvPlatform::getInstance()->fbremote_getString("min_level_to_show_inters"), "");
    EXPECT_FALSE(KvPlatform::getInstance()->fbremote_getBoolean("used_banner"));
    EXPECT_DOUBLE_EQ(KvPlatform::getInstance()->fbremote_getDouble("default_life"), 0.0);
}

TEST_F(SimulatedHostTest, SignInsAndTheSocialNetworkAreNotAvailable) {
    int answers = 0;
    // Starts as true so that only an answer of false can satisfy the check below.
    bool signedIn = true;
    KvGameServices::getInstance()->loginGooglePlus([&](bool done, const std::string&) {
        ++answers;
        signedIn = done;
    });
    step();
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(signedIn);
    EXPECT_FALSE(KvPlatform::getInstance()->isLoggedInFacebook());
    KvFacebook::getInstance()->login(nullptr, nullptr);
    EXPECT_TRUE(loggedLine("facebookLogin: not available"));
}

TEST_F(SimulatedHostTest, StorePageAndRatingAreLoggedNotOpened) {
    KvPlatform::getInstance()->rate();
    EXPECT_TRUE(loggedLine("host: store page "));
}

TEST_F(SimulatedHostTest, WithoutAutoAnswersAScriptDeliversTheVideoResult) {
    // The fixture's automatic host is removed before its replacement is installed, so it cannot
    // answer the ad in the new one's place.
    phone.reset();
    host::SimulatedHost::Options options;
    options.autoAnswer = false;
    options.log = [](const std::string&) {};
    phone = std::make_unique<host::SimulatedHost>(options);
    phone->install();
    int completions = 0;
    // Counts only a finished video with a reward of 1; any other answer adds 0 and fails the check
    // after the delivery.
    KvAdsManager::getInstance()->showRewardAd([&](bool done, int value) { completions += done && value == 1; });
    // Well beyond the 3.1 seconds in which the automatic host would have answered.
    runSeconds(5);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_TRUE(host::SimulatedHost::deliver("showRewardAdComplete", R"({"isComplete":true,"rewardValue":1})"));
    EXPECT_EQ(completions, 1);
    // Malformed JSON is refused with false, and nothing is thrown at the caller.
    EXPECT_FALSE(host::SimulatedHost::deliver("showRewardAdComplete", "{not json"));
}

} // namespace
