// Text splitting, plane geometry with its degenerate inputs, node lookups and
// log-once.
#include "ServicesFixture.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "services/Helpers.h"

#include <cmath>
#include <list>

namespace {

using services_test::ServicesTest;

// Calls the helper functions with small hand-worked inputs and compares the answers, among them
// those for empty, single-point and zero arguments. The tests pass no data to one another: the
// containers, actions and node tree are built inside the test that uses them. Two tests replace
// hooks that outlive a single call, the C random source and the log sink, and set them back to
// nullptr before they end.
class Helpers : public ServicesTest {};

TEST_F(Helpers, Split) {
    using List = std::list<std::string>;
    const struct {
        const char* text;
        List pieces;
    } cases[] = {{"a,b,,c", {"a", "b", "", "c"}}, {",a", {"", "a"}}, {"a,", {"a"}},
                 {"", {}},                         {",", {""}},      {"abc", {"abc"}}};
    for (const auto& c : cases) {
        List out{"kept"};
        // Pieces are appended, so "kept" stays in front. A separator at the end adds no empty last
        // piece: "a," gives one piece and "," gives one empty piece.
        split(out, c.text, ',');
        List expected{"kept"};
        expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(out, expected) << c.text;
    }
    std::vector<std::string> v;
    split(v, "x/y", '/');
    EXPECT_EQ(v, (std::vector<std::string>{"x", "y"}));
}

TEST_F(Helpers, AnglesAndDistances) {
    EXPECT_FLOAT_EQ(getAngle({1, 0}, {0, 1}), -90);
    EXPECT_FLOAT_EQ(getAngle({1, 0}, {0, -1}), 90);
    EXPECT_FLOAT_EQ(getDirectionByVector({0, -1}), 90);
    EXPECT_FLOAT_EQ(getDistance({0, 1}, {0, 0}, {2, 0}), 1);
    // The foot of the perpendicular from (3, 1) is (3, 0), beyond the end at x = 2, so the answer
    // is the huge marker value and not the distance to the nearer end. Here the point is the last
    // argument, while getDistance takes it first.
    EXPECT_FLOAT_EQ(distanse_pointToLineSegment({0, 0}, {2, 0}, {3, 1}), 1e37f);
    EXPECT_FLOAT_EQ(distanse_pointToLineSegment({0, 0}, {2, 0}, {1, 1}), 1);
    // A line or segment given by one point: the distance to that point, not NaN.
    EXPECT_FLOAT_EQ(getDistance({3, 4}, {0, 0}, {0, 0}), 5);
    EXPECT_FLOAT_EQ(distanse_pointToLineSegment({0, 0}, {0, 0}, {3, 4}), 5);
}

TEST_F(Helpers, PointsOnACircle) {
    std::vector<engine::Vec2> points{{9, 9}};
    // The old entry {9, 9} must go: the vector is refilled, not extended. Four points lie 90
    // degrees apart, starting on the x axis.
    computePointsByRadius(points, 1, 4, 0);
    ASSERT_EQ(points.size(), 4u);
    const engine::Vec2 expected[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(points[i].fuzzyEquals(expected[i], 1e-6f)) << i;
    computePointsByRadius(points, 1, 0, 0);
    EXPECT_TRUE(points.empty());

    engine::random::setCRandSource([] { return 1 << 29; }); // a quarter turn
    const engine::Vec2 p = getRandPointInPlace({10, 10}, 2);
    engine::random::setCRandSource(nullptr);
    EXPECT_TRUE(p.fuzzyEquals({10, 12}, 1e-5f));
}

TEST_F(Helpers, RouteActions) {
    engine::FiniteTimeAction* route = createRouteAction({{0, 0}, {30, 40}, {30, 0}}, 10);
    ASSERT_NE(route, nullptr);
    EXPECT_FLOAT_EQ(route->getDuration(), 9); // 50 / 10 + 40 / 10
    for (auto points : {std::vector<engine::Vec2>{}, std::vector<engine::Vec2>{{1, 1}}}) {
        engine::FiniteTimeAction* none = createRouteAction(points, 10);
        ASSERT_NE(none, nullptr);
        EXPECT_FLOAT_EQ(none->getDuration(), 0);
    }
    // A speed of 0 gives an action of no length instead of a division by zero.
    EXPECT_FLOAT_EQ(createRouteAction({{0, 0}, {1, 0}}, 0)->getDuration(), 0);
}

TEST_F(Helpers, NodeLookups) {
    engine::Scene* scene = engine::Scene::create();
    engine::Node* a = engine::Node::create();
    engine::Node* b = engine::Node::create();
    engine::Node* c = engine::Node::create();
    a->setName("a");
    b->setName("b");
    c->setName("c");
    scene->addChild(a, 0, 1);
    a->addChild(b, 0, 2);
    a->addChild(c, 0, 3);

    EXPECT_EQ(getNodeByTagsPath(scene, {1, 2}), b);
    EXPECT_EQ(getNodeByTagsPath(scene, {1, 9, 2}), nullptr);
    EXPECT_EQ(getNodeByPath(b, "/"), scene);
    EXPECT_EQ(getNodeByPath(c, "/a/b"), b);
    EXPECT_EQ(getNodeByPath(b, "../c"), c);
    EXPECT_EQ(getNodeByPath(a, "./b/"), b);
    EXPECT_EQ(getNodeByPath(a, "x/b"), nullptr);
    EXPECT_EQ(getNodeByPath(scene, "../../.."), nullptr);

    // With its anchor at the corner and its parents at the origin, b covers x and y from 5 to 15.
    // Hiding the parent later makes the same point miss, although b itself stays visible.
    b->setContentSize({10, 10});
    b->setAnchorPoint({0, 0});
    b->setPosition(5, 5);
    EXPECT_TRUE(checkPointInNode(b, {10, 10}));
    EXPECT_FALSE(checkPointInNode(b, {5, 10})); // on the edge
    EXPECT_FALSE(checkPointInNode(nullptr, {10, 10}));
    a->setVisible(false);
    EXPECT_FALSE(checkPointInNode(b, {10, 10}));
}

TEST_F(Helpers, LogOnce) {
    static int run = 0; // texts stay logged for the whole process: fresh ones per run
    ++run;
    std::vector<std::string> lines;
    engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    log_once("value %d/%d", run, 7);
    log_once("value %d/%d", run, 7);
    log_once("value %d/%s", run, "100%"); // outside text stays an argument
    // The sink holds a reference to the local vector, so it has to be removed before the test
    // returns.
    engine::setLogSink(nullptr);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "value " + std::to_string(run) + "/100%");
}

} // namespace
