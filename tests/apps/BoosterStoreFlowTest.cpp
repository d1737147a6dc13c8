// Golden flow of the pre-level boosters through the play tool from the launch: a booster
// with no stock tapped in the goal popup opens the booster store; its third pack is bought
// (saved at once); the goal popup comes back, the booster is marked, and play spends it in
// the level (three more moves), the stock left saved as the map is left.
#include "PlayRun.h"

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using apps_test::PlayFolder;
using apps_test::playStates;

std::vector<std::string> popups(const rapidjson::Document& state) {
    std::vector<std::string> names;
    for (const auto& popup : state["popups"].GetArray())
        if (popup.IsString()) names.push_back(popup.GetString());
    return names;
}

std::string saved(const rapidjson::Document& state, const char* key) {
    return state["saved"].HasMember(key) ? state["saved"][key].GetString() : "<none>";
}

constexpr const char* kStock = "iteitemitemitemmplusthreemoves";

TEST(BoosterStoreFlow, ABoosterBoughtInTheStoreIsChosenInTheGoalPopupAndSpentInTheLevel) {
    PlayFolder folder;
    // A star on level 1, two levels passed, 500 coins and no "+3 moves".
    folder.save({{"number_start1", "3"}, {"level_passed", "2"}, {"coincoincoin", "500"}});
    const apps_test::ToolRun run = folder.play(
        "seconds 1.1\nseconds 0.6\ntap _btn_play\nseconds 1.5\n"
        "tap button\nseconds 0.5\nstate\n"                    // level 1's goal popup
        "tap plusthreemoves\nseconds 1.2\nstate\n"            // none in stock: the store
        "tap LayerStoreItem/layer_storeitem/mainNode/_btn_buy_3\nseconds 1.2\nstate\n"
        "tap plusthreemoves\ntap _btn_play\nseconds 1.5\nstate\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<rapidjson::Document> docs = playStates(run.out);
    ASSERT_EQ(docs.size(), 4u) << run.out;

    EXPECT_EQ(popups(docs[0]), std::vector<std::string>{"LayerMissionInfo"});
    EXPECT_EQ(popups(docs[1]), (std::vector<std::string>{"LayerMissionInfo", "LayerStoreItem"}));
    EXPECT_EQ(docs[1]["coins"].GetInt(), 500);

    // Pack 3 (10 for 450 coins) is in the save file at once; the store has closed.
    EXPECT_EQ(popups(docs[2]), std::vector<std::string>{"LayerMissionInfo"});
    EXPECT_EQ(docs[2]["coins"].GetInt(), 50);
    EXPECT_EQ(saved(docs[2], "coincoincoin"), "50");
    EXPECT_EQ(saved(docs[2], kStock), "10");

    // Marked and spent: level 1's 15 moves and three more; the map saved the stock left.
    const rapidjson::Document& game = docs[3];
    EXPECT_STREQ(game["scene"].GetString(), "LayerGamePlay");
    EXPECT_EQ(game["level"].GetInt(), 1);
    EXPECT_STREQ(game["limit"]["mode"].GetString(), "moves");
    EXPECT_EQ(game["limit"]["value"].GetInt(), 18);
    EXPECT_EQ(saved(game, kStock), "9");
    EXPECT_EQ(game["coins"].GetInt(), 50);
}

} // namespace
