// Golden flow of the pre-level boosters through the play tool from the launch: a booster
// with no stock tapped in the goal popup opens the booster store; its third pack is bought
// (saved at once); the goal popup comes back, the booster is marked, and play spends it in
// the level (three more moves), the stock left saved as the map is left.
#include "ToolRun.h"

#include <rapidjson/document.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// A saved value as the game writes it: zlib-compressed, then Base64.
std::string stored(const std::string& value) {
    uLongf size = compressBound(uLong(value.size()));
    std::vector<unsigned char> packed(size);
    compress2(packed.data(), &size, reinterpret_cast<const Bytef*>(value.data()), uLong(value.size()), 9);
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (uLongf i = 0; i < size; i += 3) {
        const unsigned n = (unsigned(packed[i]) << 16) | (i + 1 < size ? unsigned(packed[i + 1]) << 8 : 0u) |
                           (i + 2 < size ? unsigned(packed[i + 2]) : 0u);
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += i + 1 < size ? alphabet[(n >> 6) & 63] : '=';
        out += i + 2 < size ? alphabet[n & 63] : '=';
    }
    return out;
}

struct Folder {
    Folder() {
        char pattern[] = "/tmp/booster-flow-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    void save(const std::vector<std::pair<std::string, std::string>>& values) const {
        std::ofstream file(path + "/com_ro_vel.xml");
        file << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ro_vel>";
        for (const auto& [key, value] : values) file << "<" << key << ">" << stored(value) << "</" << key << ">";
        file << "</ro_vel>\n";
    }
    apps_test::ToolRun play(const std::string& script) const {
        const std::string file = path + "/script.txt";
        std::ofstream(file) << script;
        return apps_test::runTool(PLAY_TOOL, "--boot --writable '" + path + "' --script '" + file + "'");
    }
    std::string path;
};

std::vector<rapidjson::Document> states(const std::string& out) {
    std::vector<rapidjson::Document> docs;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        docs.emplace_back();
        docs.back().Parse(line.c_str());
    }
    return docs;
}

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
    Folder folder;
    // A star on level 1, two levels passed, 500 coins and no "+3 moves".
    folder.save({{"number_start1", "3"}, {"level_passed", "2"}, {"coincoincoin", "500"}});
    const apps_test::ToolRun run = folder.play(
        "seconds 1.1\nseconds 0.6\ntap _btn_play\nseconds 1.5\n"
        "tap button\nseconds 0.5\nstate\n"                    // level 1's goal popup
        "tap plusthreemoves\nseconds 1.2\nstate\n"            // none in stock: the store
        "tap LayerStoreItem/layer_storeitem/mainNode/_btn_buy_3\nseconds 1.2\nstate\n"
        "tap plusthreemoves\ntap _btn_play\nseconds 1.5\nstate\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<rapidjson::Document> docs = states(run.out);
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
