// The layout node cache: one read per file, a new node per call, and the shared tag
// of a node and its timeline.
#include "BoardTestSupport.h"

#include "engine/layout/Timeline.h"
#include "engine/scene/Node.h"
#include "engine/services/FileUtils.h"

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

TEST(LayoutCache, WithoutTheFlagOrATimelineTheNodeKeepsItsOwnTag) {
    struct Case {
        const char* path;
        bool flag;
        int tag;
    };
    for (const Case c : {Case{"cos/effect/pulse.csb", false, 5}, Case{"cos/effect/still.csb", true, 5},
                         Case{"cos/effect/empty_timeline.csb", true, 6}}) {
        engine::Node* node = Factory::getNodeCSB(c.path, c.flag);
        ASSERT_NE(node, nullptr) << c.path;
        EXPECT_EQ(node->getTag(), c.tag) << c.path;
        EXPECT_EQ(node->getNumberOfRunningActions(), 0) << c.path;
    }
    boardtest::drain();
}

TEST(LayoutCache, EachFileIsReadOnceAndEveryCallBuildsANewNode) {
    auto* files = engine::FileUtils::getInstance();
    files->addMemoryFile("cos/cached.csb", std::string(R"({ "root": { "name": "first", "tag": 1 } })"));
    engine::Node* a = Factory::getNodeCSB("cos/cached.csb", false);
    files->addMemoryFile("cos/cached.csb", std::string(R"({ "root": { "name": "second", "tag": 2 } })"));
    engine::Node* b = Factory::getNodeCSB("cos/cached.csb", false);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(b->getName(), "first");  // built from the bytes of the first read
    EXPECT_TRUE(Factory::addDataCSB("cos/cached.csb"));  // an explicit reload replaces them
    EXPECT_EQ(Factory::getNodeCSB("cos/cached.csb", false)->getName(), "second");
    files->clearMemoryFiles();
    boardtest::drain();
}

TEST(LayoutCache, AMissingLayoutGivesNoNodeAndCachesNothing) {
    EXPECT_EQ(Factory::getNodeCSB("cos/none.csb", true), nullptr);
    EXPECT_FALSE(Factory::addDataCSB("cos/none.csb"));
    EXPECT_TRUE(Factory::getDataCSB("cos/none.csb").empty());
}

TEST(LayoutCache, AStoredSpareNodeIsServedOnceAndSurvivesLeavingTheStore) {
    engine::Node* spare = engine::Node::create();
    spare->setTag(77);
    Factory::addToStore("cos/spare.csb", spare);  // the store's reference is the only one after the drain
    Factory::addToStore("cos/spare.csb", nullptr);
    boardtest::drain();
    EXPECT_EQ(spare->referenceCount(), 1u);
    EXPECT_FALSE(spare->isVisible());
    engine::Node* served = Factory::getNodeCSB("cos/spare.csb", true);
    ASSERT_EQ(served, spare);
    EXPECT_TRUE(served->isVisible());
    EXPECT_EQ(served->getTag(), 77);
    EXPECT_GE(served->referenceCount(), 1u);  // still alive: handed over autoreleased
    engine::Node* holder = engine::Node::create();
    holder->retain();
    holder->addChild(served);
    boardtest::drain();
    EXPECT_EQ(served->getParent(), holder);
    EXPECT_EQ(Factory::getNodeCSB("cos/spare.csb", true), nullptr);  // no file behind it
    holder->release();
    Factory::clear();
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
    cell->xoa_hieu_ung_tai_vi_tri_du_dieu_kien_de_tao_ra_gem_dac_biet();
}

} // namespace
