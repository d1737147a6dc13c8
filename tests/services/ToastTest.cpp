// The toast's timing with the frame driver (exact 1/64 s steps): 0.1 s until it
// appears, 1 s fully visible, a 0.5 s fade, then it is gone.
#include "ServicesFixture.h"

#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "services/Utils.h"
#include "services/VisibleRect.h"
#include "support/EngineHarness.h"

namespace {

using harness::kExactDt;
using services_test::ServicesTest;

// Each test runs a scene and looks for the toast among its direct children. Time moves only
// through frames(), so between calls the state stands still.
class Toast : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setResourceRoot(std::string(GAME_SOURCE_DIR) + "/Resources");
        files->addSearchPath(std::string(GAME_FIXTURES_DIR) + "/services");
        installView();
        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_);
        // One frame makes sure that the scene is running before a test asks for a toast.
        harness::step(kExactDt);
    }
    // Looked up anew on each call, because the node comes and goes. Null means that no toast is
    // shown.
    engine::Node* toast() const { return scene_->getChildByName("Node_Toast"); }
    // Null when there is no toast, when it has no such child, or when that child is not a text
    // widget.
    engine::ui::Text* label() const {
        return toast() ? dynamic_cast<engine::ui::Text*>(toast()->getChildByName("lbText")) : nullptr;
    }
    static void frames(int n) { harness::runFrames(n, kExactDt); }

    engine::Scene* scene_ = nullptr;
};

TEST_F(Toast, AppearsFadesAndGoes) {
    Utils::showToast("Reward received!");
    // Six steps of 1/64 s are 0.09375 s, just short of 0.1 s, and the seventh passes it at
    // 0.109375 s. The pair of checks pins the delay to a single frame.
    frames(6); // 0.094 s
    EXPECT_EQ(toast(), nullptr);
    frames(1); // 0.109 s
    ASSERT_NE(toast(), nullptr);
    EXPECT_EQ(toast()->getLocalZOrder(), 111);
    EXPECT_EQ(toast()->getPosition(), VisibleRect::center());
    ASSERT_NE(label(), nullptr);
    EXPECT_EQ(label()->getString(), "Reward received!");

    frames(64); // 1.11 s: the fade has just begun
    ASSERT_NE(toast(), nullptr);
    EXPECT_GT(label()->getDisplayedOpacity(), 200);
    // 87 frames are 1.36 s, about 0.26 s into the 0.5 s fade, so the opacity should be near half
    // of 255. The wide bounds leave room for rounding.
    frames(16); // 1.36 s: half way
    ASSERT_NE(toast(), nullptr);
    EXPECT_LT(label()->getDisplayedOpacity(), 200);
    EXPECT_GT(label()->getDisplayedOpacity(), 50);
    // Frame 104 is at 1.625 s, just after the end at 1.6 s (0.1 + 1 + 0.5).
    frames(17); // 1.625 s
    EXPECT_EQ(toast(), nullptr);
}

TEST_F(Toast, OneAtATimeExceptWithinTheFirstTenthOfASecond) {
    Utils::showToast("first");
    Utils::showToast("second"); // both pass the check: neither is shown yet
    frames(8);
    EXPECT_EQ(scene_->getChildrenCount(), 2u);
    Utils::showToast("third"); // a toast is showing: dropped
    // Eight frames are 0.125 s, longer than the delay, so a third toast would be visible by now
    // had it been accepted.
    frames(8);
    EXPECT_EQ(scene_->getChildrenCount(), 2u);
}

TEST_F(Toast, WideTextIsScaledDownTo550) {
    Utils::showToast("short");
    frames(7);
    ASSERT_NE(label(), nullptr);
    EXPECT_FLOAT_EQ(label()->getScale(), 1.f);
    // 1.875 s is more than a toast's whole life. Without this wait the next request would be
    // dropped because one is still showing.
    frames(120);

    Utils::showToast(std::string(200, 'W'));
    frames(7);
    ASSERT_NE(label(), nullptr);
    const float width = label()->getContentSize().width;
    // Makes sure that the text really is too wide, since otherwise the scale check would test
    // nothing.
    ASSERT_GT(width, 550.f);
    EXPECT_FLOAT_EQ(label()->getScale() * width, 550.f);
}

TEST_F(Toast, ReplacedSceneShowsNoToast) {
    Utils::showToast("lost");
    engine::Scene* next = engine::Scene::create();
    // The scene changes while the toast is still waiting for its 0.1 s. The 20 frames are 0.31 s,
    // well past that, so a toast carried over to the new scene would be seen.
    engine::Director::getInstance()->replaceScene(next);
    frames(20);
    EXPECT_EQ(next->getChildByName("Node_Toast"), nullptr);
}

TEST_F(Toast, LayoutWithoutTextWidgetOrFileDoesNotCrash) {
    // Replaces the layout with a bare node that has no lbText, so the text has nowhere to go.
    engine::FileUtils::getInstance()->addMemoryFile("cos/game_ui/Node_Toast.csb", R"({"root":{"kind":"node"}})");
    Utils::showToast("no label");
    frames(7);
    ASSERT_NE(toast(), nullptr);
    frames(120);
    EXPECT_EQ(toast(), nullptr);

    // Without the layout the toast is an empty node that keeps the same timing.
    engine::FileUtils::getInstance()->addMemoryFile("cos/game_ui/Node_Toast.csb", "");
    // The root is moved as well, so the layout cannot be found among the resources on disk.
    engine::FileUtils::getInstance()->setResourceRoot(writable());
    Utils::showToast("no layout");
    frames(7);
    ASSERT_NE(toast(), nullptr);
    EXPECT_EQ(toast()->getChildrenCount(), 0u);
    frames(120);
    EXPECT_EQ(toast(), nullptr);
}

TEST_F(Toast, NoRunningSceneIsNoToast) {
    // After the reset no scene runs. The helpers that use scene_ are not called from here on,
    // because they would look into the scene that was dropped.
    engine::Director::getInstance()->reset();
    Utils::showToast("nobody");
    // Nothing was left waiting: a scene that starts afterwards shows no toast.
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), nullptr);
    engine::Scene* later = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(later);
    frames(20);
    EXPECT_EQ(later->getChildByName("Node_Toast"), nullptr);
    EXPECT_EQ(later->getChildrenCount(), 0u);
}

} // namespace
