// The in-level popups through the play tool, as a player's taps reach them in the program:
// the HUD's pause button, replay into the goal popup and on to play, and back to the level
// map. The program's host leaves the remote configuration at its defaults, so lives are
// unlimited and leaving asks no confirmation (the confirmation's flows run on the game
// scene in tests/screens with lives limited).
#include "ToolRun.h"

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs the play tool on `level` with the script; answers every state line it printed.
std::vector<rapidjson::Document> playStates(int level, const std::string& script, apps_test::ToolRun& run) {
    const std::string path = ::testing::TempDir() + "popup_flow_" + std::to_string(getpid()) + ".txt";
    std::ofstream(path) << script;
    run = apps_test::runTool(PLAY_TOOL, "--level " + std::to_string(level) + " --seed 1 --script '" + path + "'");
    std::remove(path.c_str());
    std::vector<rapidjson::Document> states;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) continue;
        states.emplace_back();
        states.back().Parse(line.c_str());
    }
    return states;
}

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

} // namespace
