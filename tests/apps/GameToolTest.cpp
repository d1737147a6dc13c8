// The game program's command line end to end: named errors for bad arguments, one
// message for a level that cannot be built (in every mode), and a headless run of
// every shipped level.
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using apps_test::ToolRun;

// The folder comes from the build's definition of the source directory, so the tests do not depend
// on where they are started.
const std::string kResources = std::string(GAME_SOURCE_DIR) + "/Resources";

// The single quotes keep a path with spaces together as one argument. The options under test
// follow it, so a case such as a bare "--level" really ends the command line.
ToolRun game(const std::string& args) { return apps_test::runTool(GAME_PROGRAM, "--resources '" + kResources + "' " + args); }

// Bad arguments end with status 1, a level that cannot be built with status 2; scripts can tell
// the two apart.
TEST(GameProgram, BadArgumentsNameTheArgumentAndWhatItMustBe) {
    struct Case {
        const char* args;
        const char* message;  // the first line of stderr
    };
    // Besides malformed numbers the rows hold well-formed ones outside the range, such as 10x10
    // with sides under 16. In "--screenshot --headless" the second option must not be swallowed as
    // the file name.
    const Case cases[] = {
        {"--level abc", "game: --level must be a whole number from 1 to 2147483647, not \"abc\""},
        {"--level 4294967297", "game: --level must be a whole number from 1 to 2147483647, not \"4294967297\""},
        {"--level 0", "game: --level must be a whole number from 1 to 2147483647, not \"0\""},
        {"--level", "game: --level needs a value: a whole number from 1 to 2147483647"},
        {"--frames -1", "game: --frames must be a whole number from 0 to 2147483647, not \"-1\""},
        {"--frames 99999999999999999999", "game: --frames must be a whole number from 0 to 2147483647, not "
                                          "\"99999999999999999999\""},
        {"--size 10x10", "game: --size must be WIDTHxHEIGHT, each side a whole number from 16 to 8192, not \"10x10\""},
        {"--size 720", "game: --size must be WIDTHxHEIGHT, each side a whole number from 16 to 8192, not \"720\""},
        {"--size 720x99999", "game: --size must be WIDTHxHEIGHT, each side a whole number from 16 to 8192, not "
                             "\"720x99999\""},
        {"--screenshot", "game: --screenshot needs a value: the PNG file to write"},
        {"--screenshot --headless", "game: --screenshot needs a value: the PNG file to write"},
        {"--headless --screenshot shot.png",
         "game: --headless and --screenshot cannot be used together (a headless run draws nothing)"},
        {"--headless --size 100x100",
         "game: --headless and --size cannot be used together (a headless run has no frame)"},
        {"--seed 3", "game: unknown option \"--seed\""},
        {"3", "game: unexpected argument \"3\""},
    };
    for (const auto& c : cases) {
        ToolRun run = game(c.args);
        EXPECT_EQ(run.status, 1) << c.args;
        EXPECT_EQ(run.out, "") << c.args;
        const auto lines = run.errLines();
        ASSERT_GE(lines.size(), 2u) << c.args;
        EXPECT_EQ(lines[0], c.message) << c.args;
        // Searching backwards from position 0 can only match at the start, so this asks whether
        // the line begins with the usage text.
        EXPECT_EQ(lines[1].rfind("usage: game ", 0), 0u) << c.args;
    }
}

TEST(GameProgram, AMissingLevelFailsWithOneMessageInEveryMode) {
    const std::string shot = std::string(::testing::TempDir()) + "game_missing_level.png";
    // A picture left by an earlier run would make the last check fail, so it is deleted first.
    std::remove(shot.c_str());
    // Compared with the whole of stderr, so a second message or a missing line end fails too. The
    // test relies on the resources having no map 99.
    const std::string message = "game: level 99: no map maps/map_99.tmx in " + kResources + "\n";
    // The first element is made a std::string explicitly because the list needs a single type and
    // the second is one already.
    for (const std::string& mode : {std::string("--headless"), "--screenshot '" + shot + "'"}) {
        ToolRun run = game(mode + " --level 99 --frames 1");
        EXPECT_EQ(run.status, 2) << mode;
        EXPECT_EQ(run.out, "") << mode;
        EXPECT_EQ(run.err, message) << mode;
    }
    // A stream that could not open its file converts to false, which here means that no picture
    // was written.
    EXPECT_FALSE(std::ifstream(shot)) << "no picture of a level that does not exist";
}

TEST(GameProgram, HelpGoesToStdoutAndTheUsageLineListsEveryOption) {
    ToolRun run = game("--help");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // The usage is the first line of the help; the options explained below it are collected from
    // the full text.
    const std::string usage = run.out.substr(0, run.out.find('\n'));
    EXPECT_EQ(usage.rfind("usage: game ", 0), 0u) << usage;
    const auto options = apps_test::optionsExplained(run.out);
    // Adding or removing an option means changing this count. The loop then looks for each
    // explained option in the usage line.
    EXPECT_EQ(options.size(), 8u) << run.out;
    for (const std::string& option : options) EXPECT_NE(usage.find(option), std::string::npos) << option;
}

TEST(GameProgram, EveryShippedLevelRunsHeadless) {
    const int count = apps_test::shippedLevelCount();
    // Without this check an empty level folder would let the loop run zero times and the test
    // pass.
    ASSERT_GT(count, 0);
    for (int level = 1; level <= count; ++level) {
        ToolRun run = game("--headless --frames 3 --level " + std::to_string(level));
        EXPECT_EQ(run.status, 0) << "level " << level;
        EXPECT_EQ(run.err, "") << "level " << level;
        // Only the beginning of the output is fixed, so the program may print more after the frame
        // count.
        EXPECT_EQ(run.out.rfind("scene: level " + std::to_string(level) + "\nframes: 3\n", 0), 0u) << run.out;
    }
}

} // namespace
