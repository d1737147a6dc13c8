// The level tool end to end: it loads the data, builds a level and prints it; the
// tests read its output the way a designer's script would.
#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The exit status is -1 when the tool could not be started or did not exit normally, a value that
// no test here expects.
struct ToolRun {
    int status;
    std::string out;
};

// Runs the tool with `args`; stderr goes to stdout when `withErrors`.
ToolRun runTool(const std::string& args, bool withErrors = false) {
    // The command goes through the shell, hence the quotes around the tool's path. Errors are
    // either merged into the output or thrown away, so JSON read from stdout has no warnings mixed
    // in.
    std::string command = std::string("'") + LEVELS_TOOL + "' " + args + (withErrors ? " 2>&1" : " 2>/dev/null");
    ToolRun run{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    // Reads until fread returns 0. The count is passed to append because the buffer holds no
    // terminating zero.
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
    // pclose waits for the tool to finish, so its status is known only after the output has been
    // read to the end.
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

const std::string kFixtures = std::string(GAME_FIXTURES_DIR) + "/board";

// Searches by the coordinates written in each cell and not by position in the array. The pointer
// leads into the document and is valid only while that lives; null means there is no such cell.
const rapidjson::Value* cellAt(const rapidjson::Document& doc, int column, int row) {
    for (const auto& cell : doc["cells"].GetArray())
        if (cell["column"].GetInt() == column && cell["row"].GetInt() == row) return &cell;
    return nullptr;
}

// Answers the first object of the type when a cell holds several, for instance the gem inside a
// cage, and null when there is none.
const rapidjson::Value* objectOf(const rapidjson::Value& cell, const char* type) {
    for (const auto& object : cell["objects"].GetArray())
        if (std::string(object["type"].GetString()) == type) return &object;
    return nullptr;
}

TEST(LevelTool, JsonOfTheFixtureLevel) {
    // The seed is fixed because the first fill is random; without it the filled cells could differ
    // from run to run.
    ToolRun run = runTool("--resources '" + kFixtures + "' --seed 3 --json 2");
    ASSERT_EQ(run.status, 0) << run.out;
    rapidjson::Document doc;
    doc.Parse(run.out.c_str());
    ASSERT_FALSE(doc.HasParseError());
    EXPECT_EQ(doc["level"].GetInt(), 2);
    EXPECT_EQ(doc["attributes"]["startRow"].GetInt(), 11);
    EXPECT_EQ(doc["attributes"]["numberRow"].GetInt(), 20);
    EXPECT_STREQ(doc["mode"].GetString(), "moves");
    EXPECT_EQ(doc["limit"].GetInt(), 25);
    EXPECT_EQ(doc["stars"].Size(), 3u);
    EXPECT_STREQ(doc["missions"]["cage"].GetString(), "cnt");
    EXPECT_EQ(doc["missions"]["gemconnect"][0]["red"].GetInt(), 20);
    EXPECT_TRUE(doc["missions"]["bad"].IsNull());
    EXPECT_STREQ(doc["scrollMap"]["type"].GetString(), "cage");
    EXPECT_DOUBLE_EQ(doc["random"]["total"].GetDouble(), 107);
    EXPECT_DOUBLE_EQ(doc["random"]["groups"]["gem"]["2"][1].GetDouble(), 100);
    ASSERT_EQ(doc["paths"].Size(), 2u);
    EXPECT_EQ(doc["paths"][1][1][0].GetInt(), -1);
    EXPECT_EQ(doc["paths"][1][2][0].GetInt(), 8);
    EXPECT_EQ(doc["tutorials"]["tg"].GetInt(), 1);
    // 160 cells over 20 rows make 8 for each row, so the cells outside the window are listed as
    // well.
    EXPECT_EQ(doc["cells"].Size(), 160u);

    // The cell in row 0 lies outside the window, whose startRow is 11, and still keeps both its
    // cage and the gem inside it.
    const rapidjson::Value* caged = cellAt(doc, 0, 0);
    ASSERT_NE(caged, nullptr);
    EXPECT_FALSE((*caged)["inWindow"].GetBool());
    ASSERT_NE(objectOf(*caged, "cage"), nullptr);
    EXPECT_STREQ((*objectOf(*caged, "cage"))["curentFrame"].GetString(), "3");
    EXPECT_STREQ((*objectOf(*caged, "gem"))["numBomb"].GetString(), "3");
    const rapidjson::Value* flagged = cellAt(doc, 0, 18);
    EXPECT_TRUE((*flagged)["flags"]["NF"].GetBool());
    EXPECT_EQ((*flagged)["objects"].Size(), 0u);  // the first fill leaves it empty
    // The converter gets its group and its two block definitions from the map's own values, which
    // shows that they reach the right cell.
    const rapidjson::Value* converter = objectOf(*cellAt(doc, 3, 13), "convertgemtoblock");
    ASSERT_NE(converter, nullptr);
    EXPECT_STREQ((*converter)["group"].GetString(), "1");
    EXPECT_EQ((*converter)["blockDefinitions"].Size(), 2u);
    // The unknown tile id left its cell to the first fill: a normal gem now.
    const rapidjson::Value* filled = objectOf(*cellAt(doc, 2, 19), "gem");
    ASSERT_NE(filled, nullptr);
    EXPECT_STREQ((*filled)["state"].GetString(), "normal");
}

// Compares the complete output of two runs with the same seed, so any random choice that ignores
// the seed shows up as a difference.
TEST(LevelTool, TheSeedDecidesTheFillAndRepeats) {
    ToolRun a = runTool("--resources '" + kFixtures + "' --seed 3 --json 2");
    ToolRun b = runTool("--resources '" + kFixtures + "' --seed 3 --json 2");
    EXPECT_EQ(a.out, b.out);
    bool anyDifferent = false;
    // Two seeds could by chance give the same board, so up to four others, 4 to 7, are tried and
    // the loop ends at the first that differs.
    for (int seed = 4; seed < 8 && !anyDifferent; ++seed)
        anyDifferent = runTool("--resources '" + kFixtures + "' --seed " + std::to_string(seed) + " --json 2").out != a.out;
    EXPECT_TRUE(anyDifferent);
}

TEST(LevelTool, TextGridShowsRowsTopDownWithALegend) {
    ToolRun run = runTool("--resources '" + kFixtures + "' 1");
    ASSERT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("level 1: 7 x 6"), std::string::npos);
    EXPECT_NE(run.out.find("  5| "), std::string::npos);
    // Six rows are numbered 0 to 5, and row 5 is the top one, so its label has to come earlier in
    // the text.
    EXPECT_LT(run.out.find("  5| "), run.out.find("  0| "));
    EXPECT_NE(run.out.find("legend:"), std::string::npos);
}

TEST(LevelTool, MissingOrBadMapsAndBadArgumentsFailClearly) {
    struct Case {
        std::string args;
        int status;
        const char* message;
    };
    // Status 2 stands for a map that cannot be used and 1 for wrong arguments. The missing
    // directory appears twice because a row checks one message, and that run has to print both the
    // warning and the map error.
    const Case cases[] = {
        {"--resources '" + kFixtures + "' 404", 2, "maps/map_404.tmx"},
        {"--resources '" + kFixtures + "' 6", 2, "maps/map_6.tmx"},
        {"--resources '" + kFixtures + "' 3", 2, "larger than"},
        {"--resources /no/such/dir 1", 2, "maps/map_1.tmx"},
        {"--resources /no/such/dir 1", 2, "warning: /no/such/dir has no data/tile.xml"},
        {"--seed x 1", 1, "bad seed"},
        {"", 1, "usage"},
        {"1 2", 1, "unexpected argument"},
    };
    for (const auto& c : cases) {
        // Errors are merged into the output here, since the messages looked for may be on stderr.
        ToolRun run = runTool(c.args, true);
        EXPECT_EQ(run.status, c.status) << c.args;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << c.args << ": " << run.out;
    }
}

// The showcase maps of the fixtures paint every object kind on the board; they are read
// with the game's own data (a resource directory of the shipped data and those maps).
std::string showcaseResources() {
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes running at the same time out of each other's
    // directory.
    const fs::path dir = fs::temp_directory_path() / ("levels_showcase_" + std::to_string(getpid()));
    fs::create_directories(dir);
    // With an error code the calls report failure instead of throwing, so links left from an
    // earlier call do not end the test.
    std::error_code ignored;
    fs::create_directory_symlink(fs::path(GAME_SOURCE_DIR) / "Resources" / "data", dir / "data", ignored);
    fs::create_directory_symlink(fs::path(GAME_FIXTURES_DIR) / "showcase" / "maps", dir / "maps", ignored);
    return dir.string();
}

// Gathers what twelve levels contain and compares the totals at the end. A single level need not
// show everything, but each one must build, have stars and have a random total above 0.
TEST(LevelTool, TheShowcaseLevelsBuildAndTogetherUseEveryObjectType) {
    const std::string resources = showcaseResources();
    std::set<std::string> types;
    std::set<std::string> modes;
    std::set<std::string> teleStates;
    // What the map properties and the "value" objects gave the shipped levels.
    std::set<std::string> given;
    // These flags only ever go from false to true, so one level with the feature is enough.
    bool tall = false, narrowWithNull = false, tutorialGame = false, tutorialItem = false;
    bool openPath = false, closedPath = false;
    for (int level = 1; level <= 12; ++level) {
        ToolRun run = runTool("--resources '" + resources + "' --json " + std::to_string(level));
        ASSERT_EQ(run.status, 0) << "level " << level;
        rapidjson::Document doc;
        doc.Parse(run.out.c_str());
        ASSERT_FALSE(doc.HasParseError()) << "level " << level;
        modes.insert(doc["mode"].GetString());
        EXPECT_GT(doc["stars"].Size(), 0u) << "level " << level;
        EXPECT_GT(doc["random"]["total"].GetDouble(), 0) << "level " << level;
        tall |= doc["attributes"]["numberRow"].GetInt() > 9;
        tutorialGame |= doc["tutorials"]["tg"].GetInt() > 0;
        tutorialItem |= doc["tutorials"]["tui"].GetInt() > 0;
        for (const auto& path : doc["paths"].GetArray()) {
            // A path is closed when its last point equals its first, as in A, B, C, A. The size
            // test comes first, so an empty path is never indexed and a single point counts as
            // open.
            bool closed = path.Size() > 1 && path[0] == path[path.Size() - 1];
            (closed ? closedPath : openPath) = true;
        }
        // The type is read as text even for a level without a scroll map, so its length tells
        // whether one was given.
        if (doc["scrollMap"]["type"].GetStringLength() > 0) given.insert("scrollMap");
        if (doc["tutBooster"][0].GetStringLength() > 0) given.insert("tutBooster");
        if (doc["bombInfo"][1].GetDouble() > 0) given.insert("bombInfo");
        // Starts again for each level, because the null object and the narrow board have to occur
        // in the same one.
        bool hasNull = false;
        for (const auto& cell : doc["cells"].GetArray()) {
            for (const auto& object : cell["objects"].GetArray()) {
                const std::string type = object["type"].GetString();
                types.insert(type);
                hasNull |= type == "null";
                // The states are collected by name, so the final comparison demands both ends and
                // also notices a state it does not know.
                if (type == "tele") teleStates.insert(object["state"].GetString());
                // Attributes that only the level's per-cell values set.
                if ((type == "tele" || type == "enemy" || type == "block" || type == "convertgemtoblock") &&
                    object.HasMember("group"))
                    given.insert(type + " group");
                // More than one id means that the map gave the gem a choice of colours.
                if (type == "gem" && object["ids"].Size() > 1) given.insert("gem colours");
                if (type == "gem" && object.HasMember("numBomb")) given.insert("gem counter");
                if (type == "blockchangecolor" && object["ids"].Size() > 0) given.insert("blockchangecolor ids");
                if (type == "convertgemtoblock" && object["blockDefinitions"].Size() > 0)
                    given.insert("convertgemtoblock definitions");
                // The state becomes part of the entry, so each bottle state has to be seen
                // separately.
                if (type == "bottle") given.insert(std::string("bottle ") + object["state"].GetString());
                if (type == "cage" && object.HasMember("runNumber")) given.insert("cage counter");
            }
        }
        // Narrow means fewer than 8 columns; a null object on a wider board does not count.
        narrowWithNull |= hasNull && doc["attributes"]["numberColumn"].GetInt() < 8;
    }
    // Sets are compared for equality, so a type that no level uses fails the test, and so does a
    // new one missing from this list.
    EXPECT_EQ(types, (std::set<std::string>{"block", "blockchangecolor", "bottle", "cage", "changetype",
                                            "convertgemtoblock", "enemy", "gem", "item", "jumper", "null", "slime",
                                            "tele"}));
    EXPECT_EQ(modes, (std::set<std::string>{"moves", "time"}));
    EXPECT_TRUE(tall);
    EXPECT_TRUE(narrowWithNull);
    EXPECT_TRUE(tutorialGame);
    EXPECT_TRUE(tutorialItem);
    EXPECT_TRUE(openPath);
    EXPECT_TRUE(closedPath);
    EXPECT_EQ(teleStates, (std::set<std::string>{"in", "out"}));
    // A feature dropped from the showcase maps, or an attribute the tool stops printing, leaves
    // its name out of the set and fails here.
    EXPECT_EQ(given, (std::set<std::string>{"scrollMap", "tutBooster", "bombInfo", "tele group", "enemy group",
                                            "block group", "convertgemtoblock group", "gem colours", "gem counter",
                                            "blockchangecolor ids", "convertgemtoblock definitions",
                                            "bottle preactive", "bottle active", "cage counter"}));
    // Deletes the links themselves and does not follow them, so the shipped data and the fixture
    // maps stay in place.
    std::filesystem::remove_all(resources);
}

} // namespace
