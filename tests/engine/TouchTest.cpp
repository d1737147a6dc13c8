// Touch, key and custom-event dispatch through the injection API.

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Input.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// A listener bound to a node that logs "<name> <phase>" and claims when asked to.
struct Recorder {
    // Borrowed, not owned: the callbacks made in `listen` copy this pointer, so the vector must
    // outlive the listener.
    std::vector<std::string>* log;
    EventListenerTouchOneByOne* listener;
};

// Binds the listener at the node's scene-graph priority, so the order in which callers invoke this
// does not decide who is asked first. The node's name is copied here, so it has to be set
// beforehand. The returned listener lets a test swap a callback after registration.
Recorder listen(Node* node, std::vector<std::string>* log, bool claim, bool swallow) {
    auto* l = EventListenerTouchOneByOne::create();
    const std::string name = node->getName();
    l->setSwallowTouches(swallow);
    l->onTouchBegan = [=](Touch*, Event*) {
        log->push_back(name + " began");
        return claim;
    };
    l->onTouchMoved = [=](Touch*, Event*) { log->push_back(name + " moved"); };
    l->onTouchEnded = [=](Touch* t, Event*) {
        // The cast to int keeps the text short and exact: 15 is logged as "15", where a float
        // would print as "15.000000".
        log->push_back(name + " ended at " + std::to_string(int(t->getLocation().x)));
    };
    l->onTouchCancelled = [=](Touch*, Event*) { log->push_back(name + " cancelled"); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, node);
    return {log, l};
}

class BackLayer : public Layer {
public:
    // The layer comes back autoreleased, so a test that runs a frame before giving it a parent has
    // to retain it.
    static BackLayer* create() { return createAutoreleased<BackLayer>(); }
    void onKeyReleased(KeyCode key) override {
        if (key == KeyCode::BACK) ++backs;
    }
    int backs = 0;
};

} // namespace

class TouchTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        bottom = Node::create();
        bottom->setName("bottom");
        top = Node::create();
        top->setName("top");
        scene->addChild(top, 5);  // added first but drawn last: on top
        scene->addChild(bottom, 1);
    }
    EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

    Scene* scene = nullptr;
    Node* bottom = nullptr;
    Node* top = nullptr;
    std::vector<std::string> log;
};

// The bottom node registers first but is never asked, because the top one both claims and
// swallows. The logged 15 is the release position, which shows that the touch carries its latest
// location and not the press at 10.
TEST_F(TouchTest, SwallowingClaimerHidesTheTouchFromLowerListeners) {
    listen(bottom, &log, true, true);
    listen(top, &log, true, true);
    press({10, 10});
    harness::moveTo({12, 10});
    release({15, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"top began", "top moved", "top ended at 15"}));
}

// Bottom swallows as well, but nothing lies below it here, so only top's flag matters. Both
// claimers hear the end in the same order in which they were asked.
TEST_F(TouchTest, ClaimWithoutSwallowLetsLowerListenersClaimToo) {
    listen(bottom, &log, true, true);
    listen(top, &log, true, false);
    tap({10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"top began", "bottom began", "top ended at 10", "bottom ended at 10"}));
}

// Top has swallowing switched on yet returns false, and the touch still goes down to bottom:
// swallowing takes effect only together with a claim. The two drag steps give the two "moved"
// lines.
TEST_F(TouchTest, OnlyClaimersHearTheRestOfTheTouch) {
    listen(bottom, &log, true, true);
    listen(top, &log, false, true);  // asked first, declines: no moved/ended for it
    drag({0, 0}, {30, 0}, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"top began", "bottom began", "bottom moved", "bottom moved",
                                             "bottom ended at 30"}));
}

// Drawing runs bottom (z 1), its child, then behind (z -1 under top) and top itself; touches are
// offered in exactly the reverse order. The child's z of 100 counts only among bottom's own
// children. Nobody claims, so all four get asked and the log shows the full order.
TEST_F(TouchTest, PriorityFollowsDrawOrderIncludingDepth) {
    // A child of the lower node with a high z is still drawn below the upper node.
    Node* child = Node::create();
    child->setName("child");
    bottom->addChild(child, 100);
    Node* behind = Node::create();
    behind->setName("behind");
    top->addChild(behind, -1);  // drawn before its parent
    listen(bottom, &log, false, false);
    listen(child, &log, false, false);
    listen(behind, &log, false, false);
    listen(top, &log, false, false);
    press({1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"top began", "behind began", "child began", "bottom began"}));
}

// The expected order is the negative fixed priority first, then the scene-graph listener, then the
// all-at-once listener. The early listener declines, so it logs no later phase. Top claims without
// swallowing, which leaves the one touch in the vector handed to the map.
TEST_F(TouchTest, FixedPrioritiesAndAllAtOnceListeners) {
    listen(top, &log, true, false);
    auto* early = EventListenerTouchOneByOne::create();
    early->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("fixed -1 began");
        return false;
    };
    dispatcher()->addEventListenerWithFixedPriority(early, -1);
    auto* map = EventListenerTouchAllAtOnce::create();
    map->onTouchesBegan = [&](const std::vector<Touch*>& t, Event*) {
        log.push_back("map began " + std::to_string(t.size()));
    };
    map->onTouchesEnded = [&](const std::vector<Touch*>&, Event*) { log.push_back("map ended"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(map, bottom);
    tap({5, 5});
    EXPECT_EQ(log, (std::vector<std::string>{"fixed -1 began", "top began", "map began 1", "top ended at 5",
                                             "map ended"}));

    // Once the top listener swallows, the map hears nothing.
    log.clear();
    // The old listener has to go first, or it would stay registered beside the new one and log
    // top's lines as well. The early listener is not bound to top and therefore survives this
    // call.
    dispatcher()->removeEventListenersForTarget(top);
    listen(top, &log, true, true);
    tap({5, 5});
    EXPECT_EQ(log, (std::vector<std::string>{"fixed -1 began", "top began", "top ended at 5"}));
}

TEST_F(TouchTest, ListenersOfNodesOffTheSceneHearNothingAndGoWithCleanup) {
    listen(top, &log, true, true);
    listen(bottom, &log, true, true);
    // Removal drops the parent's reference, so the test holds its own until the scene owns the
    // node again; the matching release comes only after `addChild`.
    top->retain();
    top->removeFromParentAndCleanup(false);  // paused, still registered
    EXPECT_EQ(dispatcher()->getListenerCountForTarget(top), 1u);
    tap({1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"bottom began", "bottom ended at 1"}));

    log.clear();
    // No second `listen` is needed: the registration was kept through the removal without cleanup,
    // and being back on the scene is enough to resume it.
    scene->addChild(top, 5);  // back on the scene: heard again
    tap({1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"top began", "top ended at 1"}));
    top->release();

    top->removeFromParent();  // with cleanup: listener removed
    EXPECT_EQ(dispatcher()->getListenerCountForTarget(top), 0u);
}

TEST_F(TouchTest, ClaimerRemovingItselfDuringBeganGetsNoMoreEvents) {
    Recorder r = listen(top, &log, true, true);
    // Replaces the callback of a listener that is already registered. It logs before removing the
    // node, then still returns true: that claim keeps bottom silent for the whole first tap, while
    // top, now gone, gets no "ended".
    r.listener->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("top began");
        top->removeFromParent();  // e.g. a popup closing itself
        return true;
    };
    listen(bottom, &log, true, true);
    tap({1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"top began"}));
    // The log is not cleared in between, so the first "top began" in the expected list is left
    // from the previous tap. Only bottom answers this one.
    tap({1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"top began", "bottom began", "bottom ended at 1"}));
}

TEST_F(TouchTest, InputIsQueuedUntilTheNextFrame) {
    listen(top, &log, true, true);
    // The call only queues the touch; `step` runs the frame that delivers it, hence the empty log
    // and the pending count of one in between.
    input::touchBegan({3, 3});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(input::pendingCount(), 1u);
    step(harness::kExactDt);
    EXPECT_EQ(log, (std::vector<std::string>{"top began"}));

    // Moves and ends of a touch that never began are ignored.
    log.clear();
    // The 7 sets these events apart from the touch begun above, which top has claimed and which
    // has not ended. They must not be delivered on the strength of that claim.
    input::touchMoved({1, 1}, 7);
    input::touchEnded({1, 1}, 7);
    step(harness::kExactDt);
    EXPECT_TRUE(log.empty());
}

TEST_F(TouchTest, CustomEventsReachNodeBoundListenersOnlyWhileTheNodeRuns) {
    int heard = 0;
    void* seen = nullptr;
    auto* l = EventListenerCustom::create("refreshEvent", [&](EventCustom* e) {
        ++heard;
        seen = e->getUserData();
    });
    dispatcher()->addEventListenerWithSceneGraphPriority(l, top);
    int global = 0;
    dispatcher()->addCustomEventListener("refreshEvent", [&](EventCustom*) { ++global; });
    int marker = 0;
    // Custom events are delivered within the call, with no frame step. The payload is compared by
    // address, so the listener must receive the very pointer that was passed.
    dispatcher()->dispatchCustomEvent("refreshEvent", &marker);
    dispatcher()->dispatchCustomEvent("otherEvent");
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(seen, &marker);
    EXPECT_EQ(global, 1);

    // Once its node is off the scene the bound listener stays at one call, while the listener
    // added without a node goes on to two.
    top->removeFromParent();
    dispatcher()->dispatchCustomEvent("refreshEvent");
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(global, 2);
}

TEST_F(TouchTest, BackKeyReachesARunningLayer) {
    BackLayer* layer = BackLayer::create();
    // Enabled while the layer is still off the scene: the setting is remembered, but key events
    // arrive only once the layer runs.
    layer->setKeyboardEnabled(true);
    layer->retain();  // survives the frame's drain while off the scene
    harness::pressBack();
    EXPECT_EQ(layer->backs, 0);  // not on the scene yet
    scene->addChild(layer);
    // Safe to give up only after `addChild`, since from then on the scene keeps the layer alive.
    layer->release();
    harness::pressBack();
    EXPECT_EQ(layer->backs, 1);
    layer->setKeyboardEnabled(false);
    harness::pressBack();
    EXPECT_EQ(layer->backs, 1);
}

// The tap lands in the middle of the button: panel (100,100) plus button (10,10) plus half of
// 40x20, which is (20,10), gives (130,120). The tree dump, by contrast, prints each position
// relative to its parent.
TEST_F(TouchTest, TapByPathGoesThroughNormalDispatch) {
    Node* panel = Node::create();
    panel->setName("panel");
    panel->setPosition(100, 100);
    Node* button = Node::create();
    button->setName("button");
    button->setContentSize({40, 20});
    button->setPosition(10, 10);
    panel->addChild(button);
    scene->addChild(panel, 10);
    auto* l = EventListenerTouchOneByOne::create();
    Vec2 at;
    l->onTouchBegan = [&](Touch* t, Event* e) {
        at = t->getLocation();
        return e->getCurrentTarget() == button;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, button);
    EXPECT_TRUE(harness::tapPath("panel/button"));
    EXPECT_EQ(at, Vec2(130, 120));
    EXPECT_TRUE(harness::findByPath("button") == button);  // found below the scene
    EXPECT_FALSE(harness::tapPath("panel/missing"));
    EXPECT_EQ(harness::dumpTree(panel), "panel pos=(100,100) z=10\n  button pos=(10,10)\n");
}
