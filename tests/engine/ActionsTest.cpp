// Actions: exact timing, composites, eases, tags and clones, and the cases where a
// node goes away or is not running yet.

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

#include <cmath>
#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

using namespace engine;

// Runs actions on nodes of a live scene, moves time forward by hand and checks what has happened
// after an exact number of frames. The fixture gives each test a running scene with one child
// node. Tests step by 1/64 s where they need exact sums, since that step is exact in binary and a
// delay of 0.5 s is 32 frames with no rounding. Callbacks leave flags, counters or logs behind,
// and the stepping loop reads them after each frame. The later tests turn to the action manager's
// records: pauses, nodes that leave the scene and a new node at a dead node's address.
class ActionsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        node = Node::create();
        // The node has to hang under the running scene, because an action on a node that has not
        // entered does not advance.
        scene->addChild(node);
    }

    // Steps at 1/64 until `flag` is set; answers the frame number (1-based) or -1.
    static int frameWhen(const bool& flag, int maxFrames) {
        // The flag is taken by reference so that a callback's write during the step is seen here.
        // It is read only after a step, so a flag that was already set still costs one frame and
        // answers 1.
        for (int frame = 1; frame <= maxFrames; ++frame) {
            step(harness::kExactDt);
            if (flag) return frame;
        }
        return -1;
    }

    Scene* scene = nullptr;
    Node* node = nullptr;
};

TEST_F(ActionsTest, DelayThenCallFiresOnTheExactFrame) {
    bool fired = false;
    node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { fired = true; }), nullptr));
    // 0.5 s is 32 steps of 1/64 s, and the call runs in the frame in which the delay ends, not one
    // later.
    EXPECT_EQ(frameWhen(fired, 100), 32);

    // Chained delays add up exactly, and the overshoot of one part flows into the next.
    fired = false;
    node->runAction(Sequence::create(DelayTime::create(0.25f), DelayTime::create(0.125f), DelayTime::create(0.0f),
                                     CallFunc::create([&] { fired = true; }), nullptr));
    // 16 + 8 + 0 frames: the delay of zero length uses up no frame of its own.
    EXPECT_EQ(frameWhen(fired, 100), 24);
}

TEST_F(ActionsTest, WholeFrameDelaysAtSixtyFramesPerSecondEndOnTheirFrame) {
    // 1/60 is not exact in binary; summed naively, 60 steps fall short of 1 s.
    for (float seconds : {0.1f, 0.8f, 1.0f, 2.0f}) {
        bool fired = false;
        node->runAction(Sequence::create(DelayTime::create(seconds), CallFunc::create([&] { fired = true; }), nullptr));
        int frame = 0;
        // The cap ends the loop if the call never comes; the comparison below then reports 1000
        // frames instead of the test hanging.
        while (!fired && frame < 1000) {
            step(harness::kFrameDt);
            ++frame;
        }
        // The product is rounded, not cut off, because a float such as 0.1f is not exact and a
        // result just under a whole number would lose a frame. The four delays give 6, 48, 60 and
        // 120.
        EXPECT_EQ(frame, static_cast<int>(std::lround(seconds * 60))) << seconds << " s";
    }
    // Parts of one sequence too: each call on the frame its delays add up to.
    std::vector<int> frames;
    // The callbacks hold this variable by reference, and the loop below counts with it instead of
    // declaring its own, so each call records the frame being stepped. The delays last 30, 18 and
    // 12 frames, which add up to 30, 48 and 60.
    int frame = 0;
    node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { frames.push_back(frame); }),
                                     DelayTime::create(0.3f), CallFunc::create([&] { frames.push_back(frame); }),
                                     DelayTime::create(0.2f), CallFunc::create([&] { frames.push_back(frame); }),
                                     nullptr));
    for (frame = 1; frame <= 70; ++frame) step(harness::kFrameDt);
    EXPECT_EQ(frames, (std::vector<int>{30, 48, 60}));
}

TEST_F(ActionsTest, CallsInsideASequenceRunInOrderEvenWhenOneFrameCoversSeveral) {
    std::vector<int> order;
    node->runAction(Sequence::create(CallFunc::create([&] { order.push_back(1); }), DelayTime::create(0.1f),
                                     CallFunc::create([&] { order.push_back(2); }), DelayTime::create(0.1f),
                                     CallFunc::create([&] { order.push_back(3); }), nullptr));
    // The whole sequence lasts 0.2 s, so this single step has to pass through both delays and make
    // all three calls, then drop the finished action.
    step(1.0f);  // one long frame
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, SequenceListEndsAtTheFirstNullAndEmptyCallbackIsHarmless) {
    bool after = false;
    // The arguments are read up to the first null, so the call after it never becomes a part and
    // the list needs no second null at its end. The callback before it is an empty function, which
    // has to be passed over without being called.
    Sequence* seq = Sequence::create(DelayTime::create(0.1f), CallFunc::create(nullptr), nullptr,
                                     CallFunc::create([&] { after = true; }));
    EXPECT_FLOAT_EQ(seq->getDuration(), 0.1f);
    node->runAction(seq);
    // Ten frames are about 0.156 s, past the 0.1 s the sequence lasts, so a part wrongly taken
    // from behind the null would have run by now.
    runFrames(10, harness::kExactDt);
    EXPECT_FALSE(after);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, NodeRemovingItselfInsideItsOwnActionIsSafe) {
    // RemoveSelf in the middle: the rest of the sequence must not run, nothing dangles.
    bool ranAfterRemoval = false;
    Node* doomed = Node::create();
    scene->addChild(doomed);
    doomed->runAction(Sequence::create(DelayTime::create(2.0f / 64), RemoveSelf::create(),
                                       CallFunc::create([&] { ranAfterRemoval = true; }), nullptr));
    // A callback that removes its own node, and a sibling action on the same node.
    Node* other = Node::create();
    scene->addChild(other);
    // This endless action is still in progress when the callback below removes the node, so the
    // removal has to take it away too. Otherwise the manager's count at the end would not be 0.
    other->runAction(RepeatForever::create(RotateBy::create(1, 360)));
    other->runAction(Sequence::create(DelayTime::create(1.0f / 64), CallFunc::create([other] { other->removeFromParent(); }),
                                      nullptr));
    // Both nodes leave during these frames, and the test holds no reference of its own to either,
    // so their pointers must not be used afterwards.
    runFrames(4, harness::kExactDt);
    EXPECT_FALSE(ranAfterRemoval);
    EXPECT_EQ(scene->getChildrenCount(), 1u);  // only `node` is left
    EXPECT_EQ(Director::getInstance()->getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ActionsOnANodeNotYetRunningWaitUntilItEnters) {
    Node* waiting = Node::create();
    // Outside a scene nothing else owns the node, so without this reference it could be freed
    // while the frames below run. The reference is given back once the scene holds the node.
    waiting->retain();
    bool fired = false;
    waiting->runAction(Sequence::create(DelayTime::create(1.0f / 64), CallFunc::create([&] { fired = true; }), nullptr));
    runFrames(5, harness::kExactDt);
    EXPECT_FALSE(fired);
    scene->addChild(waiting);
    waiting->release();
    // The delay is one frame long and ends on the first frame after the node enters, so entering
    // costs no extra frame.
    EXPECT_EQ(frameWhen(fired, 5), 1);
}

TEST_F(ActionsTest, TagsFindAndStopActions) {
    Action* pulse = node->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.5f, 0.95f, 1.05f), ScaleTo::create(0.5f, 1.05f, 0.95f), nullptr)));
    pulse->setTag(14587);
    node->runAction(MoveBy::create(1, {10, 0}))->setTag(3);
    EXPECT_EQ(node->getActionByTag(14587), pulse);
    EXPECT_EQ(node->getActionByTag(99), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);

    runFrames(16, harness::kExactDt);  // a quarter second: halfway into the first ScaleTo
    // The scale starts at 1, so halfway to 0.95 and 1.05 it is 0.975 and 1.025.
    EXPECT_FLOAT_EQ(node->getScaleX(), 0.975f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1.025f);

    node->stopActionByTag(14587);
    EXPECT_EQ(node->getActionByTag(14587), nullptr);
    runFrames(16, harness::kExactDt);
    EXPECT_FLOAT_EQ(node->getScaleX(), 0.975f);  // frozen where it was stopped
    // The move was not stopped with the other action: 32 frames are half of its second, so it has
    // covered 5 of its 10 points.
    EXPECT_FLOAT_EQ(node->getPositionX(), 5.0f);

    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RepeatForeverCarriesOvershootIntoTheNextRound) {
    // A 3/64 s rotation at 2/64 s per frame: frame 2 ends 1/64 into the second round.
    node->runAction(RepeatForever::create(RotateBy::create(3.0f / 64, 30)));
    step(2.0f / 64);
    EXPECT_FLOAT_EQ(node->getRotation(), 20);
    step(2.0f / 64);
    // The rotation turns 10 degrees per 1/64 s. At 4/64 s the first round has given 30 and the
    // second has run for 1/64 s, which makes 40; dropping the overshoot would leave 30.
    EXPECT_FLOAT_EQ(node->getRotation(), 40);
    step(2.0f / 64);
    EXPECT_FLOAT_EQ(node->getRotation(), 60);
}

TEST_F(ActionsTest, RepeatRunsItsPartTheGivenNumberOfTimes) {
    int calls = 0;
    node->runAction(Repeat::create(Sequence::create(DelayTime::create(1.0f / 64), CallFunc::create([&] { ++calls; }),
                                                    nullptr),
                                   3));
    // Three rounds of one frame each are over after frame 3; the other seven frames would show a
    // fourth call.
    runFrames(10, harness::kExactDt);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, SpawnRunsPartsTogetherAndLastsAsLongAsTheLongest) {
    Spawn* spawn = Spawn::create(MoveTo::create(0.5f, {64, 0}), FadeOut::create(0.25f), nullptr);
    EXPECT_FLOAT_EQ(spawn->getDuration(), 0.5f);
    node->runAction(spawn);
    // At 0.25 s the fade is complete while the move is only halfway, so the shorter part has to
    // keep its end value until the longer one finishes.
    runFrames(16, harness::kExactDt);
    EXPECT_FLOAT_EQ(node->getPositionX(), 32);
    EXPECT_EQ(node->getOpacity(), 0);
    runFrames(16, harness::kExactDt);
    EXPECT_FLOAT_EQ(node->getPositionX(), 64);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ZeroDurationPartsApplyAtOnceAndAFadedChildLeavesOnTime) {
    // A score label's path: wait, pop to full size in no time, drift up, wait, fade
    // out (the label's children fade with it), then leave.
    Node* label = Node::create();
    Node* glyph = Node::create();
    label->addChild(glyph);
    label->setScale(0);
    node->addChild(label);
    // In frames of 1/64 s: the first delay ends at 16 and the pop takes no time, the move ends at
    // 24, the second delay at 40 and the fade at 48. The removal happens in that last frame too.
    label->runAction(Sequence::create(DelayTime::create(0.25f), ScaleTo::create(0, 1.2f), MoveBy::create(0.125f, {0, 10}),
                                      DelayTime::create(0.25f), FadeOut::create(0.125f), RemoveSelf::create(), nullptr));
    runFrames(15, harness::kExactDt);
    EXPECT_FLOAT_EQ(label->getScale(), 0);
    step(harness::kExactDt);  // frame 16: the delay is over and the pop happens in the same frame
    EXPECT_FLOAT_EQ(label->getScale(), 1.2f);
    EXPECT_FLOAT_EQ(label->getPositionY(), 0);
    runFrames(8, harness::kExactDt);
    EXPECT_FLOAT_EQ(label->getPositionY(), 10);
    runFrames(20, harness::kExactDt);  // frame 44: halfway through the fade
    // The glyph's own opacity is never changed; the displayed value also takes in the label's.
    // Half of 255 is 127.5, so the check allows for rounding either way.
    EXPECT_NEAR(glyph->getDisplayedOpacity(), 128, 1);
    EXPECT_EQ(label->getParent(), node);
    runFrames(4, harness::kExactDt);  // frame 48
    EXPECT_EQ(node->getChildrenCount(), 0u);

    // A zero-duration action on its own is applied on its first step and is done.
    node->runAction(MoveTo::create(0, {5, 6}));
    step(harness::kExactDt);
    EXPECT_EQ(node->getPosition(), Vec2(5, 6));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, IntervalActionsReachTheirTargets) {
    struct Case {
        const char* name;
        std::function<FiniteTimeAction*()> make;
        std::function<float()> read;
        float expected;
    };
    // The cases share one node and run in this order, so several expected values build on the case
    // before: MoveBy takes y from 9 to 5, ScaleBy doubles 3 to 6 and RotateBy goes from -10 to 90.
    // Moving or removing a case changes what later ones should read.
    std::vector<Case> cases = {
        {"MoveTo", [] { return MoveTo::create(0.25f, {7, 9}); }, [&] { return node->getPositionY(); }, 9},
        {"MoveBy", [] { return MoveBy::create(0.25f, {0, -4}); }, [&] { return node->getPositionY(); }, 5},
        {"ScaleTo", [] { return ScaleTo::create(0.25f, 3); }, [&] { return node->getScaleY(); }, 3},
        {"ScaleBy", [] { return ScaleBy::create(0.25f, 2); }, [&] { return node->getScaleX(); }, 6},
        {"RotateTo shortest way", [] { return RotateTo::create(0.25f, 350); }, [&] { return node->getRotation(); }, -10},
        {"RotateBy", [] { return RotateBy::create(0.25f, 100); }, [&] { return node->getRotation(); }, 90},
        {"FadeTo", [] { return FadeTo::create(0.25f, 100); }, [&] { return float(node->getOpacity()); }, 100},
        {"FadeIn", [] { return FadeIn::create(0.25f); }, [&] { return float(node->getOpacity()); }, 255},
        {"TintTo", [] { return TintTo::create(0.25f, 10, 20, 30); }, [&] { return float(node->getColor().b); }, 30},
        {"Place", [] { return Place::create({1, 2}); }, [&] { return node->getPositionX(); }, 1},
        {"Hide", [] { return Hide::create(); }, [&] { return float(node->isVisible()); }, 0},
        {"Show", [] { return Show::create(); }, [&] { return float(node->isVisible()); }, 1},
    };
    for (const Case& c : cases) {
        node->runAction(c.make());
        // 16 frames are exactly the 0.25 s of the timed actions; the instant ones are done sooner.
        runFrames(16, harness::kExactDt);
        EXPECT_FLOAT_EQ(c.read(), c.expected) << c.name;
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << c.name;
    }
}

TEST_F(ActionsTest, EasesReshapeProgress) {
    struct Case {
        const char* name;
        std::function<ActionInterval*(ActionInterval*)> wrap;
        float atQuarter;  // progress at t = 0.25
    };
    // With t = 0.25 and rate 2, easing in gives t squared, 0.0625, and easing out the square root,
    // 0.5. The in-out curves give half of (2t) squared, 0.125.
    std::vector<Case> cases = {
        {"none", [](ActionInterval* a) { return a; }, 0.25f},
        {"EaseIn 2", [](ActionInterval* a) { return EaseIn::create(a, 2); }, 0.0625f},
        {"EaseOut 2", [](ActionInterval* a) { return EaseOut::create(a, 2); }, 0.5f},
        {"EaseInOut 2", [](ActionInterval* a) { return EaseInOut::create(a, 2); }, 0.125f},
        {"Quadratic in-out", [](ActionInterval* a) { return EaseQuadraticActionInOut::create(a); }, 0.125f},
    };
    for (const Case& c : cases) {
        // MoveTo aims at a fixed point, so without this reset the second case would start at 64
        // and have no way to go.
        node->setPosition(0, 0);
        node->runAction(c.wrap(MoveTo::create(1, {64, 0})));
        runFrames(16, harness::kExactDt);
        EXPECT_NEAR(node->getPositionX(), 64 * c.atQuarter, 1e-4) << c.name;
        // The remaining 48 frames complete the second; whatever its shape, each curve has to end
        // exactly on the target.
        runFrames(48, harness::kExactDt);
        EXPECT_FLOAT_EQ(node->getPositionX(), 64) << c.name;
    }
}

TEST_F(ActionsTest, CloneIsIndependentOfTheOriginal) {
    int calls = 0;
    Sequence* original =
        Sequence::create(MoveBy::create(0.25f, {16, 0}), CallFunc::create([&] { ++calls; }), nullptr);
    Node* twin = Node::create();
    scene->addChild(twin);
    node->runAction(original);
    // The clone's callback raises the same counter as the original's. The twin is stopped halfway,
    // before its call, so the final count of 1 comes from the original alone.
    twin->runAction(original->clone());
    runFrames(8, harness::kExactDt);
    EXPECT_FLOAT_EQ(node->getPositionX(), 8);
    EXPECT_FLOAT_EQ(twin->getPositionX(), 8);
    twin->stopAllActions();
    runFrames(8, harness::kExactDt);
    EXPECT_FLOAT_EQ(node->getPositionX(), 16);
    EXPECT_FLOAT_EQ(twin->getPositionX(), 8);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionsTest, AKeptSequenceRunsAgainWithAPartsNewDuration) {
    // A sequence kept after it ran, its lead-in delay changed and retimed: it fires on the
    // frame a sequence built anew with that delay fires, each time it runs.
    std::vector<int> frames;
    int frame = 0;
    DelayTime* lead = DelayTime::create(0.5f);
    Sequence* kept = Sequence::create(lead, CallFunc::create([&] { frames.push_back(frame); }), nullptr);
    // The reference keeps the sequence alive between runs, when no node is running it.
    kept->retain();
    for (float delay : {0.5f, 0.125f, 0.75f, 0.0f}) {
        // Changing the part does not by itself update the sequence, so retime() has to follow
        // before the next run. The longest delay ends at frame 48 of 64, so the sequence is never
        // retimed while it runs.
        lead->setDuration(delay);
        kept->retime();
        EXPECT_FLOAT_EQ(kept->getDuration(), delay);
        node->runAction(kept);
        for (frame = 1; frame <= 64; ++frame) step(harness::kExactDt);
    }
    kept->release();
    // The last delay is 0, yet its call is recorded at frame 1, because nothing runs before the
    // first step.
    EXPECT_EQ(frames, (std::vector<int>{32, 8, 48, 1}));
}

TEST_F(ActionsTest, ActionRunFromAnActionStartsNextFrame) {
    std::vector<std::string> log;
    node->runAction(CallFunc::create([&] {
        log.push_back("outer");
        // This adds an action to the node whose actions are being stepped at that moment; it must
        // wait for the next step and leave the current one undisturbed.
        node->runAction(CallFunc::create([&] { log.push_back("inner"); }));
    }));
    step(harness::kExactDt);
    EXPECT_EQ(log, (std::vector<std::string>{"outer"}));
    step(harness::kExactDt);
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner"}));
}

// --- bookkeeping: pauses, nodes leaving, entries reused ----------------------------------

namespace {

// A node always built at the same address, so a new one takes a dead one's place.
alignas(std::max_align_t) unsigned char gSameAddressStorage[2048];
// True from allocation until deletion, so a test can also read it to learn whether the node has
// really been destroyed.
bool gSameAddressInUse = false;

class SameAddressNode : public Node {
public:
    static void* operator new(std::size_t size) {
        // Only one such node can live at a time. A second one, or one too large for the storage,
        // throws instead of overwriting memory in use.
        if (size > sizeof(gSameAddressStorage) || gSameAddressInUse) throw std::bad_alloc();
        gSameAddressInUse = true;
        return gSameAddressStorage;
    }
    static void operator delete(void*) { gSameAddressInUse = false; }
};

// Runs a 1/64 s delay then a call on `target`; answers the flag the call sets.
std::shared_ptr<bool> runDelayedCall(Node* target) {
    // The callback holds its own share of the flag, so the flag outlives this function and can be
    // set even if the caller has dropped its copy.
    auto fired = std::make_shared<bool>(false);
    target->runAction(Sequence::create(DelayTime::create(1.0f / 64), CallFunc::create([fired] { *fired = true; }), nullptr));
    return fired;
}

} // namespace

TEST_F(ActionsTest, APauseOutlivesTheActionsItPausedUntilTheNodeResumesOrEnters) {
    ActionManager* manager = Director::getInstance()->getActionManager();
    struct Case {
        const char* name;
        std::function<void(Node*)> before;  // leaves the running node paused, without actions
        bool enterAgain;                    // resumed by entering again rather than by resume()
    };
    const Case cases[] = {
        {"paused while it had no actions", [](Node* n) { n->pause(); }, false},
        {"paused with an action that then stopped",
         [](Node* n) {
             n->runAction(RepeatForever::create(RotateBy::create(1, 360)));
             n->pause();
             n->stopAllActions();
         },
         false},
        {"left the scene; the action was run while away",
         [this](Node* n) { scene->removeChild(n, false); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* target = Node::create();
        // One case takes the node out of its scene, and this reference keeps it alive until it is
        // added again.
        target->retain();
        scene->addChild(target);
        c.before(target);
        ASSERT_EQ(target->getNumberOfRunningActions(), 0u);
        auto fired = runDelayedCall(target);
        runFrames(4, harness::kExactDt);
        EXPECT_FALSE(*fired);
        EXPECT_TRUE(manager->isTargetPaused(target));
        if (c.enterAgain) {
            scene->addChild(target);
        } else {
            target->resume();
        }
        // The four frames spent paused did not use up the delay or lose the action: it fires one
        // frame after the node resumes or enters.
        EXPECT_EQ(frameWhen(*fired, 4), 1);
        target->removeFromParent();
        target->release();
    }
    // Clearing every action also forgets pauses remembered for nodes without any.
    node->pause();
    EXPECT_TRUE(manager->isTargetPaused(node));
    manager->removeAllActions();
    EXPECT_FALSE(manager->isTargetPaused(node));
    // The returned pointer is a temporary, but it lives until the whole expression ends, so the
    // flag stays valid while the frames are counted.
    EXPECT_EQ(frameWhen(*runDelayedCall(node), 4), 1);
}

TEST_F(ActionsTest, ANodeLeavingInsideItsOwnActionWithoutCleanupResumesWhereItStopped) {
    Node* traveller = Node::create();
    traveller->retain();
    scene->addChild(traveller);
    bool arrived = false;
    traveller->runAction(Sequence::create(DelayTime::create(1.0f / 64),
                                          CallFunc::create([traveller] { traveller->removeFromParentAndCleanup(false); }),
                                          DelayTime::create(2.0f / 64), CallFunc::create([&] { arrived = true; }), nullptr));
    // The node leaves in frame 1. The other five frames would be enough to finish the remaining
    // delay of two if it were not held.
    runFrames(6, harness::kExactDt);
    EXPECT_EQ(traveller->getParent(), nullptr);
    EXPECT_FALSE(arrived);
    EXPECT_EQ(traveller->getNumberOfRunningActions(), 1u);
    scene->addChild(traveller);
    // The sequence goes on with its second delay, two frames long; starting over would have
    // removed the node again in the first frame.
    EXPECT_EQ(frameWhen(arrived, 4), 2);
    EXPECT_EQ(traveller->getNumberOfRunningActions(), 0u);
    traveller->removeFromParent();
    traveller->release();
}

TEST_F(ActionsTest, ANewNodeAtADeadNodesAddressStartsWithNoneOfItsState) {
    ActionManager* manager = Director::getInstance()->getActionManager();
    // Built with plain new, so no autorelease pool holds it. Once the reference from construction
    // is released, the scene is the only owner and removal destroys the node at once.
    auto* first = new SameAddressNode();
    scene->addChild(first);
    first->release();  // the scene holds it now
    first->runAction(RepeatForever::create(RotateBy::create(1, 360)));
    first->runAction(RepeatForever::create(ScaleBy::create(1, 2)));
    first->pause();
    step(harness::kExactDt);
    first->stopAllActions();  // its entry is free for reuse, its pause remembered
    Node* const firstAddress = first;
    first->removeFromParent();
    // If the first node were still alive, the next allocation would throw.
    ASSERT_FALSE(gSameAddressInUse);

    auto* second = new SameAddressNode();
    ASSERT_EQ(static_cast<Node*>(second), firstAddress);
    scene->addChild(second);
    second->release();
    EXPECT_FALSE(manager->isTargetPaused(second));
    EXPECT_EQ(second->getNumberOfRunningActions(), 0u);
    auto fired = runDelayedCall(second);
    // An action left over from the first node would raise this count or the manager's above 1.
    EXPECT_EQ(second->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(manager->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(frameWhen(*fired, 4), 1);
    second->removeFromParent();
    EXPECT_FALSE(gSameAddressInUse);
}

TEST_F(ActionsTest, ANodeWhoseActionsEndedIsSteppedAfterTheOthersWhenItGetsNewOnes) {
    std::vector<std::string> log;
    Node* other = Node::create();
    scene->addChild(other);
    // This node gets its action before the other one does, so within the same step its call is
    // logged first.
    node->runAction(CallFunc::create([&] { log.push_back("node"); }));
    other->runAction(Sequence::create(DelayTime::create(1.0f / 64), CallFunc::create([&] { log.push_back("other"); }),
                                      nullptr));
    step(harness::kExactDt);  // node's only action ends; other's goes on
    node->runAction(CallFunc::create([&] { log.push_back("node again"); }));
    step(harness::kExactDt);
    EXPECT_EQ(log, (std::vector<std::string>{"node", "other", "node again"}));
}
