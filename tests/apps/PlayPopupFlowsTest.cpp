// The in-level popups through the play tool, as a player's taps reach them in the program:
// the HUD's pause button, replay into the goal popup and on to play, and back to the level
// map; a first run whose level 1 has no moves (the shipped data with that one change) into
// out of moves, a purchase that continues, a close into the lost screen. The program's host leaves the remote configuration at its defaults, so lives are
// unlimited and leaving asks no confirmation (the confirmation's flows run on the game
// scene in tests/screens with lives limited).
#include "PlayRun.h"

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the play tool on `level` (0: none named) with the script and `extra` options; answers
// every state line it printed.
std::vector<rapidjson::Document> playStates(int level, const std::string& script, apps_test::ToolRun& run,
                                            const std::string& extra = "") {
    const std::string levelOption = level > 0 ? "--level " + std::to_string(level) + " " : std::string();
    const std::string path = ::testing::TempDir() + "popup_flow_" + std::to_string(getpid()) + ".txt";
    std::ofstream(path) << script;
    run = apps_test::runTool(PLAY_TOOL, levelOption + "--seed 1 " + extra + " --script '" + path + "'");
    std::remove(path.c_str());
    return apps_test::playStates(run.out);
}

// The shipped data with level 1 given no moves (links to everything else), and a writable
// directory whose save file may hold coins.
struct NoMovesGame {
    NoMovesGame() {
        char pattern[] = "/tmp/play-popups-XXXXXX";
        root = mkdtemp(pattern);
        const fs::path shipped = fs::path(GAME_SOURCE_DIR) / "Resources";
        fs::create_directories(root + "/res/maps");
        fs::create_directories(root + "/save");
        for (const auto& entry : fs::directory_iterator(shipped))
            if (entry.path().filename() != "maps") fs::create_symlink(entry.path(), root + "/res/" + entry.path().filename().string());
        for (const auto& entry : fs::directory_iterator(shipped / "maps"))
            if (entry.path().filename() != "map_1.tmx")
                fs::create_symlink(entry.path(), root + "/res/maps/" + entry.path().filename().string());
        std::ifstream in(shipped / "maps" / "map_1.tmx");
        std::stringstream text;
        text << in.rdbuf();
        std::string map = text.str();
        const std::string moves = "{&quot;moves&quot;:15}";
        const std::size_t at = map.find(moves);
        if (at != std::string::npos) map.replace(at, moves.size(), "{&quot;moves&quot;:0}");
        std::ofstream(root + "/res/maps/map_1.tmx") << map;
    }
    ~NoMovesGame() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    // From the launch: a first run goes straight into level 1, with the saved coins.
    std::string options() const { return "--boot --resources '" + root + "/res' --writable '" + root + "/save'"; }
    // A save file holding only the coins, stored as the game stores values (zlib, Base64).
    void saveCoins(int coins) const {
        std::ofstream(root + "/save/com_ro_vel.xml")
            << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ro_vel><coincoincoin>"
            << apps_test::storedValue(std::to_string(coins)) << "</coincoincoin></ro_vel>\n";
    }
    std::string root;
};

std::vector<std::string> popups(const rapidjson::Document& state) {
    std::vector<std::string> names;
    if (!state.HasMember("popups")) return names;
    for (const auto& name : state["popups"].GetArray()) names.push_back(name.GetString());
    return names;
}

TEST(PlayPopupFlows, PauseReplayOpensTheGoalPopupOverTheResetBoardAndPlayGoesOn) {
    apps_test::ToolRun run;
    const std::vector<rapidjson::Document> states =
        playStates(2, "frames 30\ntap _btn_menu\nseconds 0.5\nstate\ntap replayBtn\nseconds 1\nstate\n"
                      "tap _btn_play\nseconds 1\nstate\n",
                   run);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(states.size(), 3u) << run.out;
    EXPECT_EQ(popups(states[0]), std::vector<std::string>{"LayerPause"});
    EXPECT_EQ(popups(states[1]), std::vector<std::string>{"LayerMissionInfo"});
    EXPECT_EQ(popups(states[2]), std::vector<std::string>{});
    EXPECT_EQ(states[2]["limit"]["value"].GetInt(), 18) << "the level restarted with all its moves";
}

TEST(PlayPopupFlows, PauseThenMapLeavesTheLevelForTheLevelMap) {
    apps_test::ToolRun run;
    const std::vector<rapidjson::Document> states =
        playStates(2, "frames 30\ntap _btn_menu\nseconds 0.5\ntap menuBtn\nseconds 1\nstate\n", run);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(states.size(), 1u) << run.out;
    ASSERT_TRUE(states[0].HasMember("scene"));
    EXPECT_STREQ(states[0]["scene"].GetString(), "LayerSelectLevel");
}

TEST(PlayPopupFlows, ResumeClosesThePauseAndPlayGoesOn) {
    apps_test::ToolRun run;
    const std::vector<rapidjson::Document> states =
        playStates(2, "frames 30\ntap _btn_menu\nseconds 0.5\ntap continueBtn\nseconds 1\nstate\n", run);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(states.size(), 1u) << run.out;
    EXPECT_EQ(popups(states[0]), std::vector<std::string>{});
    EXPECT_STREQ(states[0]["scene"].GetString(), "LayerGamePlay");
}

TEST(PlayPopupFlows, OutOfMovesBuyContinuesWithTheMovesBoughtAndNothingSaved) {
    NoMovesGame game;
    game.saveCoins(100);
    apps_test::ToolRun run;
    const std::vector<rapidjson::Document> states =
        playStates(0, "seconds 3\nstate\ntap _btn_buy\nseconds 1\nstate\n", run, game.options());
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(states.size(), 2u) << run.out;
    EXPECT_EQ(popups(states[0]), std::vector<std::string>{"LayerGamePlayOutOfMove"});
    EXPECT_EQ(states[0]["coins"].GetInt(), 100);
    EXPECT_EQ(popups(states[1]), std::vector<std::string>{});
    EXPECT_EQ(states[1]["limit"]["value"].GetInt(), 5);
    EXPECT_EQ(states[1]["coins"].GetInt(), 10);
    EXPECT_STREQ(states[1]["saved"]["coincoincoin"].GetString(), "100") << "spent in memory until a save point";
}

TEST(PlayPopupFlows, OutOfMovesACompletedVideoGivesFiveMoves) {
    // The script answers for the host when the video has been watched.
    NoMovesGame game;
    apps_test::ToolRun run;
    const std::vector<rapidjson::Document> states = playStates(
        0, "seconds 3\ntap _btn_watch\nseconds 1\nhost showRewardAdComplete {\"isComplete\":true,\"rewardValue\":1}\n"
           "seconds 1\nstate\n",
        run, game.options());
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(states.size(), 1u) << run.out;
    EXPECT_EQ(popups(states[0]), std::vector<std::string>{});
    EXPECT_EQ(states[0]["limit"]["value"].GetInt(), 5);
    EXPECT_EQ(states[0]["coins"].GetInt(), 0) << "a video costs nothing";
}

TEST(PlayPopupFlows, OutOfMovesCloseLosesTheLevelSavesAndBackGoesToTheMap) {
    NoMovesGame game;
    apps_test::ToolRun run;
    const std::vector<rapidjson::Document> states = playStates(
        0, "seconds 3\nstate\ntap _btn_close\nseconds 1\nstate\ntap _btn_close\nseconds 1\nstate\n", run,
        game.options());
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(states.size(), 3u) << run.out;
    EXPECT_EQ(states[0]["saved"].MemberCount(), 0u) << "nothing saved before the loss";
    EXPECT_EQ(popups(states[1]), std::vector<std::string>{"LayerGameOver"});
    EXPECT_GT(states[1]["saved"].MemberCount(), 0u) << "the lost screen saves";
    EXPECT_STREQ(states[2]["scene"].GetString(), "LayerSelectLevel");
}

} // namespace
