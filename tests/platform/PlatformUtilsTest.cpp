// Device utilities: alerts, store page, sharing, invitations.
#include "PlatformTestSupport.h"

#include "engine/render/ScreenCapture.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UrlOpener.h"
#include "platform/Config.h"
#include "platform/KvUtils.h"
#include "platform/NDKHelper.h"

#include <gmock/gmock.h>

using engine::Value;
using engine::ValueMap;
using platform_test::PlatformTest;

namespace {

class PlatformUtils : public PlatformTest {
protected:
    void TearDown() override {
        // A backend set by a test may refer to that test's local variables, which no longer exist
        // here. Clearing it in TearDown covers tests that stop early at a failed assertion.
        engine::ScreenCapture::setBackend(nullptr);
        PlatformTest::TearDown();
    }
    platform_test::ConfigGuard config;
};

// Builds a whole parameter map, so the comparisons below also fail on an unexpected extra key.
Value texts(std::initializer_list<std::pair<const char*, const char*>> entries) {
    ValueMap map;
    for (const auto& e : entries) map[e.first] = Value(e.second);
    return Value(map);
}

} // namespace

TEST_F(PlatformUtils, AlertsAndPlainMessages) {
    KvUtils* utils = KvUtils::getInstance();
    utils->alert("Title", "Body");
    utils->rateAlert("Rate us", nullptr);
    utils->shareFacebook();
    utils->deleteAllLocalData();
    // This call and setMyDeviceId send nothing, which is why six calls give four messages.
    utils->exitAlert();
    utils->setMyDeviceId("ignored");
    const auto sent = messages();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].name, "alert");
    EXPECT_EQ(sent[0].params, texts({{"title", "Title"}, {"message", "Body"}}));
    EXPECT_EQ(sent[1].name, "rateAlert");
    // The null message passed above arrives as an empty string; the key is not left out.
    EXPECT_EQ(sent[1].params, texts({{"title", "Rate us"}, {"message", ""}}));
    EXPECT_EQ(sent[2].name, "shareFacebook");
    EXPECT_EQ(sent[2].params,
              texts({{"url", "https://apps.apple.com/app/idcom.trov.zumibram.master"}, {"text", ""}}));
    // Comparing the raw text shows that the params key is absent, which a comparison of parsed
    // values alone would not.
    EXPECT_EQ(sent[3].raw, "{\"calling_method_name\":\"deleteAllLocalData\"}");
}

TEST_F(PlatformUtils, RateGameOpensTheStorePage) {
    KvUtils::getInstance()->rateGame();
    // The store page opens through the engine's URL opener, so the bridge must stay silent.
    EXPECT_THAT(engine::UrlOpener::opened(), ::testing::ElementsAre("market://details?id=com.trov.zumibram.master"));
    EXPECT_TRUE(host->bridgeMessages().empty());
}

TEST_F(PlatformUtils, QueriesGoThroughTheDirectCalls) {
    KvUtils* utils = KvUtils::getInstance();
    // With no answer registered on the fake host, the direct calls fall back to false and an empty
    // string.
    EXPECT_FALSE(utils->isNetworkAvailable());
    EXPECT_EQ(utils->getDeviceId(), "");
    // An answer is registered for a class path, a method name and a JNI signature together; "()Z"
    // means no arguments and a boolean result.
    host->answer("com/kovira/lib/KvUtils", "isNetworkAvailable", "()Z", Value(true));
    host->answer("com/kovira/lib/KvUtils", "getDeviceId", "()Ljava/lang/String;", Value("dev"));
    EXPECT_TRUE(utils->isNetworkAvailable());
    EXPECT_EQ(utils->getDeviceId(), "dev");
}

TEST_F(PlatformUtils, ScreenShareSendsTheLatestTextOnlyAfterACapture) {
    KvUtils* utils = KvUtils::getInstance();
    utils->shareThisScreen("no backend", "shot.png");  // the capture fails: nothing is sent
    EXPECT_TRUE(host->bridgeMessages().empty());
    // The text is stored even though the capture failed, so it is set independently of the
    // capture's outcome.
    EXPECT_EQ(utils->getShareText(), "no backend");

    std::vector<std::string> captured;
    // Returning true reports a successful capture, and the share message is expected as soon as
    // shareThisScreen returns, without an engine step. The recorded path is later compared with
    // the sent image, so the test does not need to know which folder is used.
    engine::ScreenCapture::setBackend([&](const std::string& path) {
        captured.push_back(path);
        return true;
    });
    utils->shareThisScreen("Look at my score", "shot.png");
    ASSERT_EQ(captured.size(), 1u);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].name, "shareIntend");
    EXPECT_EQ(messages()[0].params, texts({{"image", captured[0].c_str()}, {"text", "Look at my score"}}));

    // A completion arriving after a newer request carries the newer text.
    engine::ScreenCapture::setBackend(nullptr);
    // With the backend gone this request only replaces the stored text. The completion for an
    // earlier capture is then played by hand: it keeps its own image path but takes the newer
    // text. The failed completion after it adds nothing, so the total goes from one message to
    // two.
    utils->shareThisScreen("newer", "other.png");
    utils->shareThisScreenFinished(true, "/tmp/earlier.png");
    utils->shareThisScreenFinished(false, "/tmp/failed.png");
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[1].params, texts({{"image", "/tmp/earlier.png"}, {"text", "newer"}}));
}

TEST_F(PlatformUtils, SharedImagesUseTheSharedFolder) {
    KvUtils* utils = KvUtils::getInstance();
    engine::FileUtils::getInstance()->addMemoryFile("/sdcard/kept.png", std::string("png"));
    utils->shareImage("mine", "kept.png");
    utils->shareImage("missing", "no/such/file.png");  // still sent
    // The texts before and after the image name are joined without a separator, giving "ab".
    utils->shareTwitter("a", "kept.png", "b");
    const auto sent = messages();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].params, texts({{"image", "/sdcard/kept.png"}, {"text", "mine"}}));
    // The shared folder is put in front of the name whether or not the file exists.
    EXPECT_EQ(sent[1].params, texts({{"image", "/sdcard/no/such/file.png"}, {"text", "missing"}}));
    EXPECT_EQ(sent[2].name, "shareTwitter");
    EXPECT_EQ(sent[2].params, texts({{"image", "/sdcard/kept.png"}, {"text", "ab"}}));
}

TEST_F(PlatformUtils, InvitationRegistersItsCallbackThenSends) {
    KvUtils* utils = KvUtils::getInstance();
    std::vector<std::string> ran;
    utils->inviteFacebook([&](engine::Node* node, const Value& v) {
        EXPECT_EQ(node, nullptr);
        ran.push_back("first " + v.asValueMap().at("to").asString());
    });
    // Registering again for the same message replaces the earlier callback: the list keeps one
    // entry and "first" never appears in the results.
    utils->inviteFacebook([&](engine::Node*, const Value& v) { ran.push_back("second " + v.asValueMap().at("to").asString()); });
    ASSERT_EQ(NDKHelper::selectorList.size(), 1u);
    EXPECT_EQ(NDKHelper::selectorList[0].getGroup(), "KvFacebook");
    // The deliver helper also runs one engine step, so the callback has finished by the time it
    // returns.
    deliver("facebookSendRequestSuccess", "{\"to\":\"friend\"}");
    deliver("facebookSendRequestSuccess", "{\"to\":\"again\"}");  // stays registered
    EXPECT_EQ(ran, (std::vector<std::string>{"second friend", "second again"}));
    const auto sent = messages();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].name, "facebookSendRequest");
    EXPECT_EQ(sent[0].params, texts({{"title", "You're Invited"},
                                     {"message", "CLICK HERE to play  with me!"},
                                     {"data", "invite"},
                                     {"to", ""}}));
    // The name is read when the invitation is sent, so a change made after the earlier invitations
    // shows up in the next one. The config guard puts the old name back.
    Config::APP_NAME = "Zumi";
    // A null callback is accepted and the request still goes out as the last message.
    utils->inviteFacebook(nullptr);
    EXPECT_EQ(messages().back().params.asValueMap().at("message"), Value("CLICK HERE to play Zumi with me!"));
}
