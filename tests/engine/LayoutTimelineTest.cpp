// Timelines: clips with interpolated keyframes, end-of-clip and last-frame callbacks
// on the right frame at 1/60 s, looping, frame ranges, frame events, and the timeline
// as an action found by tag.

#include "support/EngineTest.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::LayoutLoader;
using engine::Node;
using engine::Timeline;
using engine::Vec2;

namespace {

// The node tree and its timeline are built separately from one layout file and joined by runAction
// on the root. The tests rely on that file's numbers: 60 frames, clip "in" over 0 to 30 and "out"
// over 30 to 60, with the board at rest at (360, 640).
class LayoutTimelineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        root = LayoutLoader::createNode(kPopup);
        scene->addChild(root);
        board = root->getChildByName("board");
        timeline = LayoutLoader::createTimeline(kPopup);
        ASSERT_NE(board, nullptr);
        ASSERT_NE(timeline, nullptr);
        root->runAction(timeline);
    }
    void TearDown() override {
        // The sink captures this fixture, so it has to go before the fixture does. A line logged
        // later would otherwise write into a destroyed vector.
        engine::setLogSink(nullptr);
        EngineTest::TearDown();
    }

    // Steps one frame at a time until `done` or `limit` frames; answers the frames run.
    int framesUntil(const bool& done, int limit) {
        int frames = 0;
        while (!done && frames < limit) {
            step(1.0f / 60);
            ++frames;
        }
        return frames;
    }

    static constexpr const char* kPopup = "engine/layout/popup.csb";
    engine::Scene* scene = nullptr;
    Node* root = nullptr;
    Node* board = nullptr;
    Timeline* timeline = nullptr;
    std::vector<std::string> logLines;
};

TEST_F(LayoutTimelineTest, ClipsAndDuration) {
    EXPECT_EQ(timeline->getDuration(), 60);
    engine::AnimationInfo in = timeline->getAnimationInfo("in");
    EXPECT_EQ(in.name, "in");
    EXPECT_EQ(in.startIndex, 0);
    EXPECT_EQ(in.endIndex, 30);
    engine::AnimationInfo out = timeline->getAnimationInfo("out");
    EXPECT_EQ(out.startIndex, 30);
    EXPECT_EQ(out.endIndex, 60);
    // The game's clip length: (last - first) / 60 s.
    EXPECT_FLOAT_EQ((out.endIndex - out.startIndex) / Timeline::FRAMES_PER_SECOND, 0.5f);
    // An unknown clip answers with the range 0 to 0 rather than an error, so hasAnimationInfo is
    // the way to tell whether a name exists.
    EXPECT_FALSE(timeline->hasAnimationInfo("missing"));
    engine::AnimationInfo none = timeline->getAnimationInfo("missing");
    EXPECT_EQ(none.startIndex, 0);
    EXPECT_EQ(none.endIndex, 0);
}

TEST_F(LayoutTimelineTest, NothingMovesUntilAClipPlays) {
    // 40 steps are more than the 30 frames of "in", so a clip that had started by itself would
    // show in the checks below.
    runFrames(40);
    EXPECT_EQ(board->getPosition(), Vec2(360, 640));
    EXPECT_EQ(board->getOpacity(), 255);
    EXPECT_FALSE(timeline->isPlaying());
}

TEST_F(LayoutTimelineTest, TwoClipsInterpolateAndEachEndCallbackFiresOnceOnTheLastFrame) {
    int inEnded = 0, outEnded = 0, lastFrames = 0;
    int inEndedAtFrame = -1;
    int framesRun = 0;
    timeline->setAnimationEndCallFunc("in", [&] {
        ++inEnded;
        // The callback reads the loop counter by reference, so it notes the very step during which
        // it was called.
        inEndedAtFrame = framesRun;
    });
    timeline->setAnimationEndCallFunc("out", [&] { ++outEnded; });
    timeline->setLastFrameCallFunc([&] { ++lastFrames; });

    timeline->play("in", false);
    // The first frame shows at once.
    EXPECT_EQ(board->getPosition(), Vec2(360, -400));
    EXPECT_FLOAT_EQ(board->getScale(), 0.5f);
    EXPECT_EQ(board->getOpacity(), 0);
    // The counter leaves this loop at 16 and the next loop carries on from there. Together they
    // run exactly 30 steps.
    for (framesRun = 1; framesRun <= 15; ++framesRun) step(1.0f / 60);
    EXPECT_EQ(timeline->getCurrentFrame(), 15);
    EXPECT_FLOAT_EQ(board->getPositionY(), 120);  // halfway from -400 to 640
    EXPECT_FLOAT_EQ(board->getScale(), 0.75f);
    // Halfway from 0 to 255 is 127.5, which is rounded up to 128 and not cut to 127.
    EXPECT_EQ(board->getOpacity(), 128);
    EXPECT_EQ(inEnded, 0);
    for (; framesRun <= 30; ++framesRun) step(1.0f / 60);
    EXPECT_EQ(inEnded, 1);
    EXPECT_EQ(inEndedAtFrame, 30);  // (30 - 0) frames at 1/60 s
    EXPECT_EQ(board->getPosition(), Vec2(360, 640));
    EXPECT_FALSE(timeline->isPlaying());
    // Another 30 steps after the end show that a finished clip neither repeats its callbacks nor
    // moves the board.
    runFrames(30);
    EXPECT_EQ(inEnded, 1);
    EXPECT_EQ(lastFrames, 1);
    EXPECT_EQ(outEnded, 0);
    EXPECT_EQ(board->getPosition(), Vec2(360, 640));  // stays on the last frame

    timeline->play("out", false);
    // Frames count from the start of the timeline, not of the clip: 15 steps into "out" is frame
    // 45, halfway through 30 to 60.
    runFrames(15);
    EXPECT_FLOAT_EQ(board->getPositionY(), 1320);
    EXPECT_FLOAT_EQ(board->getRotation(), 45);
    EXPECT_EQ(board->getOpacity(), 128);
    EXPECT_FLOAT_EQ(board->getScale(), 1);  // held after its last keyframe
    // 15 + 14 steps reach frame 59, one short of the end. The single step that follows lands on 60
    // and fires the callback.
    runFrames(14);
    EXPECT_EQ(outEnded, 0);
    step(1.0f / 60);
    EXPECT_EQ(outEnded, 1);
    EXPECT_EQ(inEnded, 1);  // the "in" callback belongs to the "in" range only
    // The last-frame callback is not tied to a clip. It counted once for the end of "in" and once
    // for the end of "out".
    EXPECT_EQ(lastFrames, 2);
}

TEST_F(LayoutTimelineTest, ALaterEndCallbackReplacesTheEarlierAndCallbacksMayPlayOn) {
    int first = 0, second = 0, outEnded = 0;
    timeline->setAnimationEndCallFunc("in", [&] { ++first; });
    timeline->setAnimationEndCallFunc("in", [&] {
        ++second;
        // The play call runs inside the step that ends "in". The timeline must not mark itself
        // stopped after the callback returns, or the clip chosen here would be lost; the checks on
        // isPlaying and start frame 30 guard this.
        timeline->play("out", false);  // chain the next clip from the callback
    });
    timeline->setAnimationEndCallFunc("out", [&] { ++outEnded; });
    timeline->play("in", false);
    runFrames(30);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_EQ(timeline->getStartFrame(), 30);
    runFrames(30);
    EXPECT_EQ(outEnded, 1);
    // Null removes the callback. The next play runs 40 steps, past the 30 the clip needs, and the
    // count stays at 1.
    timeline->setAnimationEndCallFunc("out", nullptr);
    timeline->play("out", false);
    runFrames(40);
    EXPECT_EQ(outEnded, 1);
}

TEST_F(LayoutTimelineTest, LoopingClipEndsEveryRoundAndStartsAgain) {
    std::vector<int> ends;
    int frame = 0;
    timeline->setAnimationEndCallFunc("in", [&] { ends.push_back(frame); });
    timeline->play("in", true);
    for (frame = 1; frame <= 100; ++frame) step(1.0f / 60);
    // A round shows frames 0..30: 31 frames.
    EXPECT_EQ(ends, (std::vector<int>{30, 61, 92}));
    EXPECT_TRUE(timeline->isPlaying());
    // The third round ends at step 92, so step 93 shows frame 0 again and step 100 shows frame 7.
    EXPECT_EQ(timeline->getCurrentFrame(), 100 - 93);
}

TEST_F(LayoutTimelineTest, FrameRangeAndFrameEvents) {
    std::vector<std::string> events;
    timeline->setFrameEventCallFunc([&](const engine::TimelineFrameEvent& e) {
        // Each event becomes one string of name, frame and node, so a single comparison checks
        // what fired, when, on which node and in which order.
        events.push_back(e.name + "@" + std::to_string(e.frame) + ":" + (e.node ? e.node->getName() : "null"));
    });
    int lastFrames = 0;
    timeline->setLastFrameCallFunc([&] { ++lastFrames; });
    timeline->gotoFrameAndPlay(0, 60, false);
    runFrames(14);
    EXPECT_TRUE(events.empty());
    step(1.0f / 60);
    EXPECT_EQ(events, (std::vector<std::string>{"ding@15:_btn_close"}));
    // Only 45 frames remain after frame 15. The spare steps show that the range stops at 60 and
    // reports its last frame once.
    runFrames(60);
    EXPECT_EQ(events, (std::vector<std::string>{"ding@15:_btn_close", "whoosh@45:root"}));
    EXPECT_EQ(lastFrames, 1);

    // One long step covers many frames: the events still fire, in frame order.
    events.clear();
    timeline->gotoFrameAndPlay(10, 50, false);
    // One second is 60 frames, more than the 40 between 10 and 50. The surplus is dropped at frame
    // 50, and the events at 15 and 45 must not be skipped on the way.
    step(1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"ding@15:_btn_close", "whoosh@45:root"}));
    EXPECT_EQ(timeline->getCurrentFrame(), 50);
    EXPECT_EQ(lastFrames, 2);
}

TEST_F(LayoutTimelineTest, VisibilityStepsAndHeldKeyframesDoNotBlend) {
    Node* close = root->getChildByPath("board/_btn_close");
    Node* glow = root->getChildByPath("board/glow");
    // gotoFrameAndPause applies the frame during the call, so the values can be read without
    // running a step.
    timeline->gotoFrameAndPause(5);
    EXPECT_FALSE(close->isVisible());
    EXPECT_FLOAT_EQ(glow->getScaleX(), 1);
    timeline->gotoFrameAndPause(10);
    EXPECT_TRUE(close->isVisible());
    // One frame before the change is the telling spot: a blended scale would already be close to 2
    // here, while a held one is still exactly 1.
    timeline->gotoFrameAndPause(19);
    EXPECT_FLOAT_EQ(glow->getScaleX(), 1);  // held until frame 20
    timeline->gotoFrameAndPause(20);
    EXPECT_FLOAT_EQ(glow->getScaleX(), 2);
    EXPECT_FLOAT_EQ(glow->getScaleY(), 3);
    timeline->gotoFrameAndPause(55);
    EXPECT_FALSE(close->isVisible());
    EXPECT_FALSE(timeline->isPlaying());
}

TEST_F(LayoutTimelineTest, IsAnActionFoundByTagThatNeverFinishes) {
    timeline->setTag(4242);
    EXPECT_EQ(root->getActionByTag(4242), timeline);
    timeline->play("in", false);
    // 200 steps go far beyond the 30 frames of the clip. The timeline still answers that it is not
    // done, so it stays attached and can be found by tag and played again.
    runFrames(200);
    EXPECT_EQ(root->getActionByTag(4242), timeline);
    EXPECT_FALSE(timeline->isDone());
}

TEST_F(LayoutTimelineTest, UnknownClipOrBadRangeChangesNothing) {
    timeline->play("in", false);
    runFrames(10);
    // Drops earlier lines, so the two refused calls must account for the two log lines counted
    // below.
    logLines.clear();
    timeline->play("nope", false);
    timeline->gotoFrameAndPlay(40, 20, false);
    // Both requests are refused as a whole: the range stays 0 to 30 and the frame stays 10, so
    // "in" could go on from where it was.
    EXPECT_EQ(timeline->getStartFrame(), 0);
    EXPECT_EQ(timeline->getEndFrame(), 30);
    EXPECT_EQ(timeline->getCurrentFrame(), 10);
    ASSERT_EQ(logLines.size(), 2u);
    EXPECT_NE(logLines[0].find("nope"), std::string::npos) << logLines[0];
    EXPECT_NE(logLines[1].find("40 to 20"), std::string::npos) << logLines[1];
    // A range past the end is clamped to the timeline.
    timeline->gotoFrameAndPlay(50, 500, false);
    EXPECT_EQ(timeline->getEndFrame(), 60);
}

TEST_F(LayoutTimelineTest, TheHarnessReadsTheClipsPlayedInOrder) {
    // The popup's nested layout autoplays its whole timeline when it enters.
    EXPECT_EQ(harness::clipsPlayed(), (std::vector<std::string>{"rootNode 0-20 loop"}));
    harness::clearClipsPlayed();
    // Each record holds the node's name, then the clip name or the frame range, with "loop" added
    // for a looping play. This chained play comes from a callback and must be recorded too.
    timeline->setAnimationEndCallFunc("in", [this] { timeline->play("out", true); });
    timeline->play("in", false);
    // "in" ends on step 30 and its callback starts "out", so 31 steps are enough for both to be
    // recorded.
    runFrames(31);
    timeline->play("nope", false);                // refused: not a play
    timeline->gotoFrameAndPlay(10, 20, false);
    const std::string node = root->getName().empty() ? "-" : root->getName();
    EXPECT_EQ(harness::clipsPlayed(),
              (std::vector<std::string>{node + " in", node + " out loop", node + " 10-20"}));
    harness::clearClipsPlayed();
    EXPECT_TRUE(harness::clipsPlayed().empty());
}

TEST_F(LayoutTimelineTest, RemovingTheNodeFromACallbackIsSafe) {
    // The callback runs while the timeline is being stepped as an action of this same root, and it
    // takes that root out of the scene. The last 10 steps must cope with its absence. Only the
    // scene is checked afterwards, since root and timeline may be gone by then.
    timeline->setAnimationEndCallFunc("in", [this] { root->removeFromParent(); });
    timeline->play("in", false);
    runFrames(40);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(LayoutTimelineTest, CloneHasTheContentWithoutTheCallbacks) {
    int ended = 0;
    timeline->setAnimationEndCallFunc("in", [&] { ++ended; });
    Timeline* copy = timeline->clone();
    EXPECT_EQ(copy->getDuration(), 60);
    EXPECT_EQ(copy->getAnimationInfo("out").startIndex, 30);
    Node* other = LayoutLoader::createNode(kPopup);
    scene->addChild(other);
    // The copy gets a node tree of its own, so the movement checked below comes from the copy and
    // not from the fixture's timeline, which is never played here.
    other->runAction(copy);
    copy->play("in", false);
    runFrames(30);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(other->getChildByName("board")->getPosition(), Vec2(360, 640));
}

} // namespace
