// The board's names for the layout node cache: the shared tag of a node and its
// timeline, the same cache as the engine's, and the special-gem marker built from it.
#include "BoardTestSupport.h"

#include "engine/layout/LayoutNodeCache.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Node.h"

#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(LayoutCache, WithTheFlagTheNodeAndItsTimelineShareATag) {
    engine::random::seed(11);
    std::set<int> tags;
    for (int i = 0; i < 20; ++i) {
        engine::Node* node = Factory::getNodeCSB("cos/effect/pulse.csb", true);
        ASSERT_NE(node, nullptr);
        EXPECT_GE(node->getTag(), 1254);
        EXPECT_LE(node->getTag(), 6358);
        auto* timeline = dynamic_cast<engine::Timeline*>(node->getActionByTag(node->getTag()));
        ASSERT_NE(timeline, nullptr);
        EXPECT_EQ(timeline->getTag(), node->getTag());
        EXPECT_EQ(timeline->getDuration(), 30);
        tags.insert(node->getTag());
    }
    EXPECT_GT(tags.size(), 1u);  // each call draws its own tag
    boardtest::drain();
}

// The board's names reach the engine's cache: the bytes it read, the spares it keeps.
TEST(LayoutCache, TheBoardNamesShareTheEngineCache) {
    EXPECT_FALSE(Factory::getDataCSB("cos/effect/still.csb").empty());
    EXPECT_EQ(Factory::getDataCSB("cos/effect/still.csb"), engine::LayoutNodeCache::getData("cos/effect/still.csb"));
    EXPECT_EQ(Factory::getNodeCSB("cos/none.csb", true), nullptr);
    EXPECT_FALSE(Factory::addDataCSB("cos/none.csb"));

    engine::Node* spare = engine::Node::create();
    Factory::addToStore("cos/spare.csb", spare);
    EXPECT_EQ(engine::LayoutNodeCache::getNode("cos/spare.csb", false), spare);
    engine::LayoutNodeCache::addToStore("cos/spare.csb", spare);
    Factory::clear();  // drops the engine's spares
    EXPECT_EQ(Factory::getNodeCSB("cos/spare.csb", false), nullptr);
    boardtest::drain();
}

TEST(LayoutCache, TheSpecialGemMarkerHangsOnceUnderTheCellSprite) {
    const std::string name = "cos/effect/ko_bit_dat_ten_la_gi.csb";
    boardtest::CellHandle cell;
    cell->tao_hieu_ung_tai_vi_tri_du_dieu_kien_de_tao_ra_gem_dac_biet();
    cell->tao_hieu_ung_tai_vi_tri_du_dieu_kien_de_tao_ra_gem_dac_biet();
    int markers = 0;
    for (engine::Node* child : cell->tileSprite->getChildren()) markers += child->getName() == name;
    EXPECT_EQ(markers, 1);
    engine::Node* marker = cell->tileSprite->getChildByName(name);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->getLocalZOrder(), 1);
    EXPECT_EQ(marker->getPosition(), engine::Vec2(40, 40));
    EXPECT_NE(marker->getActionByTag(marker->getTag()), nullptr);
    boardtest::drain();
    cell->xoa_hieu_ung_tai_vi_tri_du_dieu_kien_de_tao_ra_gem_dac_biet();
    EXPECT_EQ(cell->tileSprite->getChildByName(name), nullptr);
    const std::size_t left = cell->tileSprite->getChildrenCount();
    cell->xoa_hieu_ung_tai_vi_tri_du_dieu_kien_de_tao_ra_gem_dac_biet();  // nothing left to remove
    EXPECT_EQ(cell->tileSprite->getChildrenCount(), left);
}

} // namespace
