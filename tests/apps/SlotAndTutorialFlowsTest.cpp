// Golden flows of the slot machine and the move tutorial through the play tool from the
// launch: three spins of a day (free, then 10 coins, then 20) each paying by the table,
// and level 1's guided chain refusing touches off its path and resolving on it.
#include "PlayRun.h"

#include "screens/slot/SlotRules.h"

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using apps_test::PlayFolder;
using apps_test::playStates;

// From the launch through the menu onto the level map (a player with a star).
const char* const kToTheMap = "seconds 1.1\nseconds 0.6\ntap _btn_play\nseconds 1.5\n";

} // namespace

// The save gives a player who reaches the map, and each seed is played in a folder of its own. The
// script prints one state once the machine is open and two for each spin, so 1 + 3 x 2 = 7 states
// are expected.
TEST(SlotAndTutorialFlows, ThreeSpinsOfADayFreeThenTenThenTwentyPayByTheTable) {
    for (const char* seed : {"3", "11"}) {
        SCOPED_TRACE(seed);
        PlayFolder folder;
        // 30 coins are exactly the day's prices, 0 + 10 + 20, so the third spin can be paid for
        // even when none of them wins.
        folder.save({{"number_start1", "3"}, {"level_passed", "2"}, {"coincoincoin", "30"}});
        // The first state catches the machine just after the tap, with the price taken and the
        // spin running; the second, 7 seconds later, shows it stopped and paid out.
        const std::string spin = "tap btnSpin\nstate\nseconds 7\nstate\n";
        const apps_test::ToolRun run = folder.play(std::string(kToTheMap) + "tap btnSlot\nseconds 0.5\nstate\n" + spin +
                                                       spin + spin,
                                                   std::string("--seed ") + seed);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<rapidjson::Document> docs = playStates(run.out);
        ASSERT_EQ(docs.size(), 7u) << run.out;
        ASSERT_TRUE(docs[0].HasMember("slotMachine")) << "the map HUD's slot button opens it";
        EXPECT_EQ(docs[0]["coins"].GetInt(), 30);
        EXPECT_EQ(docs[0]["spinsToday"].GetInt(), 0);

        int coins = 30;
        // Indexed by the spins already made that day. If nothing were won, the running count would
        // go 30, 30, 20, 0.
        const int prices[] = {0, 10, 20};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            // docs[0] is the state before the first spin, so the pairs start at 1: the last spin,
            // i = 2, reads docs[5] and docs[6].
            const rapidjson::Document& spinning = docs[1 + 2 * i];
            const rapidjson::Document& paid = docs[2 + 2 * i];
            coins -= prices[i];
            EXPECT_EQ(spinning["coins"].GetInt(), coins);
            EXPECT_TRUE(spinning["slotMachine"]["spinning"].GetBool());
            EXPECT_EQ(spinning["spinsToday"].GetInt(), i + 1);
            const int winIndex = paid["slotMachine"]["winIndex"].GetInt();
            EXPECT_GE(winIndex, -1);
            EXPECT_LE(winIndex, 10);
            // The prize comes from the rules' own table by the reported index, so the expectation
            // holds whatever the seed makes the spin win.
            coins += slot_rules::payout(winIndex);
            EXPECT_EQ(paid["coins"].GetInt(), coins);
            EXPECT_FALSE(paid["slotMachine"]["spinning"].GetBool());
            EXPECT_STREQ(paid["saved"]["coincoincoin"].GetString(), "30") << "no save point in the slot machine";
        }
    }
}

// Nothing is saved in the folder, which makes this a first run. The six states are the opening
// step, three drags that must not count, the full path, and the settled board after it.
TEST(SlotAndTutorialFlows, LevelOnesMoveTutorialRefusesOffPathTouchesAndResolvesOnThePath) {
    PlayFolder folder;
    // A first run goes straight into level 1, whose first step asks for row 3, columns 1 to 4.
    const apps_test::ToolRun run = folder.play("seconds 1.1\nidle\nseconds 0.5\nstate\n"
                                               "drag 0,0 1,0 2,0\nstate\n"
                                               "drag 2,3 3,3 4,3\nstate\n"
                                               "drag 1,3 2,3 3,3\nstate\n"
                                               "drag 1,3 2,3 3,3 4,3\nstate\n"
                                               "idle\nseconds 0.6\nidle\nstate\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<rapidjson::Document> docs = playStates(run.out);
    ASSERT_EQ(docs.size(), 6u) << run.out;
    const rapidjson::Document& first = docs[0];
    ASSERT_EQ(first["level"].GetInt(), 1);
    ASSERT_TRUE(first.HasMember("tutorial")) << run.out;
    EXPECT_TRUE(first["tutorial"]["visible"].GetBool());
    EXPECT_STREQ(first["tutorial"]["step"].GetString(), "tut_connect");
    // An assertion, because the loop below indexes four cells and must not run on a shorter list.
    // A cell is written column first, as in the drags: (1,3) to (4,3).
    ASSERT_EQ(first["tutorial"]["cells"].Size(), 4u);
    for (unsigned i = 0; i < 4; ++i) {
        EXPECT_EQ(first["tutorial"]["cells"][i][0].GetInt(), int(i) + 1);
        EXPECT_EQ(first["tutorial"]["cells"][i][1].GetInt(), 3);
    }
    // The move count is taken from the first state, so the test does not depend on the limit the
    // level is given.
    const int moves = first["limit"]["value"].GetInt();
    // In order: a drag wholly off the path in row 0, one that starts at the path's second cell,
    // and one that starts correctly but stops a cell short at 3,3.
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(docs[i]["limit"]["value"].GetInt(), moves) << "refused or dropped: no move used";
        EXPECT_EQ(docs[i]["score"].GetInt(), 0);
        EXPECT_EQ(docs[i]["tutorial"]["cells"].Size(), 4u) << "the step stays";
    }
    // All four cells in one drag cost one move. The step's cells are already gone in this state,
    // taken right after the drag, before the board has been left to settle.
    EXPECT_EQ(docs[4]["limit"]["value"].GetInt(), moves - 1) << "the path's chain is played";
    EXPECT_EQ(docs[4]["tutorial"]["cells"].Size(), 0u);
    EXPECT_TRUE(docs[5]["tutorial"]["visible"].GetBool());
    EXPECT_STREQ(docs[5]["tutorial"]["step"].GetString(), "tut_special") << "the next step on the settled board";
    EXPECT_GT(docs[5]["score"].GetInt(), 0);
}
