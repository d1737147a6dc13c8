// The play tool from the launch (--boot): the first run goes into level 1, a player with a
// star sees the menu and reaches the level map; the script's host and clock lines; the
// state's scene, coins, lives and the saved values as the file on disk holds them.
#include "PlayRun.h"

#include "app/play/PlayScript.h"

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using play::Command;
using play::CommandKind;

using apps_test::PlayFolder;
using apps_test::playStates;
using apps_test::runPlay;
using apps_test::ToolRun;

// Each row gives a line and what parsing it must yield. A row with ok false is checked only for
// the refusal and its error text, so its remaining columns are placeholders.
TEST(PlayBootScript, HostAndClockLines) {
    struct Case {
        const char* text;
        bool ok;
        CommandKind kind;
        const char* name;
        const char* params;
        double seconds;
    };
    const Case cases[] = {
        {"host showRewardAdComplete {\"isComplete\":true, \"rewardValue\":1}", true, CommandKind::Host,
         "showRewardAdComplete", "{\"isComplete\":true, \"rewardValue\":1}", 0},
        {"  host interstitialDidDismissScreenComplete", true, CommandKind::Host, "interstitialDidDismissScreenComplete", "",
         0},
        {"host", false, CommandKind::Host, "", "", 0},
        {"host showRewardAdComplete {broken", false, CommandKind::Host, "", "", 0},
        {"clock +3600", true, CommandKind::Clock, "", "", 3600},
        {"clock +0.5", true, CommandKind::Clock, "", "", 0.5},
        {"clock 60", false, CommandKind::Clock, "", "", 0},
        {"clock -60", false, CommandKind::Clock, "", "", 0},
        {"clock +", false, CommandKind::Clock, "", "", 0},
    };
    for (const Case& c : cases) {
        // The trace names the script line in a failure message, which matters because the ASSERT
        // below ends the whole test at the first mismatch.
        SCOPED_TRACE(c.text);
        // A new command, flag and error for each row keep a value parsed from an earlier line from
        // passing for this one's.
        Command command;
        bool empty = false;
        std::string error;
        ASSERT_EQ(play::parseLine(c.text, command, empty, error), c.ok) << error;
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(command.kind, c.kind);
        // A host line's message name arrives in path and its JSON, as written, in params. A clock
        // line leaves both empty and fills seconds, so "clock +3600" gives 3600.
        EXPECT_EQ(command.path, c.name);
        EXPECT_EQ(command.params, c.params);
        EXPECT_DOUBLE_EQ(command.seconds, c.seconds);
    }
}

TEST(PlayBoot, AFirstRunGoesFromTheSplashStraightIntoLevelOne) {
    // The waits add up: the second state is taken at 0.9 s, still inside the splash, and the third
    // at 1.1 s, just past it.
    const ToolRun run = runPlay("--boot --seed 4 --script -", "state\nseconds 0.9\nstate\nseconds 0.2\nstate\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<rapidjson::Document> docs = playStates(run.out);
    ASSERT_EQ(docs.size(), 3u) << run.out;
    EXPECT_STREQ(docs[0]["scene"].GetString(), "SplashLayer");
    EXPECT_STREQ(docs[1]["scene"].GetString(), "SplashLayer") << "one second of splash";
    const rapidjson::Document& game = docs[2];
    EXPECT_STREQ(game["scene"].GetString(), "LayerGamePlay");
    // The level is null in a scene without a game, and GetInt on a null is a rapidjson assertion,
    // so the type is checked before the value is read.
    ASSERT_TRUE(game["level"].IsInt());
    EXPECT_EQ(game["level"].GetInt(), 1);
    EXPECT_EQ(game["popups"].Size(), 0u) << "no goal popup";
    EXPECT_TRUE(game["coins"].IsInt());
    EXPECT_TRUE(game["lives"].IsInt());
    EXPECT_EQ(game["saved"].MemberCount(), 0u) << "nothing is saved on the way in";
}

TEST(PlayBoot, APlayerWithAStarGoesThroughTheMenuToTheLevelMap) {
    PlayFolder dir;
    // The save must be on disk before the tool starts. These two values are what set this run
    // apart from a first run, which skips the menu.
    dir.save({{"number_start1", "3"}, {"level_passed", "2"}});
    // The 1.1 s wait outlasts the splash, so the first state shows the menu. The other waits give
    // the menu time before the tap and the map time after it.
    const ToolRun run = runPlay("--boot --writable '" + dir.path + "' --script -",
                            "seconds 1.1\nstate\nseconds 0.6\ntap _btn_play\nseconds 1.5\nstate\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<rapidjson::Document> docs = playStates(run.out);
    ASSERT_EQ(docs.size(), 2u) << run.out;
    EXPECT_STREQ(docs[0]["scene"].GetString(), "LayerMenu");
    // Indexing a missing member is a rapidjson assertion, so a save that was not read stops the
    // test here with a clear message.
    ASSERT_TRUE(docs[0]["saved"].HasMember("number_start1"));
    EXPECT_STREQ(docs[0]["saved"]["number_start1"].GetString(), "3") << "decoded as the file holds it";
    EXPECT_STREQ(docs[0]["saved"]["level_passed"].GetString(), "2");
    EXPECT_STREQ(docs[1]["scene"].GetString(), "LayerSelectLevel");
    EXPECT_EQ(docs[1]["popups"].Size(), 0u) << "the map itself is no popup";
}

TEST(PlayBoot, HostMessagesAndTheClockReachTheGame) {
    // A message nobody waits for changes nothing; the clock moves on without a frame.
    const ToolRun run = runPlay("--boot --script -",
                            "seconds 1.1\nstate\nhost showRewardAdComplete {\"isComplete\":true,\"rewardValue\":1}\n"
                            "clock +7200\nstate\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<rapidjson::Document> docs = playStates(run.out);
    ASSERT_EQ(docs.size(), 2u);
    // Only the host line lies between the two states as far as frames go: if the first state is at
    // frame 70, the second is at 71, although the clock has jumped by 7200 s.
    EXPECT_EQ(docs[1]["frame"].GetInt(), docs[0]["frame"].GetInt() + 1) << "host runs one frame, clock none";
    EXPECT_STREQ(docs[1]["scene"].GetString(), "LayerGamePlay");
}

TEST(PlayBoot, BootRefusesALevelOrTheAutoplayer) {
    // The script is empty, so status 1 comes from the combination of options and not from a
    // failing script line.
    EXPECT_EQ(runPlay("--boot --level 2 --script -", "").status, 1);
    EXPECT_EQ(runPlay("--boot --autoplay 3", "").status, 1);
}

} // namespace
