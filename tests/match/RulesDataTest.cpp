// The three rules data files: the shipped ones, values of the wrong JSON type, overlapping
// ranges, damaged files, and when loadData reads again.
#include "RulesTestSupport.h"

#include "board/Factory.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/services/FileUtils.h"
#include "match/AlgorithmGame.h"
#include "match/RulesData.h"
#include "services/Kit.h"

#include <regex>
#include <string>
#include <vector>

namespace {

using RulesDataFiles = RulesTest;

// SetUp has cleared and reloaded the tables, so these getters answer from the data files and not
// from anything an earlier test loaded.
TEST_F(RulesDataFiles, ShippedFilesHoldTheTablesTheRulesRead) {
    EXPECT_EQ(rules->getSpecialGemData(), (std::vector<int>{6, 10}));
    const engine::ValueMap normal = getGemScore("normal");
    ASSERT_FALSE(normal.empty());
    // Every chain position of a full window (72 cells) scores, through exactly one range.
    for (int position = 1; position <= 72; ++position) {
        // Ranges are counted, not searched for a first hit, so both faults show: 0 means a gap
        // between ranges and 2 means an overlap.
        int matches = 0;
        for (const auto& range : normal) {
            // A key such as "4x6" reads as x = 4 and y = 6. Both ends belong to the range, so
            // positions 4, 5 and 6 match it.
            engine::Vec2 bounds = strTo<engine::Vec2>(range.first);
            matches += bounds.x <= position && position <= bounds.y ? 1 : 0;
        }
        EXPECT_EQ(matches, 1) << "chain position " << position;
    }
    for (const char* key : {"columnorrow", "columnandrow"})
        for (const char* entry : {"main", "child1"}) EXPECT_GT(getGemScore(key)[entry].asInt(), 0) << key << entry;
    EXPECT_GT(getGemScore("columnandrow")["child2"].asInt(), 0);
    EXPECT_GT(getSlimeScore().asInt(), 0);
    EXPECT_GT(getBlockScore().asInt(), 0);
    EXPECT_GT(getEndGameScore()["normal"].asInt(), 0);
    EXPECT_GT(getEndGameScore()["cor"].asInt(), 0);

    // The bombs fill cells with blocks or cages the level definitions know.
    ASSERT_EQ(RulesData::_bombExplosive.size(), 2u);
    // Square brackets add an empty entry for a missing name instead of failing. The count of two
    // taken above therefore has to come first, and the "num" checks below show that these are the
    // right two names.
    auto bom1 = RulesData::_bombExplosive["bom1"];
    auto bom2 = RulesData::_bombExplosive["bom2"];
    EXPECT_GT(strTo<int>(bom1["num"]), 0);
    EXPECT_GT(strTo<int>(bom2["num"]), 0);
    // The "gid" of bom1 is itself a JSON array kept as text, like ["25","33"], and needs
    // unpacking. That of bom2 is one plain key, so it joins the list as it is.
    std::list<std::string> keys = Kit::convertJsonArrayStrToList(bom1["gid"]);
    ASSERT_FALSE(keys.empty());
    keys.push_back(bom2["gid"]);
    for (const std::string& key : keys) {
        // The default "" lets a definition without a type fail the check below with its key named.
        const std::string type = readAttr<std::string>(levelDefinition(key), "type", "");
        EXPECT_TRUE(type == "block" || type == "cage") << "definition " << key << " is a " << type;
    }
}

TEST_F(RulesDataFiles, ThresholdsKeepOnlyWholeNumbersOfAtLeastOne) {
    struct Case {
        const char* json;
        std::vector<int> thresholds;
    };
    // A bad entry costs only itself: the second list still gives 6 and 12. A bad document costs
    // everything: "[6, 10" lacks its closing bracket and gives no thresholds at all. 4294967296 is
    // 2 to the 32nd, which would wrap to 0 in a 32-bit int, so it must be dropped and not cut
    // down; 2147483647 is the largest such int and stays.
    for (const Case& c : {
             Case{"[6, 10]", {6, 10}},
             Case{R"([6, "7", 7.5, 0, -3, true, null, [8], {"a": 9}, 12])", {6, 12}},
             Case{"[4294967296, 2147483647]", {2147483647}},
             Case{"[]", {}},
             Case{"{\"a\": 6}", {}},
             Case{"[6, 10", {}},
             Case{"", {}},
         }) {
        EXPECT_EQ(RulesData::parseSpecialGemThresholds(c.json), c.thresholds) << c.json;
    }
}

TEST_F(RulesDataFiles, ScoreTablesReadIntegersAndMapsOnly) {
    const engine::ValueMap tables = RulesData::parseScoreTables(R"({
        "gem": {
            "normal": {"1x3": 20, "2x5": 99, "4x6": "40", "7x9": 60.5, "10x50": 80, "abc": 5, "9x2": 7},
            "columnorrow": {"main": 200, "child1": {"deep": 1}},
            "columnandrow": {"main": 300, "child1": 40, "child2": true}
        },
        "slime": "50",
        "block": 100,
        "endgame": [60, 500]
    })");
    const engine::ValueMap gem = tables.at("gem").asValueMap();
    // An overlapping range, wrong-typed scores and keys that are no range read as missing.
    const engine::ValueMap normal = gem.at("normal").asValueMap();
    // Two of the seven entries survive. "2x5" shares positions 2 and 3 with "1x3", "4x6" has a
    // quoted score, "7x9" has a fraction, "abc" is no range and "9x2" runs backwards.
    EXPECT_EQ(normal.size(), 2u);
    EXPECT_EQ(normal.at("1x3").asInt(), 20);
    EXPECT_EQ(normal.at("10x50").asInt(), 80);
    const engine::ValueMap columnOrRow = gem.at("columnorrow").asValueMap();
    EXPECT_EQ(columnOrRow.at("main").asInt(), 200);
    EXPECT_EQ(columnOrRow.count("child1"), 0u);  // the third level holds integers only
    const engine::ValueMap columnAndRow = gem.at("columnandrow").asValueMap();
    // A JSON true is not taken as the number 1.
    EXPECT_EQ(columnAndRow.count("child2"), 0u);
    // Quoted digits are not converted, so the name is absent and not zero. The same goes for
    // "endgame" below, which is a list where a map is expected.
    EXPECT_EQ(tables.count("slime"), 0u);
    EXPECT_EQ(tables.at("block").asInt(), 100);
    EXPECT_EQ(tables.count("endgame"), 0u);

    // Well-formed JSON with the wrong top level and JSON cut off midway end alike, in an empty
    // table.
    EXPECT_TRUE(RulesData::parseScoreTables("[1, 2]").empty());
    EXPECT_TRUE(RulesData::parseScoreTables("{\"gem\": ").empty());
}

TEST_F(RulesDataFiles, BombKindsKeepStringValuesOnly) {
    const auto kinds = RulesData::parseBombExplosions(R"({
        "bom1": {"num": 3, "gid": "[\"25\",\"33\"]", "type": null},
        "bom2": {"num": "4", "gid": "26", "type": "block"},
        "bom3": "not a kind"
    })");
    ASSERT_EQ(kinds.size(), 2u);
    // Comparing the whole map also proves what is gone: the number 3 is not turned into the text
    // "3", and the null "type" leaves no empty entry.
    EXPECT_EQ(kinds.at("bom1"), (std::map<std::string, std::string>{{"gid", "[\"25\",\"33\"]"}}));
    EXPECT_EQ(kinds.at("bom2").at("num"), "4");
    EXPECT_EQ(kinds.at("bom2").at("type"), "block");
    EXPECT_TRUE(RulesData::parseBombExplosions("\"bom1\"").empty());
}

TEST_F(RulesDataFiles, DeeplyNestedFilesParseWithoutRecursion) {
    // A reader that called itself for each bracket would need 200,000 nested calls and could run
    // out of stack. The brackets balance, so the text is not simply a truncated file.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    EXPECT_TRUE(RulesData::parseSpecialGemThresholds(deep).empty());
    EXPECT_TRUE(RulesData::parseScoreTables(deep).empty());
    EXPECT_TRUE(RulesData::parseBombExplosions(deep).empty());
}

TEST_F(RulesDataFiles, LoadingReadsAgainOnlyWhileNoThresholdIsKnown) {
    auto* files = engine::FileUtils::getInstance();
    files->addMemoryFile("data/gemSpecial.json", std::string("[\"6\"]"));
    files->addMemoryFile("data/score.json", std::string("{\"slime\": 7}"));
    // Thresholds loaded by SetUp are still known here, and with them loadData would skip the two
    // files just added.
    RulesData::clear();
    loadData();
    // The file was read, but its only entry is quoted. The list stays empty, which is the state
    // that makes the next loadData read again.
    EXPECT_TRUE(rules->getSpecialGemData().empty());
    EXPECT_EQ(getSlimeScore().asInt(), 7);

    // With no thresholds no special gem is earned, however long the chain.
    build({"abcdefgh", "ijklmnop"});
    // The chain takes all eight cells of row 0 and then four of row 1 from the right: 12 gems,
    // more than both shipped thresholds, 6 and 10.
    rules->matchTilesSelected(cellsAt({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {7, 1},
                                       {6, 1}, {5, 1}, {4, 1}}),
                              false);
    EXPECT_TRUE(rules->specialGemMarkers.empty());
    // The default -1 tells an attribute that was never set from one set to 0.
    EXPECT_EQ(rules->getAttr<int>("numberGemSpecialCreate", -1), 0);

    // The next call reads the files again; once thresholds are known it no longer does.
    files->addMemoryFile("data/gemSpecial.json", std::string("[5]"));
    // The scores change too, to show that a repeated read replaces a table that was already
    // filled: 7 becomes 8.
    files->addMemoryFile("data/score.json", std::string("{\"slime\": 8}"));
    loadData();
    EXPECT_EQ(rules->getSpecialGemData(), std::vector<int>{5});
    EXPECT_EQ(getSlimeScore().asInt(), 8);
    files->addMemoryFile("data/gemSpecial.json", std::string("[9]"));
    loadData();
    EXPECT_EQ(rules->getSpecialGemData(), std::vector<int>{5});
    // TearDown loads the tables again and must find the shipped files, not these.
    files->clearMemoryFiles();
}

} // namespace

namespace {

// Every "effect" a shipped catalogue entry or level definition names is a layout that builds
// (the rules show it when the object is erased).
TEST_F(RulesDataFiles, EveryShippedEffectNamesALayoutThatBuilds) {
    // Counts the matches so that a pattern that finds nothing cannot pass unnoticed.
    int named = 0;
    for (const char* file : {"data/tile.xml", "data/leveltmx.xml"}) {
        const std::string text = engine::FileUtils::getInstance()->getStringFromFile(file);
        ASSERT_FALSE(text.empty()) << file;
        // This searches the raw text, not parsed XML, so entries inside XML comments are checked
        // too. The iterator refers to both the text and the pattern, which must outlive the loop.
        const std::regex effect("effect=\"([^\"]*)\"");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), effect); it != std::sregex_iterator(); ++it) {
            const std::string path = (*it)[1];
            ++named;
            std::vector<std::string> lines;
            // A layout can build and still log a complaint, so the lines logged during the build
            // are collected and must be none.
            engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
            engine::Node* node = Factory::getNodeCSB(path, false);
            // The collecting sink refers to a vector that dies with this pass of the loop, so it
            // must be replaced before then.
            engine::setLogSink([](const std::string&) {});
            EXPECT_NE(node, nullptr) << file << ": " << path;
            EXPECT_TRUE(lines.empty()) << file << ": " << path << ": " << (lines.empty() ? "" : lines.front());
        }
    }
    EXPECT_GT(named, 0);
}

} // namespace
