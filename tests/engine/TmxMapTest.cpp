// Tile maps as the Tiled editor saves them: the four layer encodings, tilesets,
// properties, object positions measured upward, templates, group layers, shapes, list
// properties, and damaged input.

#include "support/EngineTest.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "engine/tmx/TMXLayerData.h"
#include "engine/tmx/TMXTiledMap.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <string>
#include <vector>

using engine::TMXLayer;
using engine::TMXTiledMap;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

namespace {

// Collects the log lines of each test, because the loader reports bad input by a null map and a
// line in the log. Several tests count these lines exactly, so an extra message fails them as well
// as a missing one.
class TmxTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        // The sink captures this fixture, so it is removed before the fixture is destroyed. A
        // later log line would otherwise write into a dead object.
        engine::setLogSink(nullptr);
        EngineTest::TearDown();
    }

    // Gives null when the map cannot be loaded, so the tests assert on the result before they use
    // it.
    static TMXTiledMap* load(const std::string& name) { return TMXTiledMap::create("engine/tmx/" + name); }

    static ValueMap objectNamed(TMXTiledMap* map, const std::string& group, const std::string& name) {
        engine::TMXObjectGroup* g = map->getObjectGroup(group);
        // A missing group gives an empty map, so a following at() throws and fails the test
        // instead of going through a null pointer.
        return g ? g->getObject(name) : ValueMap{};
    }

    // The board's rule for map objects: a pixel point to a cell, truncating.
    static Vec2 cellOf(float x, float y, float tile) {
        // With 64-pixel tiles the point (160, 96) gives 2.5 and 1.5, hence cell (2, 1). Truncation
        // goes toward zero, which equals rounding down only for points that are not negative.
        return Vec2(std::trunc(x / tile), std::trunc(y / tile));
    }

    std::vector<std::string> logLines;
};

// --- encodings ---------------------------------------------------------------------------

class TmxEncodingTest : public TmxTest, public ::testing::WithParamInterface<const char*> {};

// Runs once for each encoding and compares the result with the CSV map. For the CSV file itself
// that comparison proves little, which is why sizes, counts and child names are also checked
// against fixed values.
TEST_P(TmxEncodingTest, LoadsTheSameMapAsTheCsvForm) {
    TMXTiledMap* reference = load("encoding_csv.tmx");
    TMXTiledMap* map = load(GetParam());
    ASSERT_NE(reference, nullptr);
    // The guard is needed because a failed load might have logged nothing, and back() on an empty
    // vector is undefined.
    ASSERT_NE(map, nullptr) << (logLines.empty() ? "" : logLines.back());

    EXPECT_EQ(map->getMapSize(), engine::Size(5, 4));
    EXPECT_EQ(map->getTileSize(), engine::Size(64, 64));
    // The size in pixels is the map size times the tile size: 5 * 64 = 320 and 4 * 64 = 256.
    EXPECT_EQ(map->getContentSize(), engine::Size(320, 256));
    EXPECT_EQ(map->getProperties(), reference->getProperties());
    // Fatal, because the loop below indexes two layers in both maps.
    ASSERT_EQ(map->getLayers().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        TMXLayer* layer = map->getLayers()[i];
        TMXLayer* expected = reference->getLayers()[i];
        EXPECT_EQ(layer->getLayerName(), expected->getLayerName());
        // The whole array is compared, so a wrong byte order or a shifted cell shows up wherever
        // it occurs.
        EXPECT_EQ(layer->getRawTiles(), expected->getRawTiles()) << layer->getLayerName();
        EXPECT_EQ(layer->getProperties(), expected->getProperties());
    }
    // Layers are the map's children, in file order.
    ASSERT_EQ(map->getChildrenCount(), 2u);
    EXPECT_EQ(map->getChildren()[0]->getName(), "ground");
    EXPECT_EQ(map->getChildren()[1]->getName(), "items");

    ASSERT_EQ(map->getTilesets().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& ts = map->getTilesets()[i];
        const auto& expected = reference->getTilesets()[i];
        EXPECT_EQ(ts.name, expected.name);
        EXPECT_EQ(ts.firstGid, expected.firstGid);
        EXPECT_EQ(ts.tileSize, expected.tileSize);
        EXPECT_EQ(ts.tileCount, expected.tileCount);
        EXPECT_EQ(ts.columns, expected.columns);
        EXPECT_EQ(ts.imageSource, expected.imageSource);
    }
    ASSERT_NE(map->getObjectGroup("value"), nullptr);
    EXPECT_EQ(map->getObjectGroup("value")->getObjects(), reference->getObjectGroup("value")->getObjects());
    // googletest evaluates the streamed message only when the check fails, so front() is never
    // called on an empty vector here.
    EXPECT_TRUE(logLines.empty()) << logLines.front();
}

INSTANTIATE_TEST_SUITE_P(AllFourForms, TmxEncodingTest,
                         ::testing::Values("encoding_csv.tmx", "encoding_base64.tmx", "encoding_zlib.tmx",
                                           "encoding_gzip.tmx"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             const std::string file = info.param;
                             // A generated test name may not contain a dot, so the file extension
                             // is cut off. The part that remains must differ between the four
                             // files.
                             return file.substr(0, file.find('.'));  // "encoding_csv"
                         });

TEST_F(TmxTest, GidsCountRowsFromTheTopAndMaskTheFlipBits) {
    TMXTiledMap* map = load("encoding_gzip.tmx");
    ASSERT_NE(map, nullptr);
    TMXLayer* ground = map->getLayer("ground");
    TMXLayer* items = map->getLayer("items");
    ASSERT_NE(ground, nullptr);
    ASSERT_NE(items, nullptr);

    // Column and row are floats because a lookup takes a Vec2, which lets the table hold
    // fractional positions too.
    struct Case { float col, row; uint32_t groundGid, itemGid, itemFlags; };
    // Tiled keeps its flip flags in the top bits of a stored gid. A cell saved as 0xE0000040 must
    // come apart into gid 64 (0x40) and flags 0xE0000000. The last three rows lie outside the 5 by
    // 4 layer and must give gid 0 and flags 0.
    const Case cases[] = {
        {0, 0, 1, 20, 0},
        {4, 0, 5, 0, 0},
        {1, 1, 7, 21, 0x80000000u},
        {2, 2, 0, 22, 0x60000000u},
        {0, 3, 65, 0, 0},
        {4, 3, 3, 64, 0xE0000000u},
        {1.75f, 1.5f, 7, 21, 0x80000000u},  // fractions truncate
        {5, 0, 0, 0, 0},                    // outside the layer
        {0, 4, 0, 0, 0},
        {-1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Starts from a value no case expects, so a lookup that leaves the flags untouched, for
        // instance outside the layer, is caught.
        uint32_t flags = 123;
        // The flags argument is optional. This call leaves it out and still has to receive the gid
        // on its own.
        EXPECT_EQ(ground->getTileGIDAt(Vec2(c.col, c.row)), c.groundGid) << c.col << "," << c.row;
        EXPECT_EQ(items->getTileGIDAt(Vec2(c.col, c.row), &flags), c.itemGid) << c.col << "," << c.row;
        EXPECT_EQ(flags, c.itemFlags) << c.col << "," << c.row;
    }
    EXPECT_EQ(items->getLayerSize(), engine::Size(5, 4));
    EXPECT_EQ(items->getProperty("depth").asInt(), 3);
    // An unknown property gives a null value rather than an error, so callers can test for it.
    EXPECT_TRUE(items->getProperty("missing").isNull());
    // 0.5 * 255 is 127.5, which is rounded up to 128 rather than cut to 127.
    EXPECT_EQ(items->getOpacity(), 128);  // opacity="0.5"
}

TEST_F(TmxTest, ExternalTilesetIsReadNextToTheMap) {
    TMXTiledMap* map = load("encoding_zlib.tmx");
    ASSERT_NE(map, nullptr);
    const auto& ts = map->getTilesets().at(0);
    // The map names its tileset relative to itself, so the map's directory is put in front.
    EXPECT_EQ(ts.sourceFile, "engine/tmx/board.tsx");
    EXPECT_EQ(ts.name, "board");
    EXPECT_EQ(ts.tileCount, 64);
    EXPECT_EQ(ts.imageSize, engine::Size(512, 512));
    // The first tileset holds 64 tiles and starts at gid 1, so it takes up 1 to 64 and the second
    // can start at 65.
    EXPECT_EQ(map->getTilesets().at(1).firstGid, 65u);
}

TEST_F(TmxTest, MissingExternalTilesetCostsOnlyItsDetails) {
    std::string xml = engine::FileUtils::getInstance()->getStringFromFile("engine/tmx/encoding_zlib.tmx");
    // The XML is unchanged, but the path passed with it moves the place where board.tsx is looked
    // for. Nothing is found there, although the map itself is intact.
    TMXTiledMap* map = TMXTiledMap::createWithXML(xml, "elsewhere/map.tmx");
    ASSERT_NE(map, nullptr);
    // The first gid is written in the map and survives, while the name stands in the external file
    // and stays empty. The layer data needs only the gids, so its cells remain readable.
    EXPECT_EQ(map->getTilesets().at(0).firstGid, 1u);
    EXPECT_EQ(map->getTilesets().at(0).name, "");
    EXPECT_EQ(map->getLayer("ground")->getTileGIDAt(Vec2(0, 3)), 65u);
    ASSERT_EQ(logLines.size(), 1u);
    // The log must name the resolved path, which tells a maintainer where the loader actually
    // looked.
    EXPECT_NE(logLines[0].find("elsewhere/board.tsx"), std::string::npos) << logLines[0];
}

// --- properties and objects ----------------------------------------------------------------

TEST_F(TmxTest, MapPropertiesTakeTheValueAttributeOrTheElementText) {
    TMXTiledMap* map = load("objects.tmx");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getProperty("bombInfo").asString(), "2x5");
    EXPECT_EQ(map->getProperty("note").asString(), "first line\nsecond line");
    EXPECT_EQ(map->getProperty("random").asString(), "{\"gem\":{\"1\":50,\"2\":50}}");
    // Kept as written: the board reads it as text and as a number.
    EXPECT_EQ(map->getProperty("scrollMap").asString(), "37");
    EXPECT_EQ(map->getProperty("scrollMap").asInt(), 37);
    // The exact count makes sure that the four properties read above are the only ones, with
    // nothing added by the loader.
    EXPECT_EQ(map->getProperties().size(), 4u);
}

TEST_F(TmxTest, PolylinePathGivesTheCellsTheBoardExpects) {
    TMXTiledMap* map = load("objects.tmx");
    ASSERT_NE(map, nullptr);
    const ValueVector& paths = map->getObjectGroup("paths")->getObjects();
    ASSERT_EQ(paths.size(), 1u);
    const ValueMap& path = paths[0].asValueMap();
    // Positions are compared as float values, the kind in which the object map holds them.
    EXPECT_EQ(path.at("x"), Value(32.0f));
    EXPECT_EQ(path.at("y"), Value(32.0f));  // 10 rows * 64 - 608, upward
    EXPECT_EQ(path.at("type").asString(), "");
    const ValueVector& points = path.at("polylinePoints").asValueVector();
    ASSERT_EQ(points.size(), 4u);
    // Offsets as written (y downward): the board subtracts them from the upward y.
    EXPECT_EQ(points[2].asValueMap().at("x"), Value(128.0f));
    EXPECT_EQ(points[2].asValueMap().at("y"), Value(-64.0f));
    // Cells that follow from the start (32, 32). The third point has the offset (128, -64), so x
    // is 32 + 128 = 160 and y is 32 - (-64) = 96. Divided by 64 and truncated that is cell (2, 1).
    const Vec2 expectedCells[] = {{0, 0}, {2, 0}, {2, 1}, {3, 1}};
    for (std::size_t i = 0; i < points.size(); ++i) {
        const ValueMap& p = points[i].asValueMap();
        // x is added but y is subtracted, because the object's own y counts upward while the
        // offsets keep the file's downward direction. Adding both would send the path the wrong
        // way.
        Vec2 cell = cellOf(path.at("x").asFloat() + p.at("x").asFloat(),
                           path.at("y").asFloat() - p.at("y").asFloat(), 64);
        EXPECT_EQ(cell, expectedCells[i]) << "point " << i;
    }
}

TEST_F(TmxTest, ValueObjectsCarryPositionsNamesTypesAndProperties) {
    TMXTiledMap* map = load("objects.tmx");
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->getObjectGroup("value")->getObjects().size(), 3u);

    ValueMap cage = objectNamed(map, "value", "3");
    EXPECT_EQ(cage.at("type").asString(), "cage");
    EXPECT_EQ(cellOf(cage.at("x").asFloat(), cage.at("y").asFloat(), 64), Vec2(1, 1));
    // Exactly the editor's attributes, with width and height 0 for a bare object.
    std::vector<std::string> keys;
    for (const auto& entry : cage) keys.push_back(entry.first);
    // The comparison relies on the map being walked in key order, so the expected names are listed
    // alphabetically.
    EXPECT_EQ(keys, (std::vector<std::string>{"height", "id", "name", "type", "width", "x", "y"}));
    EXPECT_EQ(cage.at("width"), Value(0.0f));
    EXPECT_EQ(cage.at("id"), Value(2));

    // Newer editors write "class" in place of "type".
    ValueMap tele = objectNamed(map, "value", "[3,\"out\"]");
    EXPECT_EQ(tele.at("type").asString(), "tele");
    EXPECT_EQ(tele.at("y"), Value(608.0f));
    EXPECT_EQ(tele.at("width"), Value(64.0f));
    // 608 / 64 is 9.5, so this object lies in row 9, the topmost of ten rows when counting upward.
    EXPECT_EQ(cellOf(tele.at("x").asFloat(), tele.at("y").asFloat(), 64), Vec2(7, 9));

    // Custom properties join the object; the editor's own attributes win a clash.
    ValueMap enemy = objectNamed(map, "value", "5");
    EXPECT_EQ(enemy.at("hp").asInt(), 3);
    // The fraction is kept. Rounding to whole pixels is left to whoever turns the position into a
    // cell.
    EXPECT_EQ(enemy.at("x"), Value(224.5f));
    EXPECT_EQ(enemy.at("y"), Value(543.75f));
}

TEST_F(TmxTest, TutorialGroupsInsideGroupLayersAndOtherShapes) {
    TMXTiledMap* map = load("objects.tmx");
    ASSERT_NE(map, nullptr);
    // The group sits inside a group layer, yet it is found by its own name alone, without naming
    // the parent.
    ASSERT_NE(map->getObjectGroup("tg"), nullptr);
    ValueMap connect = objectNamed(map, "tg", "tut_connect");
    // The type is the text "null" as written in the map, not an absent or null value.
    EXPECT_EQ(connect.at("type").asString(), "null");
    EXPECT_EQ(connect.at("message").asString(), "Connect three\nor more gems");
    EXPECT_EQ(connect.at("polylinePoints").asValueVector().size(), 3u);
    ValueMap hand = objectNamed(map, "tg", "tut_hand");
    EXPECT_EQ(hand.at("y"), Value(288.0f));
    // A key is present only for objects that have such a shape, so code must use count() or find()
    // before at().
    EXPECT_EQ(hand.count("polylinePoints"), 0u);

    ValueMap area = objectNamed(map, "shapes", "area");
    EXPECT_EQ(area.at("y"), Value(640.0f));
    EXPECT_EQ(area.at("height"), Value(64.0f));
    EXPECT_EQ(area.at("rotation"), Value(15.0f));
    ValueMap tri = objectNamed(map, "shapes", "tri");
    // A closed polygon is stored under "points" and an open line under "polylinePoints", which is
    // how the two are told apart.
    const ValueVector& points = tri.at("points").asValueVector();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[2].asValueMap().at("x"), Value(-64.0f));
    // Polygon offsets keep the file's downward y as well, so 64 here means below the object's
    // position.
    EXPECT_EQ(points[2].asValueMap().at("y"), Value(64.0f));

    EXPECT_EQ(map->getObjectGroup("missing"), nullptr);
    EXPECT_EQ(map->getLayer("missing"), nullptr);
    // The object groups are not counted as tile layers, however many of them the map has.
    ASSERT_EQ(map->getLayers().size(), 1u);
}

TEST_F(TmxTest, EveryShippedLevelMapLoads) {
    // Moves the lookup from the test data to the game's own resources, so helpers that load from
    // "engine/tmx/" are not used in this test.
    engine::FileUtils::getInstance()->setResourceRoot(std::string(GAME_SOURCE_DIR) + "/Resources/");
    int level = 1;
    for (;; ++level) {
        std::string path = "maps/map_" + std::to_string(level) + ".tmx";
        // The first number without a file ends the loop. A gap in the numbering would therefore
        // hide all maps after it.
        if (!engine::FileUtils::getInstance()->isFileExist(path)) break;
        TMXTiledMap* map = TMXTiledMap::create(path);
        ASSERT_NE(map, nullptr) << path << ": " << (logLines.empty() ? "" : logLines.back());
        EXPECT_FALSE(map->getLayers().empty()) << path;
        // Each shipped map must stay within 8 columns and 50 rows, so a larger level has to change
        // this test as well.
        EXPECT_LE(map->getMapSize().width, 8) << path;
        EXPECT_LE(map->getMapSize().height, 50) << path;
    }
    // The loop stops on the first missing number, so the last map loaded is level - 1. The lower
    // bound also catches a wrong resource root, with which the loop would end at once and test
    // nothing.
    EXPECT_GE(level - 1, 20);  // the maps are numbered without gaps
}

// --- what the editor writes beyond the plain forms ------------------------------------------

TEST_F(TmxTest, TemplateObjectsTakeWhatTheInstanceDoesNotWrite) {
    TMXTiledMap* map = load("templates.tmx");
    ASSERT_NE(map, nullptr);
    // Only the missing template is logged, and its object keeps what it writes itself.
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("engine/tmx/templates/none.tx"), std::string::npos) << logLines[0];
    ValueMap lost = objectNamed(map, "value", "lost");
    EXPECT_EQ(lost.at("id"), Value(5));
    EXPECT_EQ(lost.at("y"), Value(240.0f));

    // Fetched by position because the instance writes no name of its own. The name "cage" comes
    // from the template.
    ValueMap plain = map->getObjectGroup("value")->getObjects().at(0).asValueMap();
    EXPECT_EQ(plain.at("name").asString(), "cage");
    EXPECT_EQ(plain.at("type").asString(), "cage");
    EXPECT_EQ(plain.at("x"), Value(64.0f));
    EXPECT_EQ(plain.at("y"), Value(128.0f));  // 256 - 128: the position is the instance's
    EXPECT_EQ(plain.at("width"), Value(64.0f));
    // The height is not taken off the position: y stays at 256 - 128 = 128 although the object is
    // 48 high.
    EXPECT_EQ(plain.at("height"), Value(48.0f));
    EXPECT_EQ(plain.at("rotation"), Value(90.0f));
    // gid 3 of the template's board.tsx (firstgid 1) is gid 7 where the map puts board.tsx at 5.
    EXPECT_EQ(plain.at("gid"), Value(7));
    EXPECT_EQ(plain.at("hp").asString(), "2");
    EXPECT_EQ(plain.at("colour").asString(), "red");

    // Found by the instance's own name, which has replaced the template's.
    ValueMap strong = objectNamed(map, "value", "strong cage");
    EXPECT_EQ(strong.at("height"), Value(64.0f));
    EXPECT_EQ(strong.at("width"), Value(64.0f));
    // Properties are merged one by one: the instance replaces hp, while colour still comes from
    // the template.
    EXPECT_EQ(strong.at("hp").asString(), "5");
    EXPECT_EQ(strong.at("colour").asString(), "red");
    EXPECT_EQ(strong.at("gid"), Value(7));

    // Shapes: the template's unless the instance writes its own.
    const ValueVector& objects = map->getObjectGroup("value")->getObjects();
    ValueMap spot = objects.at(2).asValueMap();
    EXPECT_EQ(spot.at("type").asString(), "marker");
    EXPECT_EQ(spot.count("point"), 1u);
    // A template without a tile must not leave a gid behind, since its presence marks a tile
    // object.
    EXPECT_EQ(spot.count("gid"), 0u);
    ValueMap exit = objects.at(3).asValueMap();
    EXPECT_EQ(exit.at("name").asString(), "spot");
    EXPECT_EQ(exit.at("type").asString(), "exit");
    EXPECT_EQ(exit.count("ellipse"), 1u);
    // The instance draws an ellipse, so the template's point has to go. Keeping both keys would
    // make the shape ambiguous.
    EXPECT_EQ(exit.count("point"), 0u);
}

TEST_F(TmxTest, GroupLayersPassVisibilityOpacityAndOffsetOn) {
    TMXTiledMap* map = load("groups.tmx");
    ASSERT_NE(map, nullptr);
    struct Case {
        const char* layer;
        bool visible;
        uint8_t opacity;
        Vec2 offset;
    } cases[] = {
        {"top", true, 128, Vec2(3, 4)},           // its own only
        {"hidden", false, 64, Vec2(111, 22)},     // 0.5 x 0.5, offsets of both groups and its own
        {"faded", true, 102, Vec2(10, 20)},       // 0.5 x 0.8
    };
    // Opacities are multiplied along the chain and then scaled to a byte: 0.5 * 0.5 * 255 = 63.75
    // gives 64, and 0.5 * 0.8 * 255 gives 102. Visibility works differently, as one hidden link
    // hides the layer.
    for (const Case& c : cases) {
        // Adds the layer's name to any failure in this round, since the checks themselves do not
        // say which case they belong to.
        SCOPED_TRACE(c.layer);
        TMXLayer* layer = map->getLayer(c.layer);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->isVisible(), c.visible);
        EXPECT_EQ(layer->getOpacity(), c.opacity);
        EXPECT_EQ(layer->getOffset(), c.offset);
        EXPECT_EQ(layer->getPosition(), Vec2(c.offset.x, -c.offset.y));  // the node counts y upward
    }
    engine::TMXObjectGroup* shapes = map->getObjectGroup("shapes");
    ASSERT_NE(shapes, nullptr);
    EXPECT_TRUE(shapes->isVisible());
    // An object group keeps its opacity as a fraction from 0 to 1, whereas a tile layer holds a
    // byte up to 255.
    EXPECT_FLOAT_EQ(shapes->getOpacity(), 0.5f);
    // The group's offset is kept apart and keeps the file's downward y. A caller who wants the
    // shifted position must apply it to the objects.
    EXPECT_EQ(shapes->getPositionOffset(), Vec2(6, 20));
    // The objects keep their own coordinates.
    EXPECT_EQ(shapes->getObject("box").at("x"), Value(64.0f));
}

TEST_F(TmxTest, EllipsesAndPointsAreToldFromRectangles) {
    TMXTiledMap* map = load("groups.tmx");
    ASSERT_NE(map, nullptr);
    engine::TMXObjectGroup* shapes = map->getObjectGroup("shapes");
    ASSERT_NE(shapes, nullptr);
    // The shape is marked by a key with the value true, and the other marker must be absent.
    EXPECT_EQ(shapes->getObject("round").at("ellipse"), Value(true));
    EXPECT_EQ(shapes->getObject("round").count("point"), 0u);
    EXPECT_EQ(shapes->getObject("spot").at("point"), Value(true));
    EXPECT_EQ(shapes->getObject("spot").count("ellipse"), 0u);
    ValueMap box = shapes->getObject("box");
    // A rectangle has no marker of its own. It is recognised by the lack of all four shape keys,
    // so the sum of their counts has to be 0.
    EXPECT_EQ(box.count("ellipse") + box.count("point") + box.count("points") + box.count("polylinePoints"), 0u);
}

TEST_F(TmxTest, ListPropertiesKeepTheirItemsInOrder) {
    TMXTiledMap* map = load("groups.tmx");
    ASSERT_NE(map, nullptr);
    const Value& goals = map->getProperty("goals");
    // Fatal, because the value is read as a vector right below and a different kind would make
    // that meaningless.
    ASSERT_EQ(goals.getType(), Value::Type::VECTOR);
    const ValueVector& items = goals.asValueVector();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].asString(), "slime");
    EXPECT_EQ(items[1].asInt(), 12);
    // An item may itself be a map or another list, so each item's kind is checked before it is
    // opened.
    ASSERT_EQ(items[2].getType(), Value::Type::MAP);
    EXPECT_EQ(items[2].asValueMap().at("kind").asString(), "gem");
    ASSERT_EQ(items[3].getType(), Value::Type::VECTOR);
    EXPECT_EQ(items[3].asValueVector(), (ValueVector{Value("a"), Value("b")}));
    // An empty list stays a list with no items and must not turn into an empty text.
    EXPECT_EQ(map->getProperty("none"), Value(ValueVector{}));
}

TEST_F(TmxTest, SizesBeyondTheIntRangeAreRefusedNotConverted) {
    // 3000000000 is above 2147483647, the largest 32-bit int. Height and width are tried
    // separately, because each is converted on its own and one unchecked side would be enough to
    // break the load.
    for (const char* size : {"width=\"2\" height=\"3000000000\"", "width=\"3000000000\" height=\"2\""}) {
        SCOPED_TRACE(size);
        // Cleared in each round, so the count of one line below belongs to this size only.
        logLines.clear();
        // The layer takes the map's size, which is far beyond what a layer may hold.
        std::string xml = std::string("<map orientation=\"orthogonal\" ") + size +
                          " tilewidth=\"64\" tileheight=\"64\"><layer name=\"l\"><data encoding=\"csv\">1,2</data>"
                          "</layer></map>";
        EXPECT_EQ(TMXTiledMap::createWithXML(xml, "maps/huge.tmx"), nullptr);
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_NE(logLines[0].find("impossible size"), std::string::npos) << logLines[0];
    }
}

// --- damaged input -------------------------------------------------------------------------

TEST_F(TmxTest, MissingOrTruncatedFileGivesNullAndALogLine) {
    EXPECT_EQ(load("no_such_map.tmx"), nullptr);
    // This file exists but ends too early. It must be refused as a whole, not loaded up to the
    // point where it stops.
    EXPECT_EQ(load("truncated.tmx"), nullptr);
    ASSERT_EQ(logLines.size(), 2u);
    EXPECT_NE(logLines[0].find("no_such_map.tmx"), std::string::npos);
    EXPECT_NE(logLines[1].find("truncated.tmx"), std::string::npos);
}

// Wraps the given attributes and data in an otherwise valid map with one 2 by 2 layer, so each
// case differs from a good map only in what it passes in. The tile size comes from the caller,
// which lets a case leave it out.
std::string mapWith(const std::string& mapAttrs, const std::string& data) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" " + mapAttrs +
           ">\n <layer id=\"1\" name=\"l\" width=\"2\" height=\"2\">\n  " + data + "\n </layer>\n</map>\n";
}

TEST_F(TmxTest, DamagedContentGivesNull) {
    const std::string size = "width=\"2\" height=\"2\" tilewidth=\"64\" tileheight=\"64\"";
    struct Case { const char* what; std::string xml; };
    // The layer has four cells, so CSV needs exactly four numbers and base64 exactly 16 bytes,
    // four for each gid. The short base64 text has 16 characters and can hold only 12 bytes. In
    // the huge case 4294967296 is 2^32, one more than a 32-bit gid can hold. Infinite maps, chunks
    // and zstd are refused, not partly read.
    const Case cases[] = {
        {"empty text", ""},
        {"not a map", "<tileset name=\"x\"/>"},
        {"no tile size", mapWith("width=\"2\" height=\"2\"", "<data encoding=\"csv\">1,2,3,4</data>")},
        {"infinite", mapWith(size + " infinite=\"1\"", "<data encoding=\"csv\">1,2,3,4</data>")},
        {"no data", mapWith(size, "")},
        {"csv too short", mapWith(size, "<data encoding=\"csv\">1,2,3</data>")},
        {"csv too long", mapWith(size, "<data encoding=\"csv\">1,2,3,4,5</data>")},
        {"csv empty entry", mapWith(size, "<data encoding=\"csv\">1,,3,4</data>")},
        {"csv letter", mapWith(size, "<data encoding=\"csv\">1,2,x,4</data>")},
        {"csv negative", mapWith(size, "<data encoding=\"csv\">1,2,-3,4</data>")},
        {"csv huge", mapWith(size, "<data encoding=\"csv\">1,2,4294967296,4</data>")},
        {"base64 damaged", mapWith(size, "<data encoding=\"base64\">AQAA*AIAAAADAAAABAAAAA==</data>")},
        {"base64 short", mapWith(size, "<data encoding=\"base64\">AQAAAAIAAAADAAAA</data>")},
        {"zlib of garbage", mapWith(size, "<data encoding=\"base64\" compression=\"zlib\">AQAAAAIAAAADAAAA</data>")},
        {"zstd", mapWith(size, "<data encoding=\"base64\" compression=\"zstd\">AQAAAAIAAAADAAAA</data>")},
        {"unknown encoding", mapWith(size, "<data encoding=\"hex\">01020304</data>")},
        {"chunks", mapWith(size, "<data encoding=\"csv\"><chunk x=\"0\" y=\"0\" width=\"2\" height=\"2\">1,2,3,4</chunk></data>")},
        {"tile elements short", mapWith(size, "<data><tile gid=\"1\"/></data>")},
    };
    for (const Case& c : cases) {
        logLines.clear();
        EXPECT_EQ(TMXTiledMap::createWithXML(c.xml, "maps/bad.tmx"), nullptr) << c.what;
        // One line for each bad map: silence would hide the cause, and a second line would mean
        // that loading went on after the first error.
        EXPECT_EQ(logLines.size(), 1u) << c.what;
    }
    // The same frame with good data loads (so the cases above fail for their fault).
    TMXTiledMap* good = TMXTiledMap::createWithXML(mapWith(size, "<data encoding=\"csv\">1,2,3,4</data>"), "m.tmx");
    ASSERT_NE(good, nullptr);
    // Cells are stored row by row, so (1, 1) is entry 1 * 2 + 1 = 3, the last of the four numbers.
    EXPECT_EQ(good->getLayers()[0]->getTileGIDAt(Vec2(1, 1)), 4u);
    TMXTiledMap* tiles = TMXTiledMap::createWithXML(
        mapWith(size, "<data><tile gid=\"1\"/><tile/><tile gid=\"3\"/><tile gid=\"4\"/></data>"), "m.tmx");
    ASSERT_NE(tiles, nullptr);
    // A tile element without a gid is an empty cell, read as 0. It still takes its place, so the
    // gids after it do not move up.
    EXPECT_EQ(tiles->getLayers()[0]->getTileGIDAt(Vec2(1, 0)), 0u);
}

TEST_F(TmxTest, InflatingInsistsOnTheLayerSize) {
    std::vector<unsigned char> raw(20);
    for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<unsigned char>(i);
    // compressBound gives the worst-case size, so the buffer is large enough for any input.
    // compress() then overwrites packedSize with the real length.
    uLongf packedSize = compressBound(raw.size());
    std::vector<unsigned char> packed(packedSize);
    ASSERT_EQ(compress(packed.data(), &packedSize, raw.data(), raw.size()), Z_OK);
    // Cuts the unused tail off, so that the vector ends exactly where the stream ends.
    packed.resize(packedSize);

    std::vector<unsigned char> out;
    std::string error;
    EXPECT_TRUE(engine::tmxdata::inflateExact(packed, 20, out, error)) << error;
    EXPECT_EQ(out, raw);
    EXPECT_FALSE(engine::tmxdata::inflateExact(packed, 16, out, error));  // longer than the layer
    EXPECT_FALSE(engine::tmxdata::inflateExact(packed, 24, out, error));  // shorter
    // A zlib stream closes with a four-byte checksum. With three bytes gone all 20 data bytes may
    // still come out, so having enough output is not sufficient and the stream must also end
    // properly.
    std::vector<unsigned char> cut(packed.begin(), packed.end() - 3);
    EXPECT_FALSE(engine::tmxdata::inflateExact(cut, 20, out, error));     // stream cut short
    // Empty input has no stream at all and must fail cleanly, without being taken for an empty
    // layer.
    EXPECT_FALSE(engine::tmxdata::inflateExact({}, 20, out, error));
}

} // namespace
