// The level tool end to end: it loads the data, builds a level and prints it; the
// tests read its output the way a designer's script would.
#include "ToolRun.h"

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <unistd.h>

namespace {

using apps_test::ToolRun;

ToolRun levels(const std::string& args) { return apps_test::runTool(LEVELS_TOOL, args); }

const std::string kFixtures = std::string(GAME_FIXTURES_DIR) + "/board";
const std::string kSmallLevel = std::string(GAME_FIXTURES_DIR) + "/levels";

const rapidjson::Value* cellAt(const rapidjson::Document& doc, int column, int row) {
    for (const auto& cell : doc["cells"].GetArray())
        if (cell["column"].GetInt() == column && cell["row"].GetInt() == row) return &cell;
    return nullptr;
}

const rapidjson::Value* objectOf(const rapidjson::Value& cell, const char* type) {
    for (const auto& object : cell["objects"].GetArray())
        if (std::string(object["type"].GetString()) == type) return &object;
    return nullptr;
}

std::string attribute(const rapidjson::Value& object, const char* key) {
    const auto& attrs = object["attributes"];
    return attrs.HasMember(key) ? attrs[key].GetString() : "(none)";
}

TEST(LevelTool, JsonOfTheFixtureLevel) {
    ToolRun run = levels("--resources '" + kFixtures + "' --seed 3 --json 2");
    ASSERT_EQ(run.status, 0) << run.err;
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
    ASSERT_EQ(doc["tutorials"]["tg"].Size(), 1u);
    EXPECT_STREQ(doc["tutorials"]["tg"][0]["name"].GetString(), "tut_connect");
    EXPECT_EQ(doc["tutorials"]["tg"][0]["polylinePoints"].Size(), 3u);
    EXPECT_EQ(doc["cells"].Size(), 160u);
    // The measures and configuration values the build used.
    EXPECT_DOUBLE_EQ(doc["board"]["cellSize"][0].GetDouble(), 80);
    EXPECT_DOUBLE_EQ(doc["board"]["mapCellSize"][1].GetDouble(), 64);
    EXPECT_STREQ(doc["configuration"]["timereadyereasetile"].GetString(), "0.125");
    // The window: the nine top rows, row by row from its lowest.
    ASSERT_EQ(doc["window"].Size(), 72u);
    EXPECT_EQ(doc["window"][0][0].GetInt(), 0);
    EXPECT_EQ(doc["window"][0][1].GetInt(), 11);
    EXPECT_EQ(doc["window"][9][0].GetInt(), 1);
    EXPECT_EQ(doc["window"][9][1].GetInt(), 12);

    const rapidjson::Value* caged = cellAt(doc, 0, 0);
    ASSERT_NE(caged, nullptr);
    EXPECT_FALSE((*caged)["inWindow"].GetBool());
    const rapidjson::Value* cage = objectOf(*caged, "cage");
    ASSERT_NE(cage, nullptr);
    EXPECT_EQ(attribute(*cage, "curentFrame"), "3");
    EXPECT_STREQ((*cage)["label"].GetString(), "3");
    EXPECT_STREQ((*cage)["sprite"]["frame"].GetString(), "cn.png");
    EXPECT_GT((*cage)["sprite"]["z"].GetInt(), (*objectOf(*caged, "gem"))["sprite"]["z"].GetInt());
    EXPECT_EQ(attribute(*objectOf(*caged, "gem"), "numBomb"), "3");
    const rapidjson::Value* flagged = cellAt(doc, 0, 18);
    EXPECT_TRUE((*flagged)["flags"]["NF"].GetBool());
    EXPECT_EQ((*flagged)["objects"].Size(), 0u);  // the first fill leaves it empty
    const rapidjson::Value* converter = objectOf(*cellAt(doc, 3, 13), "convertgemtoblock");
    ASSERT_NE(converter, nullptr);
    EXPECT_EQ(attribute(*converter, "group"), "1");
    ASSERT_EQ((*converter)["blockDefinitions"].Size(), 2u);
    EXPECT_STREQ((*converter)["blockDefinitions"][0]["name"].GetString(), "wood");
    const rapidjson::Value* colours = objectOf(*cellAt(doc, 1, 13), "blockchangecolor");
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ((*colours)["ids"].Size(), 3u);
    ASSERT_EQ((*colours)["parts"].Size(), 2u);  // green has no picture
    EXPECT_STREQ((*colours)["parts"][0]["frame"].GetString(), "bcc_r.png");
    const rapidjson::Value* multi = objectOf(*cellAt(doc, 1, 19), "gem");
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ((*multi)["parts"].Size(), (*multi)["ids"].Size());
    // The unknown tile id left its cell to the first fill: a normal gem now.
    const rapidjson::Value* filled = objectOf(*cellAt(doc, 2, 19), "gem");
    ASSERT_NE(filled, nullptr);
    EXPECT_STREQ((*filled)["state"].GetString(), "normal");
}

// Every field of the JSON form at once, on a small level with one object of most kinds.
TEST(LevelTool, JsonOfASmallLevelIsExactlyTheExpectedDocument) {
    const std::string expectedFile = kSmallLevel + "/level_1_seed_7.json";
    std::ifstream in(expectedFile);
    ASSERT_TRUE(in) << expectedFile;
    const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ToolRun run = levels("--resources '" + kSmallLevel + "' --seed 7 --json 1");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, expected) << "when the change is meant, write the new document with\n  " << LEVELS_TOOL
                                 << " --resources " << kSmallLevel << " --seed 7 --json 1 > " << expectedFile;
}

TEST(LevelTool, TheSeedDecidesTheFillAndRepeats) {
    ToolRun a = levels("--resources '" + kFixtures + "' --seed 3 --json 2");
    ToolRun b = levels("--resources '" + kFixtures + "' --seed 3 --json 2");
    EXPECT_EQ(a.out, b.out);
    bool anyDifferent = false;
    for (int seed = 4; seed < 8 && !anyDifferent; ++seed)
        anyDifferent = levels("--resources '" + kFixtures + "' --seed " + std::to_string(seed) + " --json 2").out != a.out;
    EXPECT_TRUE(anyDifferent);
    // The whole 32-bit range, nothing cut: the highest seed is its own.
    ToolRun top = levels("--resources '" + kFixtures + "' --seed 4294967295 --json 2");
    ASSERT_EQ(top.status, 0);
    rapidjson::Document doc;
    doc.Parse(top.out.c_str());
    EXPECT_EQ(doc["seed"].GetUint(), 4294967295u);
}

TEST(LevelTool, TextGridShowsRowsTopDownWithALegend) {
    ToolRun run = levels("--resources '" + kFixtures + "' 1");
    ASSERT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("level 1: 7 x 6"), std::string::npos);
    EXPECT_NE(run.out.find("  5| "), std::string::npos);
    EXPECT_LT(run.out.find("  5| "), run.out.find("  0| "));
    EXPECT_NE(run.out.find("legend:"), std::string::npos);
}

TEST(LevelTool, AMapThatCannotBeBuiltGetsOneMessageSayingWhy) {
    struct Case {
        std::string args;
        std::string message;  // the last line of stderr, whole
    };
    const std::string board = "--resources '" + kFixtures + "' ";
    const Case cases[] = {
        {board + "404", "levels: level 404: no map maps/map_404.tmx in " + kFixtures},
        {board + "--json 404", "levels: level 404: no map maps/map_404.tmx in " + kFixtures},
        {board + "6", "levels: level 6: maps/map_6.tmx cannot be read: XML error: Error=XML_ERROR_PARSING_TEXT "
                      "ErrorID=8 (0x8) Line number=1"},
        {board + "3", "levels: level 3: maps/map_3.tmx is 9x5, larger than the 8x50 board"},
        {"--resources /no/such/dir 1", "levels: level 1: no map maps/map_1.tmx in /no/such/dir"},
    };
    for (const auto& c : cases) {
        ToolRun run = levels(c.args);
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_EQ(run.out, "") << c.args;
        const auto lines = run.errLines();
        ASSERT_FALSE(lines.empty()) << c.args;
        EXPECT_EQ(lines.back(), c.message) << c.args;
        // Before it, only warnings about other missing data files.
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
            EXPECT_EQ(lines[i].rfind("levels: warning: ", 0), 0u) << c.args << ": " << lines[i];
    }
    ToolRun bare = levels("--resources /no/such/dir 1");
    EXPECT_EQ(bare.errLines().size(), 4u) << bare.err;
    EXPECT_NE(bare.err.find("warning: /no/such/dir has no data/tile.xml"), std::string::npos);
}

TEST(LevelTool, BadArgumentsNameTheArgumentAndWhatItMustBe) {
    struct Case {
        const char* args;
        const char* message;  // the first line of stderr
    };
    const Case cases[] = {
        {"4294967297", "levels: LEVEL must be a whole number from 1 to 2147483647, not \"4294967297\""},
        {"99999999999999999999999", "levels: LEVEL must be a whole number from 1 to 2147483647, not "
                                    "\"99999999999999999999999\""},
        {"0", "levels: LEVEL must be a whole number from 1 to 2147483647, not \"0\""},
        {"-3", "levels: LEVEL must be a whole number from 1 to 2147483647, not \"-3\""},
        {"1x", "levels: LEVEL must be a whole number from 1 to 2147483647, not \"1x\""},
        {"", "levels: LEVEL is missing: a whole number from 1 to 2147483647"},
        {"--seed 4294967296 1", "levels: --seed must be a whole number from 0 to 4294967295, not \"4294967296\""},
        {"--seed -1 1", "levels: --seed must be a whole number from 0 to 4294967295, not \"-1\""},
        {"--seed x 1", "levels: --seed must be a whole number from 0 to 4294967295, not \"x\""},
        {"1 --seed", "levels: --seed needs a value: a whole number from 0 to 4294967295"},
        {"--seed --json 1", "levels: --seed needs a value: a whole number from 0 to 4294967295"},
        {"1 --resources", "levels: --resources needs a value: a resource directory"},
        {"1 2", "levels: unexpected argument \"2\""},
        {"--bogus 1", "levels: unknown option \"--bogus\""},
    };
    for (const auto& c : cases) {
        ToolRun run = levels(c.args);
        EXPECT_EQ(run.status, 1) << c.args;
        EXPECT_EQ(run.out, "") << c.args;
        const auto lines = run.errLines();
        ASSERT_GE(lines.size(), 2u) << c.args;
        EXPECT_EQ(lines[0], c.message) << c.args;
        EXPECT_EQ(lines[1].rfind("usage: levels ", 0), 0u) << c.args;
    }
}

TEST(LevelTool, HelpGoesToStdoutAndTheUsageLineListsEveryOption) {
    ToolRun run = levels("--help");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const std::string usage = run.out.substr(0, run.out.find('\n'));
    EXPECT_EQ(usage.rfind("usage: levels ", 0), 0u) << usage;
    const auto options = apps_test::optionsExplained(run.out);
    EXPECT_EQ(options.size(), 5u) << run.out;
    for (const std::string& option : options) EXPECT_NE(usage.find("[" + option), std::string::npos) << option;
}

// The small level's data has no sheets: every picture is missing, each told once.
TEST(LevelTool, VerboseTellsEachMissingPictureOnce) {
    ToolRun run = levels("--resources '" + kSmallLevel + "' --verbose 1");
    ASSERT_EQ(run.status, 0);
    const auto lines = run.errLines();
    const std::set<std::string> distinct(lines.begin(), lines.end());
    EXPECT_EQ(distinct.size(), lines.size()) << run.err;
    EXPECT_EQ(distinct.count("Sprite: sprite frame \"g.png\" not found"), 1u) << run.err;
    EXPECT_EQ(levels("--resources '" + kSmallLevel + "' 1").err, "");
}

// Whatever the shipped levels hold: each builds, its JSON agrees with itself, and every
// picture its objects name is in the game's sheets (so --verbose has nothing to say).
TEST(LevelTool, EveryShippedLevelBuildsConsistently) {
    const int count = apps_test::shippedLevelCount();
    ASSERT_GT(count, 0);
    for (int level = 1; level <= count; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_EQ(levels(std::to_string(level)).status, 0);
        ToolRun run = levels("--verbose --json " + std::to_string(level));
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        rapidjson::Document doc;
        doc.Parse(run.out.c_str());
        ASSERT_FALSE(doc.HasParseError());
        EXPECT_EQ(doc["level"].GetInt(), level);
        const int columns = doc["attributes"]["numberColumn"].GetInt();
        const int rows = doc["attributes"]["numberRow"].GetInt();
        EXPECT_TRUE(columns >= 1 && columns <= 8 && rows >= 1 && rows <= 50) << columns << "x" << rows;

        // The window's cells: those marked inWindow, row by row from the window's lowest.
        std::vector<std::pair<int, int>> marked;
        for (const auto& cell : doc["cells"].GetArray())
            if (cell["inWindow"].GetBool()) marked.emplace_back(cell["row"].GetInt(), cell["column"].GetInt());
        std::vector<std::pair<int, int>> window;
        for (const auto& cell : doc["window"].GetArray()) window.emplace_back(cell[1].GetInt(), cell[0].GetInt());
        EXPECT_EQ(window, marked);
        EXPECT_LE(window.size(), std::size_t(9 * columns));

        for (const auto& cell : doc["cells"].GetArray())
            for (const auto& object : cell["objects"].GetArray()) {
                const std::string type = object["type"].GetString();
                if (type == "null") continue;
                ASSERT_TRUE(object.HasMember("attributes")) << type;
                ASSERT_TRUE(object["sprite"].IsObject()) << type;
                EXPECT_GT(object["sprite"]["frame"].GetStringLength(), 0u) << type;
            }
    }
}

// The showcase maps of the fixtures paint every object kind on the board; they are read
// with the game's own data (a resource directory of the shipped data and those maps).
std::string showcaseResources() {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("levels_showcase_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::error_code ignored;
    fs::create_directory_symlink(fs::path(GAME_SOURCE_DIR) / "Resources" / "data", dir / "data", ignored);
    fs::create_directory_symlink(fs::path(GAME_FIXTURES_DIR) / "showcase" / "maps", dir / "maps", ignored);
    return dir.string();
}

TEST(LevelTool, TheShowcaseLevelsBuildAndTogetherUseEveryObjectType) {
    const std::string resources = showcaseResources();
    std::set<std::string> types;
    std::set<std::string> modes;
    std::set<std::string> teleStates;
    // What the map properties and the "value" objects gave the levels.
    std::set<std::string> given;
    bool tall = false, narrowWithNull = false, tutorialGame = false, tutorialItem = false;
    bool openPath = false, closedPath = false;
    for (int level = 1; level <= 12; ++level) {
        ToolRun run = levels("--resources '" + resources + "' --json " + std::to_string(level));
        ASSERT_EQ(run.status, 0) << "level " << level;
        rapidjson::Document doc;
        doc.Parse(run.out.c_str());
        ASSERT_FALSE(doc.HasParseError()) << "level " << level;
        modes.insert(doc["mode"].GetString());
        EXPECT_GT(doc["stars"].Size(), 0u) << "level " << level;
        EXPECT_GT(doc["random"]["total"].GetDouble(), 0) << "level " << level;
        tall |= doc["attributes"]["numberRow"].GetInt() > 9;
        tutorialGame |= doc["tutorials"]["tg"].Size() > 0;
        tutorialItem |= doc["tutorials"]["tui"].Size() > 0;
        for (const auto& path : doc["paths"].GetArray()) {
            bool closed = path.Size() > 1 && path[0] == path[path.Size() - 1];
            (closed ? closedPath : openPath) = true;
        }
        if (doc["scrollMap"]["type"].GetStringLength() > 0) given.insert("scrollMap");
        if (doc["tutBooster"][0].GetStringLength() > 0) given.insert("tutBooster");
        if (doc["bombInfo"][1].GetDouble() > 0) given.insert("bombInfo");
        bool hasNull = false;
        for (const auto& cell : doc["cells"].GetArray()) {
            for (const auto& object : cell["objects"].GetArray()) {
                const std::string type = object["type"].GetString();
                types.insert(type);
                hasNull |= type == "null";
                if (type == "null") continue;
                const auto& attrs = object["attributes"];
                if (type == "tele") teleStates.insert(attrs["state"].GetString());
                // Attributes that only the level's per-cell values set.
                if ((type == "tele" || type == "enemy" || type == "block" || type == "convertgemtoblock") &&
                    attrs.HasMember("group"))
                    given.insert(type + " group");
                if (type == "gem" && object["ids"].Size() > 1) given.insert("gem colours");
                if (type == "gem" && attrs.HasMember("numBomb")) given.insert("gem counter");
                if (type == "blockchangecolor" && object["ids"].Size() > 0) given.insert("blockchangecolor ids");
                if (type == "convertgemtoblock" && object["blockDefinitions"].Size() > 0)
                    given.insert("convertgemtoblock definitions");
                if (type == "bottle") given.insert(std::string("bottle ") + attrs["state"].GetString());
                if (type == "cage" && attrs.HasMember("runNumber")) given.insert("cage counter");
            }
        }
        narrowWithNull |= hasNull && doc["attributes"]["numberColumn"].GetInt() < 8;
    }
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
    EXPECT_EQ(given, (std::set<std::string>{"scrollMap", "tutBooster", "bombInfo", "tele group", "enemy group",
                                            "block group", "convertgemtoblock group", "gem colours", "gem counter",
                                            "blockchangecolor ids", "convertgemtoblock definitions",
                                            "bottle preactive", "bottle active", "cage counter"}));
    std::filesystem::remove_all(resources);
}

} // namespace
