// The skeletal-animation cache: data loaded once per name, a new node per request
// carrying the caller's reference, and the return pool.
#include "ServicesFixture.h"

#include "engine/base/Ref.h"
#include "engine/render/SkeletonData.h"
#include "engine/render/SkeletonNode.h"
#include "services/SkeletonRendererCache.h"

#include <algorithm>

namespace {

using services_test::ServicesTest;

class SkeletonCache : public ServicesTest {
protected:
    // The common singleton reset does not cover this cache, so it is emptied here, along with its
    // folder. The pool is drained before the base class resets the engine, so that nodes waiting
    // for release go first.
    void TearDown() override {
        SkeletonRendererCache::share()->clearSkeleton();
        SkeletonRendererCache::share()->setPath("");
        engine::AutoreleasePool::current().drain();
        ServicesTest::TearDown();
    }
    static std::string hero() { return std::string(GAME_FIXTURES_DIR) + "/engine/render/hero"; }
    // Looks for an exact entry in the list of calls the node has recorded.
    static bool recorded(engine::SkeletonNode* node, const std::string& entry) {
        const auto& r = node->getRecord();
        return std::find(r.begin(), r.end(), entry) != r.end();
    }
};

TEST_F(SkeletonCache, NodesShareDataLoadedOnce) {
    SkeletonRendererCache* cache = SkeletonRendererCache::share();
    engine::SkeletonNode* a = cache->getSkeletonAnimation(hero());
    engine::SkeletonNode* b = cache->getSkeletonAnimation(hero());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Each request gives its own node, since two figures on screen need separate animation states;
    // only the loaded data is shared.
    EXPECT_NE(a, b);
    ASSERT_NE(a->getSkeletonData(), nullptr);
    EXPECT_EQ(a->getSkeletonData(), b->getSkeletonData());
    EXPECT_EQ(cache->getSkeletonData(hero()), a->getSkeletonData());
    EXPECT_TRUE(recorded(a, "setSlotsToSetupPose"));
    EXPECT_TRUE(a->setAnimation(0, "idle", true));

    // Draining drops any reference held by the autorelease pool. The count of 1 left over belongs
    // to the caller, who must release each node.
    engine::AutoreleasePool::current().drain();
    EXPECT_EQ(a->referenceCount(), 1u); // the caller's reference
    a->release();
    b->release();
}

TEST_F(SkeletonCache, ReturnedNodesAreServedFirst) {
    SkeletonRendererCache* cache = SkeletonRendererCache::share();
    engine::Node* parent = engine::Node::create();
    engine::SkeletonNode* a = cache->getSkeletonAnimation(hero());
    parent->addChild(a);
    a->setVisible(false);
    // Handing a node back takes it off its parent and makes it visible again, so the next user
    // does not inherit the hidden state set above.
    cache->pushSkeletonAnimation(hero(), a);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(cache->getSkeletonAnimation(hero()), a);
    // One release is enough after two requests, because returning the node gave the first
    // reference to the pool.
    a->release();
}

// Callers get a node without data instead of null, and have to release it like any other.
TEST_F(SkeletonCache, MissingFilesGiveAnEmptyNode) {
    engine::SkeletonNode* node = SkeletonRendererCache::share()->getSkeletonAnimation("spine/none");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getSkeletonData(), nullptr);
    node->release();
}

TEST_F(SkeletonCache, ListFileWithTheFolderAfterTheNames) {
    // The names come before the folder, so they cannot be loaded as they are read; the folder must
    // be known first. The number 3 among the names must not stop the loading.
    engine::FileUtils::getInstance()->addMemoryFile(
        "data/spine.json", R"({"maps":["hero", 3], "folder_spine":")" + std::string(GAME_FIXTURES_DIR) +
                               R"(/engine/render/"})");
    SkeletonRendererCache* cache = SkeletonRendererCache::share();
    cache->loadAllSkeletonData("data/spine.json");
    EXPECT_EQ(cache->getPath(), std::string(GAME_FIXTURES_DIR) + "/engine/render/");
    // The data is found under the short name from the list, without the folder.
    EXPECT_NE(cache->getSkeletonData("hero"), nullptr);
}

} // namespace
