// Kit: random numbers through the rand() seam, ratio buckets, clock texts, JSON
// array lists, sprite-sheet lists and the configuration map.
#include "ServicesFixture.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/services/FileUtils.h"
#include "services/Kit.h"
#include "services/MConfig.h"
#include "services/TextForms.h"

#include <climits>
#include <list>

namespace {

using services_test::ServicesTest;

// Checks the Kit helpers and the configuration map against exact results. Random tests script the
// C generator first, so one known number runs through the scaling or the remainder and the result
// can be worked out by hand. Other tests put files into the engine's memory file system or point
// it at fixture or shipped resources before they load. The scripted generator and the
// configuration map outlast a single call, so the order of setup and loading matters.
class KitTest : public ServicesTest {
protected:
    void TearDown() override {
        // Done here and not at the end of a test, so that a scripted generator is removed even
        // when an assertion ends the test early.
        engine::random::setCRandSource(nullptr);
        ServicesTest::TearDown();
    }
    static void scriptRand(int value) {
        // The value is captured by copy because the generator is called after this method has
        // returned.
        engine::random::setCRandSource([value] { return value; });
    }
};

TEST_F(KitTest, RandomNumbersFromTheCGenerator) {
    scriptRand(32767);
    EXPECT_EQ(Kit::randomFloat(0, 1), 1.f); // both ends reachable
    EXPECT_EQ(Kit::randomFloat(2, 2), 2.f);
    scriptRand(0);
    EXPECT_EQ(Kit::randomFloat(0, 1), 0.f);
    // The sum is 49151. Without its bit of 32768 it leaves 16383, and 16383 / 32767 scaled to the
    // range 0 to 32767 gives 16383 again.
    scriptRand(32768 + 16383); // only the low 15 bits count
    EXPECT_FLOAT_EQ(Kit::randomFloat(0, 32767), 16383.f);

    scriptRand(17);
    // Ten values are possible, and 17 % 10 = 7 is added to the lower bound 0.
    EXPECT_EQ(Kit::randomInt(0, 9), 7);
    EXPECT_EQ(Kit::randomInt(3, 3), 3);
    EXPECT_EQ(Kit::randomInt(9, 0), 7);    // bounds given the wrong way round
    // Put in order, the bounds are 4 and 5, so the result is 4 + 17 % 2 = 5. Taken as given, the
    // count of values would be 4 - 5 + 1 = 0.
    EXPECT_EQ(Kit::randomInt(5, 4), 5);    // would divide by zero
    scriptRand(INT_MAX);
    // The range holds 2^32 values, more than an int can count. INT_MIN + 2147483647 gives -1.
    EXPECT_EQ(Kit::randomInt(INT_MIN, INT_MAX), -1); // the full range does not overflow
    engine::random::setCRandSource(nullptr);
    for (int i = 0; i < 200; ++i) {
        const int v = Kit::randomInt(-2, 2);
        EXPECT_GE(v, -2);
        EXPECT_LE(v, 2);
    }
}

TEST_F(KitTest, RatioBuckets) {
    const struct {
        float ratio;
        float bucket;
    } cases[] = {{1280.f / 720, 1.777f}, {1.5f, 1.5f},   {960.f / 720, 1.333f}, {1.4300001f, 1.5f},
                 {1.53f, 1.5f},          {1.6300001f, 1.666f}, {1.6f, 1.6f},     {1.2f, 1.2f},
                 // the float nearest 1.43 lies just below it, that of 1.63 too
                 {1.43f, 1.333f},        {1.63f, 1.6f}};
    // Compared exactly, because a bucket is a fixed constant and not a rounded ratio. Ratios such
    // as 1.2 that belong to no bucket come back unchanged.
    for (const auto& c : cases) EXPECT_EQ(Kit::ratioBucket(c.ratio), c.bucket) << c.ratio;
    EXPECT_FLOAT_EQ(Kit::ratioBucket(1560.f / 720), 1560.f / 720);

    installView(720, 1280);
    // The ratio is height over width: 1280 / 720 is about 1.778 and falls into the 1.777 bucket.
    EXPECT_EQ(Kit::getRatio(), 1.777f);
    installView(1080, 1620); // 720 x 1080 visible
    EXPECT_EQ(Kit::getRatio(), 1.5f);
}

TEST_F(KitTest, ClockTexts) {
    const struct {
        int seconds;
        const char* mss;
        const char* mmss;
        const char* hhmmss;
    } cases[] = {{65, "1:05", "01:05", "00:01:05"},
                 {5, "0:05", "00:05", "00:00:05"},
                 {3600, "60:00", "60:00", "01:00:00"},
                 {59, "0:59", "00:59", "00:00:59"},
                 {-5, "0:-05", "00:-05", "00:00:-05"}};
    for (auto c : cases) {
        EXPECT_EQ(Kit::convertSecondTo_MSS(c.seconds), c.mss);
        EXPECT_EQ(Kit::convertSecondTo_MMSS(c.seconds), c.mmss);
        EXPECT_EQ(Kit::convertSecondTo_HHMMSS(c.seconds), c.hhmmss);
    }
    int s = 59;
    EXPECT_EQ(Kit::convertSecondToFormat(s, "hhmmss"), "00:00:59");
    // Only the exact text "hhmmss" selects the form with hours. The other formats tried here fall
    // back to minutes and seconds.
    EXPECT_EQ(Kit::convertSecondToFormat(s, "hh"), "00:59");
    EXPECT_EQ(Kit::convertSecondToFormat(s, "hhmmssx"), "00:59");
}

TEST_F(KitTest, JsonArrayTextsAsLists) {
    using List = std::list<std::string>;
    // Strings and integers of 32 bits are kept as texts. The fraction, the boolean, null, the
    // nested array and 4294967296 are dropped without an error.
    EXPECT_EQ(Kit::convertJsonArrayStrToList(R"(["a", 2, 3.5, true, null, [1], 4294967296])"), (List{"a", "2"}));
    EXPECT_EQ(Kit::convertJsonArrayStrToList("[]"), List{});
    EXPECT_EQ(Kit::convertJsonArrayStrToList(""), List{});
    // Text that does not parse as an array comes back whole as the only item, so a plain value and
    // a cut-off array are treated alike.
    EXPECT_EQ(Kit::convertJsonArrayStrToList("abc"), List{"abc"});
    EXPECT_EQ(Kit::convertJsonArrayStrToList("5"), List{"5"});
    EXPECT_EQ(Kit::convertJsonArrayStrToList("[1,"), List{"[1,"});
}

TEST_F(KitTest, ReplaceString) {
    EXPECT_EQ(Kit::replaceString("aXbX", "X", "yy"), "ayybyy");
    EXPECT_EQ(Kit::replaceString("abc", "", "z"), "abc");     // would never end
    EXPECT_EQ(Kit::replaceString("aXa", "X", "XX"), "aXXa");   // replacement holds the pattern
    EXPECT_EQ(Kit::replaceString("aaaa", "aa", "a"), "a");     // until no occurrence is left
    // Replacing "ab" in "aab" leaves "ab", which holds the pattern again, so a second round gives
    // "b". The "XX" case above must not be repeated this way, or the text would grow without end.
    EXPECT_EQ(Kit::replaceString("aab", "ab", "b"), "b");      // one formed across the join
    EXPECT_EQ(Kit::replaceString("xabab", "ab", "Q"), "xQQ");
    const engine::Rect r = Kit::rectIntersection({0, 0, 10, 10}, {5, 5, 10, 10});
    EXPECT_EQ(r, engine::Rect(5, 5, 5, 5));
    // Rectangles that do not meet give a negative width, here 1 - 5 = -4, and not an empty
    // rectangle. A caller has to look at the sign of the size.
    EXPECT_LT(Kit::rectIntersection({0, 0, 1, 1}, {5, 5, 1, 1}).size.width, 0);
}

TEST_F(KitTest, SettingsShortcuts) {
    EXPECT_TRUE(Kit::loadBool("k", true));
    Kit::saveBool("k", false);
    Kit::saveInteger("n", 42);
    engine::SettingsStore::getInstance()->reset(); // back from the file
    EXPECT_FALSE(Kit::loadBool("k", true));
    EXPECT_EQ(Kit::loadInteger("n"), 42);
    EXPECT_EQ(Kit::loadInteger("missing"), 0);
}

TEST_F(KitTest, LoadsEverySheetListedUnderEachPlish) {
    const std::string dir = std::string(GAME_FIXTURES_DIR) + "/services/";
    engine::FileUtils::getInstance()->addMemoryFile(
        "data/loading.json",
        R"({"plish":[")" + dir + R"(sheet_a.plist"],"other":["x.plist"],"plish":[")" + dir +
            R"(sheet_b.plist", 5]})");
    Kit::loadResource("data/loading.json");
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    EXPECT_NE(frames->getSpriteFrameByName("a_frame.png"), nullptr);
    EXPECT_NE(frames->getSpriteFrameByName("b_frame.png"), nullptr);

    // A missing or damaged list loads nothing and keeps what was loaded.
    const std::size_t loaded = frames->getSpriteFrameCount();
    Kit::loadResource("data/missing.json");
    engine::FileUtils::getInstance()->addMemoryFile("data/bad.json", "{\"plish\":");
    Kit::loadResource("data/bad.json");
    EXPECT_EQ(frames->getSpriteFrameCount(), loaded);
    EXPECT_NE(frames->getSpriteFrameByName("a_frame.png"), nullptr);
}

TEST_F(KitTest, ConfigurationMap) {
    MConfig* config = MConfig::getInstance();
    config->loadFromFile(std::string(GAME_FIXTURES_DIR) + "/services/config_sample.xml");
    EXPECT_EQ(strTo<engine::Size>((*config)["tilesize"]), engine::Size(80, 96));
    EXPECT_FLOAT_EQ(strTo<float>((*config)["tilespeedfalling"]), 7.5f); // the later element wins
    EXPECT_EQ(strTo<int>((*config)["cagereducebonus"]), 0);              // no text
    EXPECT_EQ((*config)["speedTileTramsform"], "8");                      // deeper elements are not read
    EXPECT_EQ((*config)["timereadyereasetile"], "0.2");
    // Asked with count, because reading an absent key answers empty text, the same as an element
    // without text.
    EXPECT_EQ(config->count("nested"), 0u);
    EXPECT_EQ((*config)["missing"], "");

    // A second load changes nothing once the map holds an entry.
    MConfig::loadXmlFile();
    // This key is not in the sample, so a count of 0 shows that the second load added nothing.
    EXPECT_EQ(config->count("tileTMXsize"), 0u);
}

TEST_F(KitTest, ShippedConfigurationHasTheBoardKeys) {
    engine::FileUtils::getInstance()->setResourceRoot(std::string(GAME_SOURCE_DIR) + "/Resources");
    // Needs an empty map, since loading does nothing once an entry is there.
    MConfig::loadXmlFile();
    MConfig& config = *MConfig::getInstance();
    const char* keys[] = {"tilesize", "tileTMXsize", "tilespeedfalling", "tileaccelerationfalling",
                          "cagereducebonus", "tiledelayereasenormal", "tiledelayereasespecial",
                          "timereadyereasetile", "timereadyereasetilespecial", "speedTileTramsform"};
    // An absent key raises no error by itself, so the comparison with 0 is what shows that a
    // number was read.
    for (const char* key : keys) EXPECT_GT(strTo<float>(config[key]), 0.f) << key;
    EXPECT_EQ(strTo<engine::Size>(config["tilesize"]), engine::Size(90, 90));
}

} // namespace
