// Scheduler: per-frame updates by priority, interval timers that keep their
// remainder, repeat counts and first delays, pausing with the node.

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// Drives the scheduler through nodes in a running scene, advancing time by hand with step and
// runFrames so that each test knows which frame it is on. Counter nodes append their name to a log
// owned by the test, which turns the order of per-frame updates into a vector that can be
// compared. Interval timers are lambdas that capture a frame number or a call counter by reference
// and so record when they fired. The fixture starts a scene before each test, because timers of a
// node outside the running scene do not advance.
class Counter : public Node {
public:
    // The log is borrowed and update uses it without a check, so it must be non-null and still
    // exist whenever a frame is stepped. The counter is autoreleased: adding it to the scene is
    // what keeps it alive.
    static Counter* create(std::vector<std::string>* log, const std::string& name) {
        auto* c = new Counter();
        c->log_ = log;
        c->setName(name);
        c->autorelease();
        return c;
    }
    void update(float dt) override {
        log_->push_back(getName());
        lastDt = dt;
    }
    float lastDt = 0;

private:
    std::vector<std::string>* log_ = nullptr;
};

} // namespace

class SchedulerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    Scene* scene = nullptr;
};

TEST_F(SchedulerTest, UpdatesRunByPriorityThenSchedulingOrder) {
    std::vector<std::string> log;
    Counter* a = Counter::create(&log, "a");
    Counter* b = Counter::create(&log, "b");
    Counter* c = Counter::create(&log, "c");
    Counter* d = Counter::create(&log, "d");
    for (Counter* n : {a, b, c, d}) scene->addChild(n);
    a->scheduleUpdateWithPriority(5);
    b->scheduleUpdate();
    // A plain scheduleUpdate ranks between -2 and 5, so c runs first and a last although a was
    // scheduled first. Nodes b and d share a priority and keep the order in which they were
    // scheduled.
    c->scheduleUpdateWithPriority(-2);
    d->scheduleUpdate();
    step(harness::kExactDt);
    EXPECT_EQ(log, (std::vector<std::string>{"c", "b", "d", "a"}));
    EXPECT_FLOAT_EQ(a->lastDt, harness::kExactDt);

    // Emptied so that the next comparison covers the second frame alone.
    log.clear();
    b->unscheduleUpdate();
    step(harness::kExactDt);
    EXPECT_EQ(log, (std::vector<std::string>{"c", "d", "a"}));
}

TEST_F(SchedulerTest, IntervalTimersCarryTheirRemainder) {
    // Interval 5/64 s at 2/64 s per frame: the accumulated time crosses 5/64 at frames
    // 3, 5, 8, 10, ... - a timer that reset to zero on firing would fire only every 3rd frame.
    Node* node = Node::create();
    scene->addChild(node);
    std::vector<int> fireFrames;
    int frame = 0;
    // The lambda reads frame by reference, so it records the loop's value at the moment of firing.
    // In 64ths of a second the time reaches 6 at frame 3 and leaves 1, then exactly 5 at frame 5
    // and leaves 0, and the pattern repeats for 8 and 10.
    node->schedule([&](float) { fireFrames.push_back(frame); }, 5.0f / 64, "t");
    for (frame = 1; frame <= 10; ++frame) step(2.0f / 64);
    EXPECT_EQ(fireFrames, (std::vector<int>{3, 5, 8, 10}));

    // A long frame fires once per interval it covers.
    fireFrames.clear();
    frame = 11;
    // Ten frames of 2/64 used up exactly four intervals, so nothing is carried into this step, and
    // 20/64 covers four more.
    step(20.0f / 64);
    EXPECT_EQ(fireFrames.size(), 4u);
}

TEST_F(SchedulerTest, WholeFrameIntervalsAtSixtyFramesPerSecondFireOnTheirFrame) {
    Node* node = Node::create();
    scene->addChild(node);
    std::vector<int> seconds, tenths;
    int frame = 0;
    node->schedule([&](float) { seconds.push_back(frame); }, 1.0f, "second");
    node->schedule([&](float) { tenths.push_back(frame); }, 0.1f, "tenth");
    // Neither 1/60 nor 0.1 is exact in binary floating point, so the summed time can end slightly
    // below the interval. The timers must still fire on frames 60 and 6, not one frame later.
    for (frame = 1; frame <= 180; ++frame) step(harness::kFrameDt);
    EXPECT_EQ(seconds, (std::vector<int>{60, 120, 180}));
    ASSERT_EQ(tenths.size(), 30u);
    // Six frames make one tenth of a second: index 0 expects frame 6 and index 29 expects frame
    // 180.
    for (std::size_t i = 0; i < tenths.size(); ++i) EXPECT_EQ(tenths[i], 6 * static_cast<int>(i + 1));
}

TEST_F(SchedulerTest, RepeatCountAndFirstDelay) {
    struct Case {
        const char* name;
        // Zero means a call on every frame.
        float interval;
        // Counts the calls after the first one: 2 gives three calls and 0 gives a single one.
        unsigned repeat;
        // A non-zero delay takes the place of the first interval and is not added to it: delay 5
        // with interval 3 fires at 5, 8 and 11, not first at 8.
        float delay;
        std::vector<int> expectedFrames;  // at dt = 1/64, frames 1..12
    };
    const std::vector<Case> cases = {
        {"every frame", 0, Node::REPEAT_FOREVER, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"every 4 frames", 4.0f / 64, Node::REPEAT_FOREVER, 0, {4, 8, 12}},
        {"3 calls in all", 2.0f / 64, 2, 0, {2, 4, 6}},
        {"delay 5 then every 3", 3.0f / 64, Node::REPEAT_FOREVER, 5.0f / 64, {5, 8, 11}},
        {"delay 3 then every frame", 0, Node::REPEAT_FOREVER, 3.0f / 64, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"once after 6", 0, 0, 6.0f / 64, {6}},
    };
    for (const Case& c : cases) {
        Node* node = Node::create();
        scene->addChild(node);
        std::vector<int> frames;
        int frame = 0;
        node->schedule([&](float) { frames.push_back(frame); }, c.interval, c.repeat, c.delay, "t");
        for (frame = 1; frame <= 12; ++frame) step(harness::kExactDt);
        EXPECT_EQ(frames, c.expectedFrames) << c.name;
        // The lambda refers to frames and frame, which end with this iteration, so the node leaves
        // the scene before the next case steps time.
        node->removeFromParent();
    }
}

TEST_F(SchedulerTest, TimersPauseWhileTheNodeIsNotRunning) {
    Node* node = Node::create();
    // This reference keeps the node alive while it has no parent; the release at the end balances
    // it.
    node->retain();
    int calls = 0;
    node->schedule([&](float) { ++calls; }, 2.0f / 64, "t");  // scheduled before it runs
    // Four frames would be enough for two calls if time were counted outside the scene.
    runFrames(4, harness::kExactDt);
    EXPECT_EQ(calls, 0);
    scene->addChild(node);
    step(harness::kExactDt);
    step(harness::kExactDt);
    EXPECT_EQ(calls, 1);
    // Passing false takes the node out but keeps its timer, which goes on once the node is added
    // again.
    node->removeFromParentAndCleanup(false);
    runFrames(6, harness::kExactDt);  // paused: no time accumulates either
    EXPECT_EQ(calls, 1);
    scene->addChild(node);
    // One frame gives half of the 2/64 interval. Had the six paused frames been counted, the timer
    // would fire here already.
    step(harness::kExactDt);
    EXPECT_EQ(calls, 1);
    step(harness::kExactDt);
    EXPECT_EQ(calls, 2);
    node->release();
}

TEST_F(SchedulerTest, ANodeAwayFromTheSceneKeepsNewTimersWaitingAfterItsOldOnesWentAway) {
    Node* node = Node::create();
    node->retain();
    scene->addChild(node);
    int oldCalls = 0, newCalls = 0;
    node->schedule([&](float) { ++oldCalls; }, "old");
    node->removeFromParentAndCleanup(false);
    node->unschedule("old");  // its last entry: nothing of the target is left
    // With no older entry to take a paused state from, the new timer must wait because the node
    // itself is not running.
    node->schedule([&](float) { ++newCalls; }, "new");
    runFrames(3, harness::kExactDt);
    EXPECT_EQ(oldCalls + newCalls, 0);
    scene->addChild(node);
    step(harness::kExactDt);
    EXPECT_EQ(oldCalls, 0);
    EXPECT_EQ(newCalls, 1);
    // Paused while running: only its present entries wait; resuming lets them go on.
    node->pause();
    runFrames(2, harness::kExactDt);
    EXPECT_EQ(newCalls, 1);
    node->resume();
    step(harness::kExactDt);
    EXPECT_EQ(newCalls, 2);
    node->removeFromParent();
    node->release();
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleAndRescheduleSafely) {
    Node* node = Node::create();
    scene->addChild(node);
    int selfRemoving = 0, victim = 0, added = 0;
    // The callback goes on using its captures after it unschedules itself, so the running closure
    // has to stay valid until it returns. The inner lambda's reference is to the test's own
    // variable added, which outlives both closures.
    node->schedule(
        [&](float) {
            ++selfRemoving;
            node->unschedule("self");
            node->unschedule("victim");  // a later timer of this frame: must not run
            node->schedule([&](float) { ++added; }, "added");
        },
        "self");
    node->schedule([&](float) { ++victim; }, "victim");
    step(harness::kExactDt);
    EXPECT_EQ(selfRemoving, 1);
    EXPECT_EQ(victim, 0);
    EXPECT_EQ(added, 0);  // scheduled from a callback: starts next frame
    step(harness::kExactDt);
    EXPECT_EQ(selfRemoving, 1);
    EXPECT_EQ(added, 1);

    // The same key again replaces the timer.
    int replaced = 0;
    // The old callback stays at 1 while the new one counts, so the two never run side by side.
    node->schedule([&](float) { ++replaced; }, "added");
    step(harness::kExactDt);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(replaced, 1);
}

TEST_F(SchedulerTest, NodeDestroyedWhileScheduledLeavesNothingBehind) {
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    {
        // Created without autorelease, so the test holds the sole reference and release destroys
        // the node at once, with a timer and an update still registered.
        Node* node = new Node();
        node->schedule([](float) {}, "t");
        node->scheduleUpdate();
        EXPECT_EQ(scheduler->timerCount(), 1u);
        EXPECT_EQ(scheduler->updateCount(), 1u);
        node->release();
    }
    EXPECT_EQ(scheduler->timerCount(), 0u);
    EXPECT_EQ(scheduler->updateCount(), 0u);
    step(harness::kExactDt);  // nothing calls into the freed node (ASan watches)
}
