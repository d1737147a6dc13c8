// The tile catalogue's lookups.
#include "BoardTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(Catalogue, LookupsByTypeNameAndCommonKey) {
    EXPECT_EQ(MTile::getParamTileByName("gem").size(), 5u);
    EXPECT_TRUE(MTile::getParamTileByName("unknown").empty());
    // Two entries of one name: the first in document order wins.
    EXPECT_EQ(MTile::getParamTileByName("gem", "red").at("normal"), "r.png");
    EXPECT_TRUE(MTile::getParamTileByName("gem", "").empty());
    // Names are matched with their case: the fixture's "red" is not found as "RED".
    EXPECT_TRUE(MTile::getParamTileByName("gem", "RED").empty());
    EXPECT_TRUE(MTile::getParamTileByName("nope", "red").empty());
    EXPECT_EQ(MTile::getParamTileAtIndex("gem", 1).at("name"), "blue");
    EXPECT_TRUE(MTile::getParamTileAtIndex("gem", 99).empty());
    EXPECT_EQ(MTile::getCommonParamTileByName("block", "z_other"), "3");
    EXPECT_EQ(MTile::getCommonParamTileByName("jumper", "z_other"), "");  // reads as z-order 0
    // A type's common attributes are kept apart from its list of tiles: "onlycommon" answers here
    // and yet has no entries below.
    EXPECT_EQ(MTile::getCommonParamTileByName("onlycommon", "other"), "x");
    EXPECT_TRUE(MTile::getParamTileByName("onlycommon").empty());
    EXPECT_TRUE(MTile::getParamTileByName("null").empty());
}

// The test environment has already loaded both catalogues, so these calls are repeats. They must
// not append to the lists, or "gem" would grow beyond its five entries.
TEST(Catalogue, SecondLoadChangesNothing) {
    // A plain auto makes a copy, so the later comparison is with the contents from before the
    // reload.
    auto before = MTile::getParamTileByName("gem");
    MTile::loadXmlData();
    Level::loadxmlTMX();
    EXPECT_EQ(MTile::getParamTileByName("gem"), before);
    EXPECT_EQ(Level::getdataWithGid("1").at("name"), "red");
}

} // namespace
