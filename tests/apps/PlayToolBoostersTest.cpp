// The play tool's boosters: the script's `booster KEY [C,R]` line read and run end to end,
// the stock and bar of --boosters, and the autoplayer using boosters.
#include "ToolRun.h"

#include "app/play/PlayScript.h"

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

using apps_test::ToolRun;

ToolRun runScript(const std::string& args, const std::string& script) {
    char path[] = "/tmp/play_boosters_script_XXXXXX";
    // mkstemp creates the file and writes its final name over the X's in path. The descriptor is
    // closed at once because the stream below opens the file by name.
    const int fd = mkstemp(path);
    if (fd >= 0) close(fd);
    std::ofstream(path) << script;
    ToolRun run = apps_test::runTool(PLAY_TOOL, args + " --script '" + std::string(path) + "'");
    // The file can go only after runTool has returned, since the tool reads the script by its
    // path.
    std::remove(path);
    return run;
}

// The state documents printed, one a line.
std::vector<rapidjson::Document> states(const std::string& out) {
    std::vector<rapidjson::Document> docs;
    std::istringstream in(out);
    // An empty line also adds a document, so the size checks in the tests count every line on
    // standard output.
    for (std::string line; std::getline(in, line);) {
        docs.emplace_back();
        docs.back().Parse(line.c_str());
    }
    return docs;
}

TEST(PlayScriptBooster, ReadsAKeyAndAnOptionalCell) {
    play::Command command;
    bool empty = false;
    std::string error;
    ASSERT_TRUE(play::parseLine("booster watersplash", command, empty, error)) << error;
    EXPECT_EQ(command.kind, play::CommandKind::Booster);
    EXPECT_EQ(command.path, "watersplash");
    EXPECT_TRUE(command.cells.empty());
    ASSERT_TRUE(play::parseLine("booster crossblast 2,3", command, empty, error)) << error;
    EXPECT_EQ(command.path, "crossblast");
    // The column comes first: "2,3" is column 2, row 3.
    EXPECT_EQ(command.cells, (std::vector<play::Cell>{{2, 3}}));
    // In order: no key, two cells where at most one is allowed, and a cell with the wrong
    // separator.
    for (const char* bad : {"booster", "booster a 1,2 3,4", "booster a 1;2"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(play::parseLine(bad, command, empty, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(PlayToolBoosters, ADraggedBoosterActsWithoutTakingAMove) {
    const ToolRun run =
        runScript("--level 1 --seed 3 --boosters 2", "state\nbooster watersplash 3,4\nidle\nstate\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto docs = states(run.out);
    ASSERT_EQ(docs.size(), 2u);
    // A line that failed to parse leaves a null document, which must not be indexed below.
    ASSERT_TRUE(docs[0].IsObject() && docs[1].IsObject());
    EXPECT_EQ(docs[1]["limit"]["value"].GetInt(), docs[0]["limit"]["value"].GetInt());
    // The unchanged limit alone would also hold if the booster did nothing; the higher score shows
    // that it acted.
    EXPECT_GT(docs[1]["score"].GetInt(), docs[0]["score"].GetInt());
}

TEST(PlayToolBoosters, ABoosterNotOnTheBarFailsTheScript) {
    struct Case {
        const char* name;
        std::string args;
        std::string script;
    };
    // The last two rows stock the bar with --boosters 1, so what is refused there is the kind of
    // booster or the cell, not an empty stock.
    for (const Case& c : std::vector<Case>{
             {"no level passed: an empty bar", "--level 1 --seed 1", "booster watersplash 3,4\n"},
             {"a pre-level booster is not on the bar", "--level 1 --seed 1 --boosters 1", "booster superjellys\n"},
             {"a cell off the map", "--level 1 --seed 1 --boosters 1", "booster watersplash 30,4\n"}}) {
        SCOPED_TRACE(c.name);
        const ToolRun run = runScript(c.args, c.script);
        // Status 3 is a script that failed while running, unlike the status 1 of refused options,
        // and the message must point to the script's first line.
        EXPECT_EQ(run.status, 3);
        EXPECT_NE(run.err.find("line 1"), std::string::npos) << run.err;
    }
}

TEST(PlayToolBoosters, TheAutoplayerUsesBoosters) {
    const ToolRun run = apps_test::runTool(PLAY_TOOL, "--level 4 --seed 2 --boosters 3 --autoplay 1000");
    ASSERT_EQ(run.status, 0) << run.err;
    std::smatch match;
    // The summary is read from standard error, and a win or a loss will do. The second group is
    // the booster count: "lost after 20 moves, 4 boosters" gives 4.
    ASSERT_TRUE(std::regex_search(run.err, match, std::regex("(won|lost) after [0-9]+ moves, ([0-9]+) boosters")))
        << run.err;
    EXPECT_GE(std::stoi(match[2]), 3);  // at least the three pre-level boosters
}

} // namespace
