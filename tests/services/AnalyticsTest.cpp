// Analytics events reach the host as "logEvent" bridge messages with their fixed
// names, parameters and valueToSum 0.
#include "ServicesFixture.h"

#include "services/AnalyticsManager.h"
#include "support/FakeHost.h"

#include <rapidjson/document.h>

#include <memory>

namespace {

using services_test::ServicesTest;

// Each test gets its own fake host, so events() sees only the messages sent during that test.
class Analytics : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        host_ = std::make_unique<harness::FakeHost>();
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the host goes before the base fixture is torn down.
        host_.reset();
        ServicesTest::TearDown();
    }
    // The parameters of every "logEvent" message sent so far.
    std::vector<std::string> events() const {
        std::vector<std::string> out;
        for (const std::string& text : host_->bridgeMessages()) {
            rapidjson::Document doc;
            doc.Parse(text.c_str());
            // Other bridge messages are skipped rather than failed. The order of the checks
            // matters, as HasMember may only be asked of an object.
            if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("calling_method_name")) continue;
            if (std::string(doc["calling_method_name"].GetString()) != "logEvent") continue;
            const rapidjson::Value& p = doc["calling_method_params"];
            std::string line = p["eventName"].GetString();
            // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
            // returns a value.
            EXPECT_TRUE(p["valueToSum"].IsNumber());
            EXPECT_EQ(p["valueToSum"].GetDouble(), 0.0);
            // Parameters are joined in the order they have in the message, so the expected strings
            // fix that order too: "show_tut", 6 and "tut_connect" give "show_tut mission_id=6
            // tut_name=tut_connect".
            for (auto it = p["vMap"].MemberBegin(); it != p["vMap"].MemberEnd(); ++it) {
                line += std::string(" ") + it->name.GetString() + "=";
                // Whatever isn't an int is read as a string. The number 6 and the string "6" would
                // give the same text, so the type isn't told apart.
                line += it->value.IsInt() ? std::to_string(it->value.GetInt()) : std::string(it->value.GetString());
            }
            out.push_back(line);
        }
        return out;
    }
    std::unique_ptr<harness::FakeHost> host_;
};

TEST_F(Analytics, EventNamesAndParameters) {
    AnalyticsManager* a = AnalyticsManager::shared();
    a->logEvent("LAYER_GAMEOVER_LEVEL_3");
    a->missionfailed(3);
    a->missionComplete(4);
    a->missionInfo(5);
    // An empty tutorial name is still sent as a parameter, so its line ends in "tut_name=".
    a->showTut(6, "");
    a->showTut(6, "tut_connect");
    a->watchAdGetMove(7);
    a->watchAdGetCoin(8);
    a->watchAdGetItem(9);
    a->watchAdX2(10);
    // Comparing whole vectors also checks the number of events and their order: a doubled or
    // missing event fails.
    EXPECT_EQ(events(), (std::vector<std::string>{"LAYER_GAMEOVER_LEVEL_3",
                                                  "mission_failed mission_id=3",
                                                  "mission_completed mission_id=4",
                                                  "mission_info mission_id=5",
                                                  "show_tut mission_id=6 tut_name=",
                                                  "show_tut mission_id=6 tut_name=tut_connect",
                                                  "WATCH_AD_GET_MOVE mission_id=7",
                                                  "WATCH_AD_GET_COIN mission_id=8",
                                                  "WATCH_AD_GET_ITEM mission_id=9",
                                                  "WATCH_AD_X2 mission_id=10"}));
}

} // namespace
