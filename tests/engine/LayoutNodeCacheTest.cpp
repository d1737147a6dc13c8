// The layout node cache: one read per file, a new node per call, spare nodes served
// first, and the shared tag of a node and its timeline.
#include "support/EngineTest.h"

#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/layout/LayoutNodeCache.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Node.h"
#include "engine/services/FileUtils.h"

#include <gtest/gtest.h>

#include <set>

using engine::LayoutNodeCache;
using engine::Node;

namespace {

// The root's own tag, 5, lies outside the 1254 to 6358 range of drawn tags, so a test can tell a
// kept tag from a drawn one.
const char* const kPulse = R"({
  "root": { "name": "marker", "tag": 5, "children": [ { "kind": "node", "name": "ring" } ] },
  "timeline": {
    "duration": 30,
    "clips": [ { "name": "in", "start": 0, "end": 15 }, { "name": "out", "start": 15, "end": 30 } ],
    "tracks": [ { "node": "ring", "scale": [[0, 0.5], [15, 1], [30, 0.5]] } ]
  }
})";

class LayoutNodeCacheTest : public EngineTest {
protected:
    static void addLayout(const std::string& path, const std::string& text) {
        engine::FileUtils::getInstance()->addMemoryFile(path, text);
    }
    static void drain() { engine::AutoreleasePool::current().drain(); }
};

// The node's tag is the only link to its timeline: looking up an action by that tag has to find
// the timeline attached by the same call. If the two were drawn separately, the lookup would miss.
TEST_F(LayoutNodeCacheTest, WithATimelineTheNodeAndItsTimelineShareOneDrawnTag) {
    addLayout("cache/pulse.csb", kPulse);
    // A fixed seed repeats the same draws on each run, so the check for more than one distinct tag
    // below cannot fail by chance.
    engine::random::seed(11);
    std::set<int> tags;
    for (int i = 0; i < 20; ++i) {
        Node* node = LayoutNodeCache::getNode("cache/pulse.csb", true);
        ASSERT_NE(node, nullptr);
        EXPECT_GE(node->getTag(), LayoutNodeCache::kFirstTimelineTag);
        EXPECT_LE(node->getTag(), LayoutNodeCache::kLastTimelineTag);
        // The cast gives null both when no action has the tag and when the action found is of
        // another type, so the next assertion covers both.
        auto* timeline = dynamic_cast<engine::Timeline*>(node->getActionByTag(node->getTag()));
        ASSERT_NE(timeline, nullptr);
        EXPECT_EQ(timeline->getTag(), node->getTag());
        EXPECT_EQ(timeline->getDuration(), 30);
        EXPECT_EQ(node->getNumberOfRunningActions(), 1);
        tags.insert(node->getTag());
    }
    EXPECT_GT(tags.size(), 1u);  // each call draws its own tag
    // The checks in the loop compare with the constants themselves and would still pass if the
    // range moved. These literals pin its two ends.
    EXPECT_EQ(LayoutNodeCache::kFirstTimelineTag, 1254);
    EXPECT_EQ(LayoutNodeCache::kLastTimelineTag, 6358);
    drain();
}

TEST_F(LayoutNodeCacheTest, WithoutTheFlagOrATimelineTheNodeKeepsItsOwnTag) {
    // The same text as in the flagged test, so the flag alone decides that tag 5 stays and no
    // action runs.
    addLayout("cache/pulse_plain.csb", kPulse);
    addLayout("cache/still.csb", R"({ "root": { "name": "still", "tag": 5 } })");
    // This layout has a timeline, but of duration 0. It counts as none even with the flag set: tag
    // 6 stays and nothing is attached.
    addLayout("cache/flat.csb", R"({ "root": { "name": "flat", "tag": 6 }, "timeline": { "duration": 0 } })");
    struct Case {
        const char* path;
        bool withTimeline;
        int tag;
    };
    for (const Case c : {Case{"cache/pulse_plain.csb", false, 5}, Case{"cache/still.csb", true, 5},
                         Case{"cache/flat.csb", true, 6}}) {
        Node* node = LayoutNodeCache::getNode(c.path, c.withTimeline);
        ASSERT_NE(node, nullptr) << c.path;
        EXPECT_EQ(node->getTag(), c.tag) << c.path;
        EXPECT_EQ(node->getNumberOfRunningActions(), 0) << c.path;
    }
    drain();
}

TEST_F(LayoutNodeCacheTest, EachFileIsReadOnceAndEveryCallBuildsANewNode) {
    addLayout("cache/cached.csb", R"({ "root": { "name": "first", "tag": 1 } })");
    Node* a = LayoutNodeCache::getNode("cache/cached.csb", false);
    // Replaces the file under the same path between two calls. The second call must not notice,
    // because the path's bytes are already held.
    addLayout("cache/cached.csb", R"({ "root": { "name": "second", "tag": 2 } })");
    Node* b = LayoutNodeCache::getNode("cache/cached.csb", false);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Both nodes stay in the pool until the drain, so the second cannot reuse the address of a
    // freed first one. Different pointers therefore mean different objects.
    EXPECT_NE(a, b);
    EXPECT_EQ(b->getName(), "first");  // built from the bytes of the first read
    EXPECT_TRUE(LayoutNodeCache::addData("cache/cached.csb"));  // an explicit reload replaces them
    EXPECT_EQ(LayoutNodeCache::getNode("cache/cached.csb", false)->getName(), "second");
    const std::vector<unsigned char> bytes = LayoutNodeCache::getData("cache/cached.csb");
    EXPECT_NE(std::string(bytes.begin(), bytes.end()).find("second"), std::string::npos);
    drain();
}

TEST_F(LayoutNodeCacheTest, AMissingLayoutGivesNoNodeAndCachesNothing) {
    // Three kinds of miss are tried on one path. If one of them remembered an empty entry, the
    // file added below would never be read.
    EXPECT_EQ(LayoutNodeCache::getNode("cache/none.csb", true), nullptr);
    EXPECT_FALSE(LayoutNodeCache::addData("cache/none.csb"));
    EXPECT_TRUE(LayoutNodeCache::getData("cache/none.csb").empty());
    // A file that appears later is read then: nothing was remembered for the path.
    addLayout("cache/none.csb", R"({ "root": { "name": "late" } })");
    Node* late = LayoutNodeCache::getNode("cache/none.csb", true);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->getName(), "late");
    drain();
}

TEST_F(LayoutNodeCacheTest, AStoredSpareNodeIsServedOnceAndSurvivesLeavingTheStore) {
    Node* spare = Node::create();
    spare->setTag(77);
    LayoutNodeCache::addToStore("cache/spare.csb", spare);  // the store's reference is the only one after the drain
    // A null spare must be ignored. Had it been queued, one of the two lookups below would have to
    // deal with it.
    LayoutNodeCache::addToStore("cache/spare.csb", nullptr);
    // The drain gives up the pool's reference from create(), so the count falls from 2 to the
    // store's 1.
    drain();
    EXPECT_EQ(spare->referenceCount(), 1u);
    // Storing a node hides it and serving it shows it again, so callers need not restore
    // visibility themselves.
    EXPECT_FALSE(spare->isVisible());
    Node* served = LayoutNodeCache::getNode("cache/spare.csb", true);
    ASSERT_EQ(served, spare);
    EXPECT_TRUE(served->isVisible());
    EXPECT_EQ(served->getTag(), 77);  // served as stored: no new tag, no timeline
    EXPECT_EQ(served->getNumberOfRunningActions(), 0);
    Node* holder = Node::create();
    // The retain carries the holder through the drain. The same drain takes the served node's
    // handed-over reference, leaving the holder as its only owner.
    holder->retain();
    holder->addChild(served);
    drain();
    EXPECT_EQ(served->getParent(), holder);  // still alive: handed over autoreleased
    EXPECT_EQ(LayoutNodeCache::getNode("cache/spare.csb", true), nullptr);  // no file behind it
    // Frees the holder and, with it, the served node, so neither pointer may be used after this.
    holder->release();
}

TEST_F(LayoutNodeCacheTest, ClearingTheStoreDropsSparesButKeepsTheBytes) {
    addLayout("cache/kept.csb", R"({ "root": { "name": "kept" } })");
    ASSERT_NE(LayoutNodeCache::getNode("cache/kept.csb", false), nullptr);
    Node* spare = Node::create();
    spare->setName("spare");
    LayoutNodeCache::addToStore("cache/kept.csb", spare);
    LayoutNodeCache::clearStore();
    // With the store cleared and the file gone, the bytes kept by the first getNode call are the
    // only source left for the next one.
    engine::FileUtils::getInstance()->clearMemoryFiles();
    Node* built = LayoutNodeCache::getNode("cache/kept.csb", false);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->getName(), "kept");  // a new node from the cached bytes, not the spare
    drain();
}

} // namespace
