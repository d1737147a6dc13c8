// Map properties read into the level's fields, as tables of property texts.
#include "BoardTestSupport.h"

#include "engine/tmx/TMXTiledMap.h"

#include <gtest/gtest.h>

using boardtest::LevelHandle;

namespace {

// Any level works as the reader; the fixture's 7 x 6 map is the smallest.
class LevelProperties : public ::testing::Test {
protected:
    // Each test gets a fresh level, which matters because getDataRandom() also writes totalRandom
    // into it.
    LevelHandle level{1};
};

TEST_F(LevelProperties, RandomRangesTileTheTotalInJsonOrder) {
    struct Case {
        const char* text;
        float total;
        std::vector<std::tuple<std::string, std::string, float, float>> ranges;
    };
    // Each weight becomes a range that starts where the previous one ended: 30, 30 and 40 give 0
    // to 30, 30 to 60 and 60 to 100. When a group name appears twice, the later group replaces the
    // earlier one, yet the earlier weights stay in the total: 10 + 20 = 30, key 2 gets 10 to 30,
    // and nothing covers the stretch below 10. A weight that is not a number is left out and does
    // not move the total.
    const Case cases[] = {
        {R"({"gem":{"10":30,"11":30,"12":40}})", 100, {{"gem", "10", 0, 30}, {"gem", "11", 30, 60}, {"gem", "12", 60, 100}}},
        {R"({"gem":{"9":50,"10":50}})", 100, {{"gem", "9", 0, 50}, {"gem", "10", 50, 100}}},
        {R"({"gem":{"1":10},"gem":{"2":20}})", 30, {{"gem", "2", 10, 30}}},
        {R"({"gem":{"1":0,"2":2.5},"item":{"7":1}})", 3.5f, {{"gem", "1", 0, 0}, {"gem", "2", 0, 2.5f}, {"item", "7", 2.5f, 3.5f}}},
        {R"({"gem":{"1":"heavy","2":5},"bad":3})", 5, {{"gem", "2", 0, 5}}},
        {"not json", 0, {}},
        {"[1,2]", 0, {}},
    };
    for (const auto& c : cases) {
        Level::RandomTable table = level->getDataRandom(c.text);
        // The total is a side result of the call above, so it is read before getDataRandom() runs
        // again.
        EXPECT_FLOAT_EQ(level->totalRandom, c.total) << c.text;
        // Counting every range catches extra entries, which the loop over the expected ones would
        // miss.
        std::size_t count = 0;
        for (const auto& group : table) count += group.second.size();
        EXPECT_EQ(count, c.ranges.size()) << c.text;
        for (const auto& [group, key, low, high] : c.ranges) {
            // Stops before the lookups below, where operator[] would create a missing entry and
            // compare zeros.
            ASSERT_TRUE(table.count(group) && table[group].count(key)) << c.text << " " << group << "/" << key;
            EXPECT_FLOAT_EQ(table[group][key].first, low) << c.text;
            EXPECT_FLOAT_EQ(table[group][key].second, high) << c.text;
        }
    }
    // Keys are kept in byte order: "10" before "9".
    Level::RandomTable table = level->getDataRandom(R"({"gem":{"9":50,"10":50}})");
    EXPECT_EQ(table["gem"].begin()->first, "10");
}

TEST_F(LevelProperties, DrawsPickTheFirstKeyInNameOrderAtABoundary) {
    Level::RandomTable table = level->getDataRandom(R"({"gem":{"1":50,"2":50},"item":{"19":10}})");
    EXPECT_EQ(Level::pickChild(table, 0), std::make_pair(std::string("gem"), std::string("1")));
    // Both ends of a range belong to it, so 50 lies in 0 to 50 and in 50 to 100; the first key in
    // name order wins.
    EXPECT_EQ(Level::pickChild(table, 50), std::make_pair(std::string("gem"), std::string("1")));
    EXPECT_EQ(Level::pickChild(table, 50.01f), std::make_pair(std::string("gem"), std::string("2")));
    EXPECT_EQ(Level::pickChild(table, 100), std::make_pair(std::string("gem"), std::string("2")));
    // The item range follows the gem ranges, from 100 to 110.
    EXPECT_EQ(Level::pickChild(table, 105), std::make_pair(std::string("item"), std::string("19")));
    EXPECT_EQ(Level::pickChild({}, 3), std::make_pair(std::string(), std::string()));
    Level::RandomTable nine = level->getDataRandom(R"({"gem":{"9":50,"10":50}})");
    // Ranges are dealt out in text order but searched in byte order. Here 9 holds 0 to 50 and 10
    // holds 50 to 100; the draw of 50 fits both, and 10 is looked at first.
    EXPECT_EQ(Level::pickInGroup(nine["gem"], 50), "10");
    EXPECT_EQ(Level::pickInGroup(nine["gem"], 10), "9");
    // A draw above the last range gives an empty key, so callers have to expect one.
    EXPECT_EQ(Level::pickInGroup(nine["gem"], 101), "");
}

TEST_F(LevelProperties, MissionsConvertValuesByKindAndCheckTypes) {
    // The kind decides the conversion: score stays a number, gemconnect becomes a list of
    // one-entry maps keyed by colour name, and a text value is looked up as a definition id.
    engine::ValueMap missions = level->getDataMission(
        R"({"score":1000,"gemconnect":{"1":20,"2":"many"},"cage":"5","slime":"404","item":1.5,"block":true})");
    EXPECT_EQ(missions["score"].asInt(), 1000);
    ASSERT_EQ(missions["gemconnect"].getType(), engine::Value::Type::VECTOR);
    const auto& list = missions["gemconnect"].asValueVector();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].asValueMap().at("red").asInt(), 20);
    // The entry stays in the list with a count of 0 instead of being dropped.
    EXPECT_EQ(list[1].asValueMap().at("blue").asInt(), 0);  // a count that is not an integer
    EXPECT_EQ(missions["cage"].asString(), "cnt");
    EXPECT_EQ(missions["slime"].asString(), "");  // no such definition
    // operator[] yields a null value for an absent key too, so this holds whether the entry was
    // stored as null or left out.
    EXPECT_TRUE(missions["item"].isNull());
    EXPECT_TRUE(missions["block"].isNull());
    EXPECT_TRUE(level->getDataMission("nonsense").empty());
}

TEST_F(LevelProperties, LimitStarsAndScrollingTable) {
    using Mode = std::pair<std::string, int>;
    EXPECT_EQ(level->getDataTypeMap(R"({"moves":25})"), Mode("moves", 25));
    EXPECT_EQ(level->getDataTypeMap(R"({"time":90,"moves":20})"), Mode("time", 90));
    EXPECT_EQ(level->getDataTypeMap("{}"), Mode("", 0));
    // The limit must be a JSON integer: the text "25" and the fraction 2.5 both read as no limit.
    EXPECT_EQ(level->getDataTypeMap(R"({"moves":"25"})"), Mode("", 0));
    EXPECT_EQ(level->getDataTypeMap(R"({"moves":2.5})"), Mode("", 0));
    EXPECT_EQ(level->getDataTypeMap(""), Mode("", 0));

    EXPECT_EQ(level->getDataStars("[1500,3000,4500]"), (std::vector<int>{1500, 3000, 4500}));
    // Entries that are not integers are dropped and the rest move up, so 4500 becomes the second
    // star; the list can be shorter than the text suggests.
    EXPECT_EQ(level->getDataStars(R"([1500,"x",2.5,4500])"), (std::vector<int>{1500, 4500}));
    EXPECT_TRUE(level->getDataStars("{}").empty());
    EXPECT_TRUE(level->getDataStars("").empty());

    EXPECT_EQ(level->getDataScrollMap("37"), "37");
    EXPECT_EQ(level->getDataScrollMap(R"({"type":"37"})"), "37");
    // Only a text under "type" is unwrapped. A number there leaves the whole input as the answer,
    // just as plain text passes through unchanged.
    EXPECT_EQ(level->getDataScrollMap(R"({"type":37})"), R"({"type":37})");
    EXPECT_EQ(level->getDataScrollMap("slime"), "slime");
    EXPECT_EQ(level->getDataScrollMap(""), "");
}

TEST(LevelPropertiesFromMap, EveryPropertyOfTheFixtureMap) {
    LevelHandle level(2);
    ASSERT_NE(level.get(), nullptr);
    EXPECT_FLOAT_EQ(level->totalRandom, 107);
    EXPECT_EQ(level->typeMap, std::make_pair(std::string("moves"), 25));
    EXPECT_EQ(level->stars, (std::vector<int>{1500, 3000, 4500}));
    EXPECT_EQ(level->scrollMap, std::make_pair(std::string("cage"), std::string("cage")));
    EXPECT_EQ(level->tutBooster, std::make_pair(std::string("hammer"), std::string("text")));
    EXPECT_EQ(level->bombInfo, engine::Vec2(5, 2));
    EXPECT_EQ(level->missions.at("cage").asString(), "cnt");

    // A property that the map lacks leaves its field at the empty default.
    LevelHandle bare(1);  // only "random"
    EXPECT_EQ(bare->typeMap, std::make_pair(std::string(), 0));
    EXPECT_TRUE(bare->stars.empty());
    EXPECT_EQ(bare->tutBooster, std::make_pair(std::string(), std::string()));
    EXPECT_EQ(bare->bombInfo, engine::Vec2(0, 0));
}

// The properties as a level reads them from its map: each case is one map whose only
// property is the given text.
TEST(LevelPropertiesFromMap, PropertyTextsThroughTheReader) {
    struct Case {
        const char* name;
        const char* text;
        std::pair<std::string, std::string> scrollMap, tutBooster;
        engine::Vec2 bombInfo;
        std::pair<std::string, int> typeMap;
    };
    using Texts = std::pair<std::string, std::string>;
    const Texts none{"", ""};
    // Each row names the expected value of all four fields, though its map sets just one, so a
    // property that leaks into another field also fails. tutBooster needs exactly two entries;
    // three give an empty pair. For scrollMap the id 12 resolves to the cage whether it comes
    // plain or inside an object, and an unknown id such as 404 gives an empty pair.
    const Case cases[] = {
        {"tutBooster", R"(["hammer","text"])", none, {"hammer", "text"}, {}, {"", 0}},
        {"tutBooster", R"(["hammer","text","more"])", none, none, {}, {"", 0}},
        {"tutBooster", "", none, none, {}, {"", 0}},
        {"bombInfo", "2x5", none, none, {2, 5}, {"", 0}},
        {"bombInfo", "", none, none, {0, 0}, {"", 0}},
        {"scrollMap", "12", {"cage", "cage"}, none, {}, {"", 0}},
        {"scrollMap", R"({"kind":"12"})", {"cage", "cage"}, none, {}, {"", 0}},
        {"scrollMap", "404", none, none, {}, {"", 0}},
        {"scrollMap", "", none, none, {}, {"", 0}},
        {"typeMap", R"({"time":90})", none, none, {}, {"time", 90}},
        {"typeMap", "[90]", none, none, {}, {"", 0}},
    };
    // One level serves all cases, so loadPropertiesMap() must also clear old values: the second
    // row expects an empty tutBooster right after the first has filled it.
    LevelHandle level(1);
    ASSERT_NE(level.get(), nullptr);
    for (const auto& c : cases) {
        // The value attribute is in single quotes because the JSON texts contain double quotes; a
        // case text with an apostrophe, an ampersand or a less-than sign would need escaping.
        const std::string xml = std::string(R"(<map version="1.10" orientation="orthogonal" width="1" height="1" )") +
                                R"(tilewidth="64" tileheight="64"><properties><property name=")" + c.name +
                                "\" value='" + c.text + "'/></properties></map>";
        engine::TMXTiledMap* map = engine::TMXTiledMap::createWithXML(xml, "maps/inline.tmx");
        ASSERT_NE(map, nullptr) << xml;
        // The level holds its own reference to its map. The new map is retained for it and the old
        // one released before the pointer is overwritten, which keeps the counts balanced.
        map->retain();
        level->tmxMap->release();
        level->tmxMap = map;
        // Reads from tmxMap, so the new map has to be in place first.
        level->loadPropertiesMap();
        const std::string what = std::string(c.name) + " = " + c.text;
        EXPECT_EQ(level->scrollMap, c.scrollMap) << what;
        EXPECT_EQ(level->tutBooster, c.tutBooster) << what;
        EXPECT_EQ(level->bombInfo, c.bombInfo) << what;
        EXPECT_EQ(level->typeMap, c.typeMap) << what;
    }
    boardtest::drain();
}

} // namespace
