// Log lines and analytics events forwarded to the host.
#include "PlatformTestSupport.h"

#include "platform/Config.h"
#include "platform/KvAnalytics.h"
#include "platform/Kvlog.h"

#include <gmock/gmock.h>

using engine::Value;
using engine::ValueMap;
using platform_test::PlatformTest;

namespace {

class PlatformLog : public PlatformTest {
protected:
    // Tests here change Config::SHOW_LOG. The guard's destructor runs after the test even when an
    // assertion ends it early, so the change cannot reach the next test.
    platform_test::ConfigGuard config;
};

// Builds the complete parameter map, so comparing with it also catches an extra or missing key.
Value logParams(const char* level, const std::string& text) {
    return Value(ValueMap{{"logType", Value(level)}, {"logMessage", Value(text)}});
}

} // namespace

TEST_F(PlatformLog, EachLevelSendsOneLine) {
    Kvlog::d("%d moves", 3);
    Kvlog::e("replay game");
    Kvlog::v("%s", "v");
    Kvlog::i("%s", "data/text_VN.json");
    Kvlog::w("%.1f", 0.5);
    const auto sent = messages();
    // The size is asserted, not just expected, because the lines below index into the list.
    ASSERT_EQ(sent.size(), 5u);
    for (const auto& m : sent) EXPECT_EQ(m.name, "myLog");
    EXPECT_EQ(sent[0].params, logParams("d", "3 moves"));
    EXPECT_EQ(sent[1].params, logParams("e", "replay game"));
    EXPECT_EQ(sent[2].params, logParams("v", "v"));
    EXPECT_EQ(sent[3].params, logParams("i", "data/text_VN.json"));
    EXPECT_EQ(sent[4].params, logParams("w", "0.5"));
}

TEST_F(PlatformLog, OutsideTextGoesThroughPercentS) {
    // Used as the format itself, %s and %n would make the formatter read and write through
    // arguments that were never passed. As an argument the text is copied unchanged.
    const std::string outside = "100%d %s %n";
    Kvlog::e("%s", outside.c_str());
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].params, logParams("e", outside));
}

TEST_F(PlatformLog, SwitchedOffSendsNothing) {
    Config::SHOW_LOG = false;
    Kvlog::d("x");
    Kvlog::e("x");
    Kvlog::v("x");
    Kvlog::i("x");
    Kvlog::w("x");
    EXPECT_TRUE(host->bridgeMessages().empty());
    Kvlog::setEnabled(false);  // still sent: it only tells the host
    // Finding this message at index 0 confirms again that the five calls above left nothing
    // behind.
    EXPECT_EQ(messages().at(0).params, Value(ValueMap{{"isEnabled", Value(false)}}));
}

TEST_F(PlatformLog, LongLinesAreCutOnACharacterBoundary) {
    struct Case {
        std::string text;
        size_t expectedLength;
    };
    // The limit is 16384 bytes, not characters. When the limit falls inside a character, the cut
    // moves back to that character's first byte. With 16383 letters and a two-byte character, the
    // second byte would be number 16385, so the whole character goes and 16383 bytes remain. With
    // 16381 letters and a three-byte one, the sum is exactly 16384 and it is kept.
    const std::string a(20000, 'a');
    const std::string euro = "\xE2\x82\xAC";  // three bytes
    const std::string emoji = "\xF0\x9F\x98\x80";
    const std::vector<Case> cases = {
        {a, 16384},
        {std::string(16384, 'a'), 16384},
        {std::string(16383, 'a') + "\xC3\xA9" + "zz", 16383},   // a two-byte character across the cut
        {std::string(16382, 'a') + "\xC3\xA9" + "zz", 16384},   // ends right at the cut
        {std::string(16382, 'a') + euro, 16382},
        {std::string(16381, 'a') + euro + "z", 16384},
        {std::string(16381, 'a') + emoji, 16381},
        {std::string(16383, 'a') + emoji, 16383},
        {std::string(16380, 'a') + emoji + "z", 16384},
    };
    for (const Case& c : cases) {
        // Old records are dropped so that each case can demand exactly one message.
        host->clearRecords();
        Kvlog::i("%s", c.text.c_str());
        const auto sent = messages();
        ASSERT_EQ(sent.size(), 1u) << c.text.size() << ": the cut text must stay valid UTF-8";
        // The expected text is a prefix of the input, so this also shows that no ellipsis or other
        // marker is added after a cut. If the JSON did not parse, there would be no "logMessage"
        // and the lookup would throw.
        EXPECT_EQ(sent[0].params.asValueMap().at("logMessage").asString(), c.text.substr(0, c.expectedLength))
            << c.text.size();
    }
}

TEST_F(PlatformLog, AnalyticsMessages) {
    // The float entry "ratio" does not appear in the expected vMap, while the int and the string
    // do. The separate valueToSum argument is still sent as 0.0.
    KvAnalytics::logEvent("mission_completed", ValueMap{{"mission_id", Value(12)}, {"ratio", Value(0.5f)},
                                                        {"tut_name", Value("booster")}},
                          0.0);
    KvAnalytics::logEvent("open", ValueMap(), 2.0);
    KvAnalytics::endTimedEvent("level");
    KvAnalytics::setAge(31);
    // Neither this call nor setLogEnabled below has a message in the expected list: eight calls
    // produce six messages.
    KvAnalytics::setGender('f');
    KvAnalytics::setUserID("player-1");
    KvAnalytics::onPageView();
    KvAnalytics::setLogEnabled(true);
    // The raw texts are compared here, not parsed ones, which also fixes the key order, the "0.0"
    // number form and the absence of a params key for onPageView.
    EXPECT_THAT(host->bridgeMessages(),
                ::testing::ElementsAre(
                    "{\"calling_method_name\":\"logEvent\",\"calling_method_params\":{\"eventName\":"
                    "\"mission_completed\",\"vMap\":{\"mission_id\":12,\"tut_name\":\"booster\"},\"valueToSum\":0.0}}",
                    "{\"calling_method_name\":\"logEvent\",\"calling_method_params\":{\"eventName\":\"open\","
                    "\"vMap\":{},\"valueToSum\":2.0}}",
                    "{\"calling_method_name\":\"endTimedEvent\",\"calling_method_params\":{\"eventName\":\"level\"}}",
                    "{\"calling_method_name\":\"setAge\",\"calling_method_params\":{\"age\":31}}",
                    "{\"calling_method_name\":\"setUserID\",\"calling_method_params\":{\"userID\":\"player-1\"}}",
                    "{\"calling_method_name\":\"onPageView\"}"));
}
