// The social network requests, their answers and log lines.
#include "PlatformTestSupport.h"

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "platform/KvFacebook.h"
#include "platform/NDKHelper.h"

#include <gmock/gmock.h>

using engine::Value;
using engine::ValueMap;
using platform_test::PlatformTest;

namespace {

// Exercises KvFacebook from both ends: a request stores its callback in a selector member,
// registers it in NDKHelper::selectorList and sends a bridge message, and deliver then plays the
// host's answer. Callbacks made by mark and markMap append to ran, so the tests can compare which
// ones ran, in which order and with what data. Log lines travel over the same bridge as requests
// and are filtered out or checked apart. Much of the behaviour depends on whether a scene is
// running and on the shape of the answer.
class PlatformFacebook : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();  // builds fresh singletons
        // Fetched after the base set-up, because a pointer taken earlier would belong to an
        // instance that the set-up replaces.
        fb = KvFacebook::getInstance();
    }
    KvFacebook* fb = nullptr;
    std::vector<std::string> ran;

    // The request overloads without a node argument use the running scene as their target, so
    // tests of those must call this first.
    engine::Scene* runScene() {
        engine::Scene* scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        return scene;
    }
    // The callback holds this, so it must not run after the fixture is gone. The label is copied.
    KvFacebook::Callback mark(const std::string& label) {
        return [this, label] { ran.push_back(label); };
    }
    // Adds the map's description after the label, so ran shows the received data as well as the
    // order.
    KvFacebook::MapCallback markMap(const std::string& label) {
        return [this, label](const ValueMap& map) { ran.push_back(label + " " + Value(map).getDescription()); };
    }
    // Names of the sent messages without "myLog", which carries the log lines and would otherwise
    // mix with the requests.
    std::vector<std::string> requestNames() {
        std::vector<std::string> out;
        for (const std::string& n : messageNames()) {
            if (n != "myLog") out.push_back(n);
        }
        return out;
    }
};

} // namespace

TEST_F(PlatformFacebook, SceneTargetedRequestsDoNothingWithoutAScene) {
    fb->login(mark("ok"), mark("fail"));
    fb->loadProfile(mark("ok"), mark("fail"));
    fb->sendRequest(Value(ValueMap{{"to", Value("1")}}), markMap("send"));
    fb->getAppRequest(markMap("get"));
    fb->deleteRequest("r1", "d", markMap("delete"));
    // Checked through requestNames and not the raw bridge messages, because the two log lines
    // below do go out.
    EXPECT_TRUE(requestNames().empty());
    EXPECT_TRUE(NDKHelper::selectorList.empty());
    // A request that is not sent must not leave a callback behind, or a later answer could run it.
    EXPECT_FALSE(fb->m_LoginSuccessSelector);
    EXPECT_FALSE(fb->m_SendRequestSelector);
    EXPECT_FALSE(fb->m_GetAppRequestSelector);
    EXPECT_FALSE(fb->m_DeleteRequestSelector);
    // Only loadProfile names the missing node. sendRequest logs its first step before it stops,
    // and the other three calls leave no line.
    EXPECT_THAT(logTexts(), ::testing::ElementsAre("e:KvFacebook::loadProfile - _node is null",
                                                   "e:KvFacebook - sendRequest 1"));
}

TEST_F(PlatformFacebook, LoginReadsTheProfileAndFriends) {
    engine::Scene* scene = runScene();
    // A null success callback is logged but does not stop the login: the selector is registered
    // and the message is sent, as the checks below show.
    fb->login(nullptr, mark("fail"));
    ASSERT_EQ(NDKHelper::selectorList.size(), 1u);
    EXPECT_EQ(NDKHelper::selectorList[0].getTarget(), scene);
    EXPECT_EQ(NDKHelper::selectorList[0].getGroup(), "KvFacebook");
    fb->login(mark("login"), mark("fail"));  // the later call wins
    // The friend list mixes a repeated id, an entry that is not a map and a map without an id, to
    // show how each one is read.
    deliver("facebookLoginSuccess",
            "{\"userProfile\":{\"userId\":\"u1\",\"fullName\":\"Ann\"},"
            "\"friendList\":[{\"id\":\"1\",\"name\":\"A\"},{\"id\":\"1\",\"name\":\"B\"},7,{\"name\":\"noid\"}]}");
    EXPECT_EQ(ran, (std::vector<std::string>{"login"}));
    EXPECT_EQ(fb->userId, "u1");
    EXPECT_EQ(fb->fullName, "Ann");
    // Every entry adds one id, so the positions match the host's list: the repeated "1" stays
    // twice, while 7 and the entry without an id give empty strings.
    EXPECT_EQ(fb->friendIds, (std::vector<std::string>{"1", "1", "", ""}));
    // Names are keyed by id, so the second entry with id "1" replaces "A" with "B".
    EXPECT_EQ(fb->getFriendNameById("1"), "B");
    EXPECT_EQ(fb->getFriendNameById("unknown"), "");
    // Asking for an unknown id inserts an empty name under it, so the lookup changes friendNames.
    EXPECT_EQ(fb->friendNames.count("unknown"), 1u);
    EXPECT_FALSE(fb->m_LoginSuccessSelector);
    EXPECT_TRUE(NDKHelper::selectorList.empty());
    EXPECT_THAT(logTexts(), ::testing::ElementsAre("e:KvFacebook::login - successFunc is null",
                                                   "d: KvFacebook::loginSuccess - before cast userProfile",
                                                   "d: KvFacebook::loginSuccess - before cast friendList",
                                                   "d: KvFacebook::loginSuccess - before cast userId",
                                                   "d: KvFacebook::loginSuccess - before cast fullName"));
    // Both logins reach the host even though only the second callback is kept.
    EXPECT_EQ(requestNames(), (std::vector<std::string>{"facebookLogin", "facebookLogin"}));
}

TEST_F(PlatformFacebook, LoginAnswersOfOtherShapes) {
    runScene();
    fb->loadProfile(mark("one"), mark("fail"));
    deliver("facebookLoginSuccess", "[1]");  // not a map: the callback still runs
    fb->loadProfile(mark("two"), mark("fail"));
    // A null profile also counts as an answer: it is logged and the callback runs.
    deliver("facebookLoginSuccess", "{\"userProfile\":null}");
    deliver("facebookLoginSuccess", "{}");  // not registered any more
    EXPECT_EQ(ran, (std::vector<std::string>{"one", "two"}));
    // With a null target and null callbacks the request is still sent and its answer still read,
    // as userId below shows. Only log lines tell of the missing values.
    fb->loadProfile(nullptr, nullptr, nullptr);
    deliver("facebookLoginSuccess", "{\"userProfile\":{\"userId\":\"u\"},\"friendList\":\"none\"}");
    EXPECT_EQ(fb->userId, "u");
    // The new profile has no fullName, which gives an empty string, and a friendList that is a
    // string gives no friends.
    EXPECT_EQ(fb->fullName, "");
    EXPECT_TRUE(fb->friendIds.empty());
    const auto logs = logTexts();
    EXPECT_THAT(logs, ::testing::Contains("i: KvFacebook::loginSuccess - valueMap[userProfile].isNull()"));
    EXPECT_THAT(logs, ::testing::Contains("e:KvFacebook::loadProfile - layer is null"));
    EXPECT_THAT(logs, ::testing::Contains("d: KvFacebook::loginSuccess - m_LoginSuccessSelector = null"));
    EXPECT_EQ(requestNames(), (std::vector<std::string>{"facebookLoadProfile", "facebookLoadProfile", "facebookLoadProfile"}));
}

TEST_F(PlatformFacebook, ShareAndPlainRequests) {
    engine::Scene* scene = runScene();
    fb->share(scene, "https://img/1.png", mark("shared"));
    // The share answer's parameters do not matter: a plain string runs the callback here, and the
    // next answer comes with none at all.
    deliver("facebookShareSuccess", "\"anything\"");
    // With no callback given, the second answer only logs that the selector is null. The earlier
    // "shared" callback must not run again.
    fb->shareLink(scene, "https://c", "Title", "https://i", "Desc", nullptr);
    deliver("facebookShareSuccess");
    fb->invite();
    fb->logout();
    EXPECT_EQ(ran, (std::vector<std::string>{"shared"}));
    const auto sent = messages();
    std::vector<platform_test::Message> requests;
    for (const auto& m : sent) {
        if (m.name != "myLog") requests.push_back(m);
    }
    ASSERT_EQ(requests.size(), 4u);
    // The key is "imageUrl" here but "imageURL" in the link request below. Keys are
    // case-sensitive, so both spellings must stay as they are.
    EXPECT_EQ(requests[0].params, Value(ValueMap{{"imageUrl", Value("https://img/1.png")}}));
    EXPECT_EQ(requests[1].name, "facebookShareLink");
    EXPECT_EQ(requests[1].params, Value(ValueMap{{"contentUrl", Value("https://c")},
                                                 {"contentTitle", Value("Title")},
                                                 {"imageURL", Value("https://i")},
                                                 {"contentDescription", Value("Desc")}}));
    // Compared as raw text to show that a request without parameters leaves out
    // calling_method_params altogether.
    EXPECT_EQ(requests[2].raw, "{\"calling_method_name\":\"facebookInvite\"}");
    EXPECT_EQ(requests[3].raw, "{\"calling_method_name\":\"facebookLogout\"}");
    EXPECT_THAT(logTexts(), ::testing::ElementsAre("d:KvFacebook::shareSuccess - sucesss",
                                                   "d:KvFacebook::shareSuccess - m_ShareSuccessSelector = null"));
}

TEST_F(PlatformFacebook, RequestCallbacksAreStoredBeforeSending) {
    runScene();
    // A host that answers during the send.
    host->on(harness::FakeHost::kBridgeClass, harness::FakeHost::kBridgeMethod, harness::FakeHost::kBridgeSignature,
             [](const engine::ValueVector& args) {
                 const std::string text = args.at(0).asString();
                 for (const char* request : {"facebookSendRequest", "facebookGetAppRequest", "facebookDeleteRequest"}) {
                     // Searching for the name with its quotes keeps a longer name from matching:
                     // "facebookSendRequest" is not found inside "facebookSendRequestSuccess".
                     if (text.find(std::string("\"") + request + "\"") != std::string::npos) {
                         const std::string answer = std::string(request) + "Success";
                         // The answer arrives while the request is still being sent, before
                         // sendRequest has returned. A callback stored after the send would miss
                         // it and ran would stay empty.
                         platform_test::deliverToReceiver(platform_test::hostMessage(answer, "{\"id\":\"r\"}"));
                     }
                 }
                 return Value();
             });
    fb->sendRequest(Value(ValueMap{{"to", Value("2")}}), markMap("send"));
    fb->getAppRequest(markMap("get"));
    fb->deleteRequest("r", "d", markMap("delete"));
    EXPECT_EQ(ran, (std::vector<std::string>{"send " + Value(ValueMap{{"id", Value("r")}}).getDescription(),
                                             "get " + Value(ValueMap{{"id", Value("r")}}).getDescription(),
                                             "delete " + Value(ValueMap{{"id", Value("r")}}).getDescription()}));
    EXPECT_TRUE(NDKHelper::selectorList.empty());
}

TEST_F(PlatformFacebook, RequestAnswersOfOtherShapes) {
    engine::Scene* scene = runScene();
    fb->sendRequest(Value(ValueMap{{"to", Value("2")}}), scene, markMap("send"));
    deliver("facebookSendRequestSuccess", "1");      // kept, not run
    // The member keeps its callback although the registration is gone, as the empty selectorList
    // below shows, so a second answer would not reach it.
    EXPECT_TRUE(static_cast<bool>(fb->m_SendRequestSelector));
    fb->deleteRequest("r", "d", scene, markMap("delete"));
    deliver("facebookDeleteRequestSuccess", "[]");   // kept, not run
    EXPECT_TRUE(static_cast<bool>(fb->m_DeleteRequestSelector));
    fb->getAppRequest(scene, markMap("get"));
    deliver("facebookGetAppRequestSuccess", "\"x\"");  // emptied, not run
    EXPECT_FALSE(fb->m_GetAppRequestSelector);
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(NDKHelper::selectorList.empty());
    const auto sent = messages();
    for (const auto& m : sent) {
        if (m.name == "facebookSendRequest") {
            EXPECT_EQ(m.params, Value(ValueMap{{"to", Value("2")}}));
        }
        if (m.name == "facebookDeleteRequest") {
            EXPECT_EQ(m.params, Value(ValueMap{{"id", Value("r")}, {"data", Value("d")}}));
        }
    }
    // For an answer that is not a map, the getAppRequest lines go from step 5 straight to 11. The
    // second round below uses a map and passes through steps 6 to 10 as well.
    EXPECT_THAT(logTexts(), ::testing::ElementsAre("e:KvFacebook - sendRequest 1", "e:KvFacebook - sendRequest 2",
                                                   "e:KvFacebook - sendRequest 3", "e:KvFacebook - sendRequest 4",
                                                   "e:getAppRequest 1", "e:getAppRequest 2", "e:getAppRequest 3",
                                                   "e:getAppRequest 4", "e:getAppRequest 5", "e:getAppRequest 11"));

    // Without this the numbers of the first round would be mixed into the list collected below.
    host->clearRecords();
    fb->getAppRequest(scene, markMap("get"));
    deliver("facebookGetAppRequestSuccess", "{\"n\":1}");
    EXPECT_EQ(ran.size(), 1u);
    std::vector<std::string> numbers;
    // Keeps the text after the last space, so "e:getAppRequest 11" becomes "11".
    for (const std::string& line : logTexts()) numbers.push_back(line.substr(line.rfind(' ') + 1));
    EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}));
}

TEST_F(PlatformFacebook, LoggedInAsksTheHostFirst) {
    EXPECT_FALSE(fb->isLoggedIn());
    fb->loggedIn = true;
    // The host has no isLoggedIn method yet, so the loggedIn field decides.
    EXPECT_TRUE(fb->isLoggedIn());
    host->answer("com/kovira/lib/KvFacebook", "isLoggedIn", "()Z", Value(false));
    // loggedIn is still true, but the host's false wins as soon as the method exists.
    EXPECT_FALSE(fb->isLoggedIn());
    // KvUtils has an isLoggedIn method as well, so the method name alone would not prove that the
    // right class was asked.
    for (const auto& call : host->callsTo("isLoggedIn")) EXPECT_EQ(call.classPath, "com/kovira/lib/KvFacebook");
    fb->setFbIdAndName("a", "b");
    fb->addFbFriendList("c");
    EXPECT_TRUE(host->bridgeMessages().empty());
}
