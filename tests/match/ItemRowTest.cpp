// The booster records of "data/items.json": the two lists, the lookup by key, loading once,
// and damaged files that load what is sound.
#include "MatchTestSupport.h"

#include "engine/services/FileUtils.h"
#include "match/ItemRow.h"

#include <filesystem>
#include <fstream>

namespace {

// Builds one record as JSON text with twelve members, all of them strings. Neither key nor booster
// is escaped, so pass plain text. extra goes in just before the closing brace and must therefore
// start with its own comma, as in R"(,"marker":"first")".
std::string record(const std::string& key, const std::string& booster, const std::string& extra = "") {
    return R"({"key":")" + key + R"(","image":")" + key + R"(.png","name":"N","booster":")" + booster +
           R"(","note":"","target":"false","quantity1":"1","price1":"2","quantity2":"3","price2":"4",)" +
           R"("quantity3":"5","price3":"6")" + extra + "}";
}

// ItemRecords keeps what it loaded in static state that outlives a test, so the fixture clears it
// on both sides of each test and gives every test its own writable items.json.
class ItemRecordsFile : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        std::filesystem::create_directories(writableDir() + "data");
        // Replaces the search paths, so that "data/items.json" resolves to the file that write()
        // produces.
        engine::FileUtils::getInstance()->setSearchPaths({writableDir()});
        ItemRecords::clear();
    }
    void TearDown() override {
        ItemRecords::clear();
        MatchTest::TearDown();
    }
    // Replaces the whole file. The temporary stream closes at the end of the statement, so the
    // text is on disk before the next load reads it.
    void write(const std::string& text) { std::ofstream(writableDir() + "data/items.json", std::ios::trunc) << text; }
    // Keeps order and duplicates, so comparing the result checks the sequence as well as the
    // membership.
    static std::vector<std::string> keys(const std::vector<ItemRow>& rows) {
        std::vector<std::string> out;
        for (const ItemRow& row : rows) out.push_back(ItemRecords::text(row, "key"));
        return out;
    }
};

TEST_F(ItemRecordsFile, PreLevelAndInLevelListsKeepFileOrder) {
    // The booster text picks the list: "True", "yes" and "Yes" go to the pre-level one, while
    // "false", "1" and the empty text go to the in-level one. A "1" does not count as true here.
    write("[" + record("a", "True") + "," + record("b", "false") + "," + record("c", "yes") + "," +
          record("d", "1") + "," + record("e", "") + "," + record("f", "Yes") + "]");
    EXPECT_EQ(keys(ItemRecords::loadDataItemBooster()), (std::vector<std::string>{"a", "c", "f"}));
    EXPECT_EQ(keys(ItemRecords::loadDataItemInGame()), (std::vector<std::string>{"b", "d", "e"}));
    const ItemRow row = ItemRecords::getDataItemByKey("c");
    EXPECT_EQ(row.size(), 12u);
    EXPECT_EQ(ItemRecords::text(row, "image"), "c.png");
    EXPECT_EQ(ItemRecords::text(row, "price3"), "6");
}

TEST_F(ItemRecordsFile, LookupByKey) {
    write("[" + record("x", "false", R"(,"marker":"first")") + "," + record("", "false") + "," +
          record("x", "false") + "]");
    // Other members are ignored; the first of two equal keys answers.
    const ItemRow first = ItemRecords::getDataItemByKey("x");
    EXPECT_EQ(first.count("marker"), 0u);
    // An empty key is matched like any other and returns its full row of twelve members.
    EXPECT_EQ(ItemRecords::getDataItemByKey("").size(), 12u);
    // The lookup is case-sensitive, and a miss gives an empty row.
    EXPECT_TRUE(ItemRecords::getDataItemByKey("X").empty());
    // Records with equal keys are both kept: "x", "" and "x" make three.
    EXPECT_EQ(ItemRecords::loadedCount(), 3u);
}

TEST_F(ItemRecordsFile, TheFileIsReadOnce) {
    write("[" + record("a", "false") + "]");
    ItemRecords::loadDataItem();
    // Record b reaches the disk only after the first load, so its absence below shows that the
    // later calls answer from memory.
    write("[" + record("a", "false") + "," + record("b", "false") + "]");
    ItemRecords::loadDataItem();
    EXPECT_EQ(keys(ItemRecords::loadDataItemInGame()), std::vector<std::string>{"a"});
}

TEST_F(ItemRecordsFile, DamagedFilesLoadWhatIsSound) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> loaded;
    };
    // Sound records here carry "false" or "no", so they show up in the in-level list. In the last
    // case the three characters "6" with their quotes become a bare 6, which turns price3 into a
    // number and drops the whole record a, while b still loads.
    const std::vector<Case> cases = {
        {"empty file", "", {}},
        {"not JSON", "[{", {}},
        {"an object, not an array", "{\"a\":" + record("a", "false") + "}", {}},
        {"elements that are not objects", "[1,\"x\",null,[]," + record("a", "false") + "]", {"a"}},
        {"a member missing", R"([{"key":"a","image":"a.png"},)" + record("b", "false") + "]", {"b"}},
        {"a member that is not a string",
         "[" + record("a", "false").replace(record("a", "false").find("\"6\""), 3, "6") + "," + record("b", "no") + "]",
         {"b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, records loaded by one case would answer for the next.
        ItemRecords::clear();
        write(c.text);
        EXPECT_EQ(keys(ItemRecords::loadDataItemInGame()), c.loaded);
        EXPECT_TRUE(ItemRecords::getDataItemByKey("zzz").empty());
    }
    // A load that found nothing is tried again on the next call.
    ItemRecords::clear();
    write("not json");
    EXPECT_TRUE(ItemRecords::loadDataItemBooster().empty());
    write("[" + record("late", "true") + "]");
    EXPECT_EQ(keys(ItemRecords::loadDataItemBooster()), std::vector<std::string>{"late"});
}

TEST_F(ItemRecordsFile, TheShippedRecordsAreTheSevenActingBoosters) {
    // Leaves the fixture's writable folder for the fixture root, so the shipped items.json is
    // read.
    engine::FileUtils::getInstance()->setSearchPaths({fixtureRoot()});
    ItemRecords::clear();
    EXPECT_EQ(keys(ItemRecords::loadDataItemBooster()),
              (std::vector<std::string>{"plusthreemoves", "superjellys", "colorsplash"}));
    EXPECT_EQ(keys(ItemRecords::loadDataItemInGame()),
              (std::vector<std::string>{"watersplash", "colorburst", "rainbowjelly", "crossblast"}));
    // In the shipped data the target flag follows the list: off for each pre-level booster, on for
    // each in-level one.
    for (const ItemRow& row : ItemRecords::loadDataItemBooster()) EXPECT_FALSE(ItemRecords::flag(row, "target"));
    for (const ItemRow& row : ItemRecords::loadDataItemInGame()) {
        EXPECT_TRUE(ItemRecords::flag(row, "target"));
        EXPECT_FALSE(ItemRecords::text(row, "image").empty());
    }
}

} // namespace
