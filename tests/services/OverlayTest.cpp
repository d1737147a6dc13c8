// The transition overlay: the callback runs after the clip's length and the overlay
// removes itself in the same frame; without its layout the callback still runs.
#include "ServicesFixture.h"

#include "engine/actions/InstantActions.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "services/TranScene.h"
#include "support/EngineHarness.h"

namespace {

using services_test::ServicesTest;

class Overlay : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_);
        harness::step(harness::kExactDt);
    }
    engine::Scene* scene_ = nullptr;
};

// An overlay over the given layout file (which may not exist).
TranScene* overlayOver(const std::string& layout) {
    auto* overlay = new TranScene();
    EXPECT_TRUE(overlay->initWithLayout(layout));
    overlay->autorelease();
    return overlay;
}

TranScene* overlayWithoutLayout() { return overlayOver("cos/no_such_overlay.csb"); }

// Without its clip the overlay's length is 0: the callback runs on the next frame and
// the overlay leaves the scene.
void expectCallbackRunsAtOnce(engine::Scene* scene, TranScene* overlay) {
    scene->addChild(overlay, 10);
    int calls = 0;
    EXPECT_FLOAT_EQ(overlay->goOut(engine::CallFunc::create([&] { ++calls; })), 0.f);
    harness::step(harness::kExactDt);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(Overlay, MissingLayoutStillRunsTheCallbackAtOnce) {
    expectCallbackRunsAtOnce(scene_, overlayWithoutLayout());
}

TEST_F(Overlay, LayoutWithoutTheClipStillRunsTheCallback) {
    engine::FileUtils::getInstance()->addMemoryFile(
        "cos/overlay_other_clip.csb",
        R"({"root":{"kind":"node","children":[{"kind":"panel","name":"cover","size":[10,10]}]},)"
        R"("timeline":{"duration":20,"clips":[{"name":"other","start":0,"end":20}],)"
        R"("tracks":[{"node":"cover","opacity":[[0,0],[20,255]]}]}})");
    expectCallbackRunsAtOnce(scene_, overlayOver("cos/overlay_other_clip.csb"));
}

TEST_F(Overlay, NullCallbackOnlyRemovesTheOverlay) {
    TranScene* overlay = overlayWithoutLayout();
    scene_->addChild(overlay, 10);
    EXPECT_FLOAT_EQ(overlay->goIn(nullptr), 0.f);
    harness::step(harness::kExactDt);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

} // namespace

namespace {

class OverlayWithLayout : public Overlay {
protected:
    void SetUp() override {
        Overlay::SetUp();
        engine::FileUtils::getInstance()->setResourceRoot(std::string(GAME_FIXTURES_DIR) + "/services");
    }
};

TEST_F(OverlayWithLayout, CallbackAfterTheClipThenGoneInTheSameFrame) {
    TranScene* overlay = TranScene::create();
    ASSERT_NE(overlay, nullptr);
    scene_->addChild(overlay, 10);
    EXPECT_EQ(overlay->getPosition(), engine::Vec2());
    ASSERT_EQ(overlay->getChildrenCount(), 1u);
    EXPECT_EQ(overlay->getChildren()[0]->getPosition(), engine::Vec2(360, 640));

    int calls = 0;
    bool attachedAtCall = false;
    const float length = overlay->goOut(engine::CallFunc::create([&] {
        ++calls;
        attachedAtCall = overlay->getParent() == scene_;
    }));
    EXPECT_FLOAT_EQ(length, 0.5f); // 30 frames at 60 per second
    harness::runFrames(31, harness::kExactDt); // 0.484 s
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(scene_->getChildrenCount(), 1u);
    harness::runFrames(1, harness::kExactDt); // 0.5 s
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(attachedAtCall);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

// The fixture's clips differ in length ("fadeIn" 30 frames, "fadeOut" 18), so the
// length answered and the moment the overlay leaves tell which clip ran.
TEST_F(OverlayWithLayout, GoInUncoversWithFadeOutAndGoOutCoversWithFadeIn) {
    struct Case {
        const char* name;
        float (TranScene::*start)(engine::FiniteTimeAction*);
        const char* clip;
        float length;
        int framesToLeave;  // whole frames of 1/64 s until the length has passed
    };
    const Case cases[] = {{"goIn", &TranScene::goIn, "fadeOut", 0.3f, 20},
                          {"goOut", &TranScene::goOut, "fadeIn", 0.5f, 32}};
    for (const Case& c : cases) {
        std::vector<engine::TimelinePlay> plays;
        engine::Timeline::setPlayObserver(
            [&](const engine::Timeline&, const engine::TimelinePlay& play) { plays.push_back(play); });
        TranScene* overlay = TranScene::create();
        ASSERT_NE(overlay, nullptr);
        scene_->addChild(overlay, 10);
        EXPECT_FLOAT_EQ((overlay->*c.start)(nullptr), c.length) << c.name;
        engine::Timeline::setPlayObserver(nullptr);
        ASSERT_EQ(plays.size(), 1u) << c.name;
        EXPECT_EQ(plays[0].clip, c.clip) << c.name;
        EXPECT_FALSE(plays[0].loop) << c.name;
        harness::runFrames(c.framesToLeave - 1, harness::kExactDt);
        EXPECT_EQ(scene_->getChildrenCount(), 1u) << c.name;
        harness::runFrames(1, harness::kExactDt);
        EXPECT_EQ(scene_->getChildrenCount(), 0u) << c.name;
    }
}

} // namespace
