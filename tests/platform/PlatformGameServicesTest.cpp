// Game services and sign-in.
#include "PlatformTestSupport.h"

#include "engine/services/SettingsStore.h"
#include "platform/KvGameServices.h"
#include "platform/NDKHelper.h"

#include <gmock/gmock.h>

using engine::Value;
using engine::ValueMap;
using platform_test::PlatformTest;

namespace {

// Checks the bridge messages KvGameServices sends and how sign-in answers come back from the host.
// Each login registers a callback under its own answer name and sends a message; deliver plays the
// answer, which ends the registration and reports success and an id through record into answers.
// The ids from successful sign-ins stay in fields of the service, while the Apple id set by
// setAppleAccountId is kept separately in SettingsStore.
class PlatformGameServices : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();  // builds fresh singletons
        services = KvGameServices::getInstance();
    }
    KvGameServices* services = nullptr;
    std::vector<std::string> answers;
    // Turns an answer into one line such as "google ok g-1". A failure with no kept id ends in a
    // space, as in "center failed ".
    KvGameServices::SignInCallback record(const std::string& label) {
        return [this, label](bool completed, const std::string& id) {
            answers.push_back(label + " " + (completed ? "ok " : "failed ") + id);
        };
    }
};

} // namespace

TEST_F(PlatformGameServices, RequestsAndTheirMessages) {
    services->connect();
    // Scores of 0 and -5 are dropped without a message, so the list below holds only the score of
    // 1.
    services->submitScore("best", 0);
    services->submitScore("best", -5);
    services->submitScore("best", 1);
    services->unlockAchievement("first_star");
    services->showLeaderBoardIntent("best");
    services->showAchievementIntent();
    EXPECT_THAT(host->bridgeMessages(),
                ::testing::ElementsAre(
                    "{\"calling_method_name\":\"connect\"}",
                    "{\"calling_method_name\":\"submitScore\",\"calling_method_params\":{\"leaderBoardName\":\"best\","
                    "\"score\":1}}",
                    "{\"calling_method_name\":\"unlockAchievement\",\"calling_method_params\":{\"achievementName\":"
                    "\"first_star\"}}",
                    "{\"calling_method_name\":\"showLeaderBoard\",\"calling_method_params\":{\"leaderBoardName\":"
                    "\"best\"}}",
                    "{\"calling_method_name\":\"showAchievement\"}"));
}

TEST_F(PlatformGameServices, SignInAnswersRunTheCallbackOnce) {
    services->loginGooglePlus(record("google"));
    services->loginGameCenter(record("center"));
    EXPECT_EQ(messageNames(), (std::vector<std::string>{"loginGooglePlus", "loginGameCenter"}));
    // Both sign-ins are waiting and are answered in reverse order; the answer name, not the order
    // of the calls, picks the callback. The "x" of a failed answer is not taken over.
    deliver("loginGameCenterCallback", "{\"isComplete\":false,\"id\":\"x\"}");
    deliver("loginGooglePlusCallback", "{\"isComplete\":true,\"id\":\"g-1\"}");
    deliver("loginGooglePlusCallback", "{\"isComplete\":true,\"id\":\"g-2\"}");  // no longer registered
    EXPECT_EQ(answers, (std::vector<std::string>{"center failed ", "google ok g-1"}));
    EXPECT_EQ(services->gameCenterId, "");
    EXPECT_EQ(services->googleId, "g-1");
    // Log lines are bridge messages too, with their type and text as parameters.
    EXPECT_EQ(messages().back().params,
              Value(ValueMap{{"logType", Value("i")}, {"logMessage", Value("loginGooglePlusCallback")}}));

    // A failed sign-in reports the id kept from the last success.
    services->loginGooglePlus(record("google"));
    deliver("loginGooglePlusCallback", "{\"isComplete\":false,\"id\":\"other\"}");
    EXPECT_EQ(answers.back(), "google failed g-1");

    // Parameters that are not a map run nothing but end the wait.
    services->loginGameCenter(record("center"));
    // The array holds the same two values, but they are read by key and not by position.
    deliver("loginGameCenterCallback", "[true,\"id\"]");
    // Still the three answers from before: center, google and google again.
    EXPECT_EQ(answers.size(), 3u);
    EXPECT_TRUE(NDKHelper::selectorList.empty());
}

TEST_F(PlatformGameServices, CallbackMayStartTheNextSignIn) {
    // The callback registers the same answer name while it runs. The old registration must
    // therefore be removed before the callback is called; removing it afterwards would drop the
    // new one, and the answer with "d" would reach nobody.
    services->loginGameCenter([this](bool, const std::string&) { services->loginGameCenter(record("again")); });
    deliver("loginGameCenterCallback", "{\"isComplete\":true,\"id\":\"c\"}");
    deliver("loginGameCenterCallback", "{\"isComplete\":true,\"id\":\"d\"}");
    EXPECT_EQ(answers, (std::vector<std::string>{"again ok d"}));
}

TEST_F(PlatformGameServices, KeptAppleIdStillNeedsTheHostsAnswer) {
    services->setAppleAccountId("apple-77");
    EXPECT_EQ(engine::SettingsStore::getInstance()->getStringForKey("ioatofdhskbxc"), "apple-77");
    EXPECT_TRUE(host->bridgeMessages().empty());

    services->loginApple(record("apple"));
    EXPECT_TRUE(answers.empty());  // nothing is reported before the host answers
    EXPECT_EQ(messageNames(), (std::vector<std::string>{"loginApple"}));
    // The kept id is not passed to the host, so the request looks the same whether one is stored
    // or not.
    EXPECT_FALSE(messages()[0].hasParams);
    deliver("loginAppleCallback", "{\"isComplete\":false,\"id\":\"apple-77\"}");
    // A failure reports appleId, which is still empty, even though the host sent the very id kept
    // in the settings.
    EXPECT_EQ(answers, (std::vector<std::string>{"apple failed "}));
    EXPECT_EQ(services->appleId, "");

    services->setAppleAccountId("");
    services->loginApple(record("apple"));
    deliver("loginAppleCallback", "{\"isComplete\":true,\"id\":\"apple-78\"}");
    EXPECT_EQ(answers.back(), "apple ok apple-78");
    EXPECT_EQ(services->appleId, "apple-78");
    // The answer does not change the kept id.
    EXPECT_EQ(engine::SettingsStore::getInstance()->getStringForKey("ioatofdhskbxc"), "");
}
