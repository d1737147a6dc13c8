// Golden flows of the level map's side screens through the play tool from the launch:
// lives bought at zero lives from the map, and a settings switch kept after the program
// starts again on the same writable folder.
#include "PlayRun.h"

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using apps_test::PlayFolder;
using apps_test::playStates;

bool hasPopup(const rapidjson::Document& state, const char* name) {
    for (const auto& popup : state["popups"].GetArray())
        if (popup.IsString() ? std::string(popup.GetString()) == name
                             : popup.IsObject() && popup.HasMember("name") && std::string(popup["name"].GetString()) == name)
            return true;
    return false;
}

// From the launch through the menu onto the level map (a player with a star).
const char* const kToTheMap = "seconds 1.1\nseconds 0.6\ntap _btn_play\nseconds 1.5\n";

} // namespace

TEST(MapSideScreensFlow, LivesBoughtAtZeroLivesFromTheMap) {
    PlayFolder folder;
    // The play tool's clock: 15 January 12:00 UTC, 36331200 s into the lives clock; the next
    // life is half an hour away, so none is earned during the run.
    folder.save({{"number_start1", "3"}, {"level_passed", "2"}, {"coincoincoin", "1000"},
                 {"kidsHsSDLad9al9k", "0"}, {"hods8k344cqDLaa9", "5"}, {"k3Piu3vQ56p8qoIz", "36333000"}});
    const std::string popup = "LayerBuyLive/layer_selectlevel_buylive/mainNode/";
    const apps_test::ToolRun run =
        folder.play(std::string(kToTheMap) + "state\ntap button\nseconds 0.5\nstate\ntap " + popup +
                        "node_2/btnBuy\nstate\ntap " + popup + "_btn_close\nseconds 0.6\ntap button\nseconds 0.5\nstate\n",
                    "--remote default_life=5");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<rapidjson::Document> docs = playStates(run.out);
    ASSERT_EQ(docs.size(), 4u) << run.out;
    EXPECT_STREQ(docs[0]["scene"].GetString(), "LayerSelectLevel");
    EXPECT_EQ(docs[0]["lives"].GetInt(), 0);

    EXPECT_TRUE(hasPopup(docs[1], "LayerBuyLive")) << "a level tapped with no life left";
    EXPECT_FALSE(hasPopup(docs[1], "LayerMissionInfo"));

    const rapidjson::Document& bought = docs[2];
    EXPECT_EQ(bought["lives"].GetInt(), 5);
    EXPECT_EQ(bought["coins"].GetInt(), 850);
    EXPECT_STREQ(bought["saved"]["kidsHsSDLad9al9k"].GetString(), "5") << "buying lives is a save point";
    EXPECT_STREQ(bought["saved"]["coincoincoin"].GetString(), "850");
    EXPECT_TRUE(hasPopup(bought, "LayerBuyLive")) << "the popup stays open after a purchase";

    EXPECT_FALSE(hasPopup(docs[3], "LayerBuyLive"));
    EXPECT_TRUE(hasPopup(docs[3], "LayerMissionInfo")) << "with lives the level opens its goal popup";
}

TEST(MapSideScreensFlow, ASettingsSwitchIsKeptAfterTheProgramStartsAgain) {
    PlayFolder folder;
    folder.save({{"number_start1", "3"}, {"level_passed", "2"}});
    const std::string openSettings = std::string(kToTheMap) + "tap _btn_setting\nseconds 0.5\n";
    const apps_test::ToolRun first = folder.play(openSettings + "state\ntap btnMusic\nstate\n");
    ASSERT_EQ(first.status, 0) << first.err;
    const std::vector<rapidjson::Document> before = playStates(first.out);
    ASSERT_EQ(before.size(), 2u) << first.out;
    EXPECT_TRUE(hasPopup(before[0], "LayerSetting"));
    EXPECT_TRUE(before[0]["music"].GetBool());
    EXPECT_FALSE(before[1]["music"].GetBool());
    EXPECT_TRUE(before[1]["sound"].GetBool());

    const apps_test::ToolRun second = folder.play("state\n" + openSettings + "tap btnMusic\nstate\n");
    ASSERT_EQ(second.status, 0) << second.err;
    const std::vector<rapidjson::Document> after = playStates(second.out);
    ASSERT_EQ(after.size(), 2u) << second.out;
    EXPECT_FALSE(after[0]["music"].GetBool()) << "read from the settings store at start";
    EXPECT_TRUE(after[1]["music"].GetBool()) << "switched back on";
}
