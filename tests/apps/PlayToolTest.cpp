// The play tool: its script reader on its own, and the program end to end: golden runs
// (a seed and a script give exactly the recorded final state), repeatability, the
// autoplayer, and clear failures for bad scripts, missing levels and cells off the map.
//
// Golden files live in tests/fixtures/play; after a deliberate change of the rules or the
// levels, run the suite with PLAY_GOLDEN_UPDATE=1 to write them again, and review the diff.
#include "PlayRun.h"

#include "app/play/PlayScript.h"

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

using play::Command;
using play::CommandKind;

// --- the script reader ------------------------------------------------------------------

TEST(PlayScript, LinesBecomeCommands) {
    // The input mixes in what the reader must tolerate: a comment, a blank line, a Windows line
    // ending after "touch-begin 0,0" and spaces around "idle". None of these may leak into a
    // command or shift the line numbers.
    std::istringstream in("# a chain, then wait\n"
                          "drag 1,3 2,3 3,3\n"
                          "\n"
                          "touch-begin 0,0\r\n"
                          "touch-move 1,1\n"
                          "touch-end 1,1\n"
                          "tap LayerPause/board/continueBtn\n"
                          "frames 30\n"
                          "seconds 1.5\n"
                          "  idle  \n"
                          "back\n"
                          "state\n");
    std::vector<Command> commands;
    std::string error;
    ASSERT_TRUE(play::parseScript(in, commands, error)) << error;
    // Twelve lines go in and ten commands come out, because the comment and the blank line produce
    // none.
    ASSERT_EQ(commands.size(), 10u);
    EXPECT_EQ(commands[0].kind, CommandKind::Drag);
    EXPECT_EQ(commands[0].line, 2);
    ASSERT_EQ(commands[0].cells.size(), 3u);
    EXPECT_EQ(commands[0].cells[2], (play::Cell{3, 3}));
    EXPECT_EQ(commands[1].kind, CommandKind::TouchBegin);
    EXPECT_EQ(commands[1].line, 4);
    EXPECT_EQ(commands[2].kind, CommandKind::TouchMove);
    EXPECT_EQ(commands[3].kind, CommandKind::TouchEnd);
    EXPECT_EQ(commands[4].kind, CommandKind::Tap);
    EXPECT_EQ(commands[4].path, "LayerPause/board/continueBtn");
    EXPECT_EQ(commands[5].frames, 30);
    EXPECT_DOUBLE_EQ(commands[6].seconds, 1.5);
    EXPECT_EQ(commands[7].kind, CommandKind::Idle);
    EXPECT_EQ(commands[8].kind, CommandKind::Back);
    EXPECT_EQ(commands[9].kind, CommandKind::State);
}

TEST(PlayScript, BadLinesAreRefusedWithTheirLineNumber) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Several cases are near misses that a plain number conversion could let through: "2.5" starts
    // with a whole number, "3,4,5" starts with a proper cell, "nan" is accepted by the C library's
    // strtod, and 99999999999 does not fit a 32-bit integer.
    const Case cases[] = {
        {"jump 1,2", "unknown command \"jump\""},
        {"drag 1,2", "two or more cells"},
        {"drag 1,2 3", "bad cell \"3\""},
        {"drag 1,2 a,b", "bad cell"},
        {"drag 1,2 3,4,5", "bad cell"},
        {"drag 1,2 99999999999,1", "bad cell"},
        {"touch-begin", "one cell"},
        {"touch-end 1,1 2,2", "one cell"},
        {"tap", "one widget path"},
        {"frames", "whole number"},
        {"frames -3", "whole number"},
        {"frames 2.5", "whole number"},
        {"seconds x", "number of seconds"},
        {"seconds nan", "number of seconds"},
        {"seconds -1", "number of seconds"},
        {"idle now", "takes no argument"},
        {"state 1", "takes no argument"},
    };
    for (const Case& c : cases) {
        std::istringstream in(std::string("frames 1\n") + c.text + "\nstate\n");
        std::vector<Command> commands;
        std::string error;
        EXPECT_FALSE(play::parseScript(in, commands, error)) << c.text;
        // Searching backwards from position 0 can match only at the very start, so this checks a
        // prefix: the message must open with the line number, not merely contain it.
        EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << c.text << ": " << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << ": " << error;
    }
}

// --- the program --------------------------------------------------------------------------

using apps_test::runPlay;
using apps_test::ToolRun;

// Returns the file's bytes unchanged; binary mode prevents any line-ending translation. A file
// that cannot be opened gives an empty string, which the golden test uses to tell a missing file
// from a differing one.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Parses the last non-empty line of the output, since each state is printed as one line of JSON.
// For "A\nB\n" the last character that is not a newline is B at index 2, the newline before it is
// at 1, so the text from index 2 is parsed. Empty output ends up as an empty text, which leaves a
// parse error set in the returned document.
rapidjson::Document lastState(const std::string& out) {
    rapidjson::Document doc;
    std::size_t end = out.find_last_not_of('\n');
    std::size_t start = out.rfind('\n', end);
    start = start == std::string::npos ? 0 : start + 1;
    doc.Parse(out.substr(start, end + 1 - start).c_str());
    return doc;
}

// Searches by coordinates rather than computing an index, so it does not depend on the order in
// which cells are listed. The result points into the given document and is valid only while that
// document lives; it is null when no cell matches.
const rapidjson::Value* cellOf(const rapidjson::Document& state, int column, int row) {
    for (const auto& cell : state["board"].GetArray())
        if (cell["column"].GetInt() == column && cell["row"].GetInt() == row) return &cell;
    return nullptr;
}

// The golden runs: level, seed, script; the final state is compared whole.
struct Golden {
    // Serves both as the fixture's file name and as the test's name suffix, so it must be unique
    // and, as GoogleTest requires, made only of letters, digits and underscores. Renaming an entry
    // means renaming its file.
    const char* name;
    int level;
    int seed;
    const char* script;
};

const Golden kGoldens[] = {
    // The move tutorial's row of fixed red gems, a touch that closes its message step, then
    // two chains drawn across the fill.
    {"level1_tutorial_row", 1, 3,
     "drag 1,3 2,3 3,3 4,3\nidle\nseconds 0.6\nidle\nstate\ntouch-begin 0,0\ntouch-end 0,0\nseconds 0.6\n"
     "drag 0,1 1,1 2,1\nidle\ndrag 3,5 4,5 5,5 5,4\nidle\nstate\n"},
    // A chain cut short (two cells take no move), a touch dragged back over itself, a
    // chain on the wood level beside its crates.
    {"level4_short_and_backtracked", 4, 11,
     "drag 0,0 1,0\nidle\ntouch-begin 0,1\ntouch-move 1,1\ntouch-move 2,1\ntouch-move 1,1\ntouch-end 1,1\n"
     "idle\nseconds 4\nstate\n"},
    // The time level: its seconds run down while nothing is played.
    {"level5_time_runs", 5, 7, "frames 90\nstate\nseconds 2\nstate\n"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Golden. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const Golden& golden, std::ostream* out) { *out << golden.name; }

class PlayGolden : public ::testing::TestWithParam<Golden> {};

TEST_P(PlayGolden, EndsInItsRecordedState) {
    const Golden& g = GetParam();
    // The "-" makes the tool read its script from standard input, which is where the second
    // argument goes.
    ToolRun run = runPlay("--level " + std::to_string(g.level) + " --seed " + std::to_string(g.seed) + " --script -",
                          g.script);
    // Comes before the update branch so that a run that failed is never recorded as a golden file.
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string path = std::string(GAME_FIXTURES_DIR) + "/play/" + g.name + ".jsonl";
    // Only the variable's presence is tested, so even an empty value or 0 turns updating on. In
    // that mode the test writes and returns without comparing anything.
    if (std::getenv("PLAY_GOLDEN_UPDATE")) {
        std::ofstream(path, std::ios::binary) << run.out;
        return;
    }
    const std::string expected = readFile(path);
    ASSERT_FALSE(expected.empty()) << "no golden file " << path << " (PLAY_GOLDEN_UPDATE=1 writes it)";
    // Compares the complete output byte for byte, so each "state" line in the script counts, not
    // just the last. Using EXPECT_TRUE on the comparison keeps a failure from printing both long
    // texts.
    EXPECT_TRUE(run.out == expected) << "the run differs from " << path;
}

// The lambda names each case after its golden entry instead of its index, so a single one can be
// picked with a filter, such as PlayTool/PlayGolden.EndsInItsRecordedState/level5_time_runs.
INSTANTIATE_TEST_SUITE_P(PlayTool, PlayGolden, ::testing::ValuesIn(kGoldens),
                         [](const ::testing::TestParamInfo<Golden>& info) { return std::string(info.param.name); });

TEST(PlayTool, AChainTakesAMoveScoresAndRefillsTheBoard) {
    ToolRun run = runPlay("--level 1 --seed 3 --script -", "state\ndrag 1,3 2,3 3,3 4,3\nidle\nstate\n");
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    // The script asks for two states: the first output line is the board before the chain, and
    // lastState picks the one after it.
    std::string first;
    std::getline(lines, first);
    rapidjson::Document before;
    before.Parse(first.c_str());
    rapidjson::Document after = lastState(run.out);
    ASSERT_FALSE(before.HasParseError());
    ASSERT_FALSE(after.HasParseError());
    EXPECT_EQ(before["level"].GetInt(), 1);
    EXPECT_STREQ(before["limit"]["mode"].GetString(), "moves");
    EXPECT_EQ(after["limit"]["value"].GetInt(), before["limit"]["value"].GetInt() - 1);
    EXPECT_GT(after["score"].GetInt(), 0);
    // This level's first mission counts the score, so after one chain its counter must agree with
    // the score itself.
    EXPECT_EQ(after["missions"][0]["counter"].GetInt(), after["score"].GetInt());
    EXPECT_FALSE(after["missionComplete"].GetBool());
    EXPECT_EQ(after["popups"].Size(), 0u);
    EXPECT_GT(after["frame"].GetInt(), before["frame"].GetInt());
    // Every playable cell holds a gem again, none still erasing.
    int gems = 0;
    for (const auto& cell : after["board"].GetArray()) {
        EXPECT_EQ(cell["erasePending"].Size(), 0u);
        for (const auto& object : cell["objects"].GetArray())
            if (std::string(object["type"].GetString()) == "gem") ++gems;
    }
    EXPECT_EQ(gems, 45);  // 7 x 7 less the four empty corners
    const rapidjson::Value* corner = cellOf(after, 0, 0);
    ASSERT_NE(corner, nullptr);
    EXPECT_STREQ((*corner)["objects"][0]["type"].GetString(), "null");
}

// Runs a and b are identical, so a difference between them would mean something besides the seed
// and script affects the play. Run c changes only the seed, which shows that the seed really
// reaches the game.
TEST(PlayTool, TheSeedDecidesTheRunAndRepeats) {
    const std::string script = "drag 1,3 2,3 3,3 4,3\nidle\nstate\n";
    ToolRun a = runPlay("--level 3 --seed 5 --script -", script);
    ToolRun b = runPlay("--level 3 --seed 5 --script -", script);
    ToolRun c = runPlay("--level 3 --seed 6 --script -", script);
    ASSERT_EQ(a.status, 0);
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out, c.out);
}

TEST(PlayTool, AutoplayPlaysTheFirstLevelToAWin) {
    // The 100 is a ceiling on moves, not a target: the run is expected to win before using them
    // up. No script is given, yet a final state is still printed on standard output, while the
    // summary goes to standard error.
    ToolRun run = runPlay("--level 1 --seed 2 --autoplay 100");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("level 1: won after"), std::string::npos) << run.err;
    rapidjson::Document state = lastState(run.out);
    ASSERT_FALSE(state.HasParseError());
    EXPECT_TRUE(state["missionComplete"].GetBool());
    EXPECT_GE(state["stars"]["earned"].GetInt(), 1);
    bool won = false;
    for (const auto& popup : state["popups"].GetArray()) won |= std::string(popup.GetString()) == "LayerEndGame";
    EXPECT_TRUE(won);
}

TEST(PlayTool, AutoplayStopsAfterTheMovesAsked) {
    ToolRun run = runPlay("--level 2 --seed 1 --autoplay 2");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("moves played after 2 moves"), std::string::npos) << run.err;
    // Level 2 starts with 18 moves, as the pause test below also shows, so two played moves leave
    // 16.
    EXPECT_EQ(lastState(run.out)["limit"]["value"].GetInt(), 16);
}

TEST(PlayTool, ATapOnTheHudsPauseButtonHaltsPlay) {
    // The pause button, found by name below the scene; a chain drawn under the pause
    // popup takes no move.
    // (Row 4 of this seed's first board holds three blue gems in columns 3 to 5.)
    ToolRun played = runPlay("--level 2 --seed 1 --script -", "frames 30\ndrag 3,4 4,4 5,4\nidle\nstate\n");
    // This first run is the control: without the pause the same chain is valid and takes the limit
    // from 18 to 17. Only then does an unchanged 18 in the second run prove that the pause stopped
    // it.
    ASSERT_EQ(played.status, 0) << played.err;
    EXPECT_EQ(lastState(played.out)["limit"]["value"].GetInt(), 17);

    ToolRun run = runPlay("--level 2 --seed 1 --script -",
                          "frames 30\ntap _btn_menu\ndrag 3,4 4,4 5,4\nidle\nstate\n");
    ASSERT_EQ(run.status, 0) << run.err;
    rapidjson::Document paused = lastState(run.out);
    ASSERT_EQ(paused["popups"].Size(), 1u);
    EXPECT_STREQ(paused["popups"][0].GetString(), "LayerPause");
    EXPECT_EQ(paused["limit"]["value"].GetInt(), 18);
    EXPECT_EQ(paused["score"].GetInt(), 0);
}

// The "phases" part of the state lists each object the between-move phases act on exactly
// as the board shows it, and the rules' attributes with every per-move flag.
TEST(PlayTool, ThePhaseDataMirrorsTheBoardsObjects) {
    struct Mirror {
        const char* list;
        const char* type;
        std::vector<std::pair<const char*, const char*>> fields;  // phase field, board attribute
    };
    // Pairs each phase list with its board type and the fields that must agree, for instance a
    // bottle's "fill" with the board's "numcollect". Spell board attributes exactly as the board
    // writes them, since one that is not found there is treated as holding the default.
    const Mirror mirrors[] = {
        {"bottles", "bottle", {{"state", "state"}, {"fill", "numcollect"}, {"movesToActive", "curentFrame"}}},
        {"colourBlocks", "blockchangecolor", {{"colours", "ids"}}},
        {"enemies", "enemy", {{"state", "state"}, {"group", "group"}}},
        {"converters", "convertgemtoblock", {{"state", "state"}, {"group", "group"}, {"index", "index"}}},
        {"jumpers", "jumper", {{"state", "state"}}},
    };
    // The board's texts and the phases' numbers compare as text.
    auto text = [](const rapidjson::Value& v) -> std::string {
        if (v.IsString()) return v.GetString();
        if (v.IsInt()) return std::to_string(v.GetInt());
        // An array becomes its strings, each followed by a comma, so red and blue give
        // "red,blue,". An empty array gives an empty text, the same as a missing attribute.
        std::string joined;
        if (v.IsArray())
            for (const auto& e : v.GetArray()) joined += std::string(e.GetString()) + ",";
        return joined;
    };
    // Counts the objects compared over both levels, so that the test cannot pass merely because
    // every list and board was empty.
    int listed = 0;
    for (int levelNumber : {19, 20}) {
        SCOPED_TRACE("level " + std::to_string(levelNumber));
        ToolRun run = runPlay("--level " + std::to_string(levelNumber) + " --seed 2 --autoplay 2");
        ASSERT_EQ(run.status, 0) << run.err;
        rapidjson::Document state = lastState(run.out);
        ASSERT_FALSE(state.HasParseError());
        ASSERT_TRUE(state.HasMember("phases"));
        const rapidjson::Value& phases = state["phases"];
        for (const char* flag : {"canBlockEatGem", "changeTypeGem", "canSwap", "canMatchBomb", "updatebottlepreactive",
                                 "updateEnemyNextTurn", "scrollMap", "convertgemtoBlock"})
            EXPECT_TRUE(phases["attributes"].HasMember(flag)) << flag;
        EXPECT_TRUE(phases["colourSprites"].IsArray());
        for (const Mirror& m : mirrors) {
            SCOPED_TRACE(m.list);
            int onBoard = 0;
            for (const auto& cell : state["board"].GetArray())
                for (const auto& object : cell["objects"].GetArray())
                    if (std::string(object["type"].GetString()) == m.type) ++onBoard;
            // Equal counts catch board objects that the list leaves out; the loop below catches
            // the opposite, entries with no such object in their cell or with different values.
            ASSERT_EQ(static_cast<int>(phases[m.list].Size()), onBoard);
            listed += onBoard;
            for (const auto& entry : phases[m.list].GetArray()) {
                const rapidjson::Value* cell = cellOf(state, entry["column"].GetInt(), entry["row"].GetInt());
                ASSERT_NE(cell, nullptr);
                const rapidjson::Value* object = nullptr;
                for (const auto& o : (*cell)["objects"].GetArray())
                    if (std::string(o["type"].GetString()) == m.type) object = &o;
                ASSERT_NE(object, nullptr);
                for (const auto& [field, attribute] : m.fields) {
                    // A bottle without "numcollect" gives an empty text here, which agrees with a
                    // fill of 0 but not with a fill of 2.
                    const std::string shown = object->HasMember(attribute) ? text((*object)[attribute]) : "";
                    const std::string phase = text(entry[field]);
                    // A missing attribute reads as the phases' default (0 or empty).
                    EXPECT_TRUE(shown == phase || (shown.empty() && phase == "0")) << field << ": " << shown << " vs " << phase;
                }
            }
        }
    }
    EXPECT_GT(listed, 0) << "the two levels hold some of these objects";
}

// Checks the exit status along with the message. In these cases 1 means unusable arguments or a
// script that cannot be read or parsed, 2 means the level or game data could not be loaded, and 3
// means a well-formed command failed during play.
TEST(PlayTool, FailuresAreReportedClearly) {
    struct Case {
        std::string args;
        std::string script;
        int status;
        const char* message;
    };
    // The cell -1,0 parses and fails only when played, hence status 3, while a one-cell drag is
    // refused by the script reader with status 1. On the 7 x 7 map columns run from 0 to 6, so 9,3
    // lies outside.
    const Case cases[] = {
        {"--level 1 --script -", "state\ndrag 1,1\n", 1, "stdin: line 2: drag takes two or more cells"},
        {"--level 404 --script -", "state\n", 2, "level 404 has no map (maps/map_404.tmx)"},
        {"--resources /no/such/dir --script -", "state\n", 2, "no game data in /no/such/dir"},
        {"--level 1 --script -", "frames 1\ndrag 1,3 2,3 9,3\n", 3, "line 2: cell 9,3 is outside the map (7 x 7)"},
        {"--level 1 --script -", "touch-begin -1,0\n", 3, "cell -1,0 is outside the map"},
        {"--level 1 --script -", "tap LayerPause/board/continueBtn\n", 3, "no widget at \"LayerPause/board/continueBtn\""},
        {"--level 1 --script /no/such/script", "", 1, "cannot read the script /no/such/script"},
        {"--level 1", "", 1, "give either --script or --autoplay"},
        {"--level 1 --script - --autoplay 3", "", 1, "give either --script or --autoplay"},
        {"--level x --autoplay 3", "", 1, "bad level \"x\""},
        {"--seed -2 --autoplay 3", "", 1, "bad seed"},
    };
    for (const Case& c : cases) {
        ToolRun run = runPlay(c.args, c.script);
        EXPECT_EQ(run.status, c.status) << c.args << ": " << run.err;
        // Looks for the message anywhere in the error output, so text around it may change without
        // breaking the case.
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args << ": " << run.err;
    }
}

} // namespace
