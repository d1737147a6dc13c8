// The shape every popup shares: its name on the running scene, the layout from the cache with
// its timeline, "in" on entering, the ending of a button (disable, "out", the step after the
// clip), the opener's callbacks, the busy flag, missing widgets logged once, checked handles.
#include "support/EngineTest.h"

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "screens/common/Popup.h"

#include <string>
#include <vector>

namespace {

constexpr const char* kLayout = "cos/popup_shape.csb";
// Twelve frames at 60 per second, 0.2 s. It has to match the length of the "in" and "out" clips in
// the layout above, since the tests compare against it and count frames by it.
constexpr float kClip = 12.0f / 60.0f;

// A minimal popup for testing the shared base. Three buttons share one handler, and one of them is
// absent from the layout so that the lookup failure can be observed.
class ShapePopup : public Popup<engine::Layer> {
public:
    ShapePopup() : Popup("ShapePopup") {}
    static bool have() { return haveNamed("ShapePopup"); }
    bool init() override {
        if (!Layer::init()) return false;
        loadLayout(kLayout, {360, 640});
        okButton = button("board/_btn_ok", &ShapePopup::cb_ok);
        button("board/_btn_other", &ShapePopup::cb_ok);
        missing = button("board/_btn_missing", &ShapePopup::cb_ok);
        return true;
    }
    void cb_ok(engine::Ref* sender, TouchEventType type) {
        // Feedback runs on each phase, because the scale taken off on BEGAN has to be given back
        // later. The action itself waits for ENDED.
        popup_parts::pressFeedback(sender, type);
        if (type != TouchEventType::ENDED) return;
        // leave() disables the sender, plays "out" and holds this step until the clip is over. The
        // callbacks run before close(), while the popup is still on the scene. Capturing `this`
        // relies on the step being cancelled when the popup is removed.
        leave(sender, PressedButton::Disable, [this] {
            ++steps;
            runCallbacks();
            close();
        });
    }
    using Popup::out;
    PopupHandle<ShapePopup> checked() { return handle(this); }

    engine::ui::Widget* okButton = nullptr;
    engine::ui::Widget* missing = nullptr;
    int steps = 0;
};

class PopupTest : public EngineTest {
protected:
    std::string fixtureRoot() const override { return std::string(GAME_FIXTURES_DIR) + "/screens/"; }
    void SetUp() override {
        EngineTest::SetUp();
        // The record of widgets already logged is shared by all popups, so without this reset an
        // earlier test could swallow the line that a later one counts.
        popup_parts::resetMissingLogForTests();
        harness::useGameView(720, 1280);
        // The sink captures the fixture, so TearDown has to unset it before the fixture and its
        // logLines are destroyed.
        engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        step();
    }
    void TearDown() override {
        engine::setLogSink(nullptr);
        EngineTest::TearDown();
    }
    // The popup starts out autoreleased; adding it to the scene is what keeps it alive past the
    // next step. The returned pointer is valid until the popup closes and the pool is drained.
    ShapePopup* open() {
        ShapePopup* popup = engine::createAutoreleased<ShapePopup>();
        popup->addToCurrentScene();
        return popup;
    }
    int linesWith(const std::string& text) const {
        int count = 0;
        for (const std::string& line : logLines) count += line.find(text) != std::string::npos;
        return count;
    }
    std::vector<std::string> logLines;
};

TEST_F(PopupTest, AddedUnderItsNameAtDepthOneWithTheCachedLayoutAndItsTimeline) {
    EXPECT_FALSE(ShapePopup::have());
    ShapePopup* popup = open();
    EXPECT_TRUE(ShapePopup::have());
    EXPECT_EQ(popup->getLocalZOrder(), 1);
    ASSERT_NE(popup->layoutNode(), nullptr);
    EXPECT_EQ(popup->layoutNode()->getPosition(), engine::Vec2(360, 640));
    ASSERT_NE(popup->timeline, nullptr);
    // The timeline runs as an action on the layout node, tagged with the node's own tag, and that
    // is how it can be looked up again.
    EXPECT_EQ(popup->layoutNode()->getActionByTag(popup->layoutNode()->getTag()), popup->timeline);
    // "in" plays as the popup enters the scene.
    step();
    ASSERT_FALSE(harness::clipsPlayed().empty());
    EXPECT_EQ(harness::clipsPlayed().back(), "root in");
}

TEST_F(PopupTest, AButtonDisablesItselfPlaysOutAndRunsItsStepAfterTheClip) {
    ShapePopup* popup = open();
    int callbackOrder = 0;
    std::vector<int> order;
    // Each entry encodes when and which: the tens digit is the turn, the units digit the callback.
    // In order they give 11 and 22; swapped they would give 12 and 21.
    popup->callbacks.push_back([&] { order.push_back(++callbackOrder * 10 + 1); });
    popup->callbacks.push_back([&] { order.push_back(++callbackOrder * 10 + 2); });
    step();
    const float scale = popup->okButton->getScale();
    harness::press(harness::worldCenter(popup->okButton));
    EXPECT_FLOAT_EQ(popup->okButton->getScale(), scale - 0.05f) << "feedback on the began phase";
    harness::release(harness::worldCenter(popup->okButton));
    EXPECT_FLOAT_EQ(popup->okButton->getScale(), scale);
    EXPECT_FALSE(popup->okButton->isEnabled());
    EXPECT_TRUE(popup->isBusy());
    EXPECT_EQ(harness::clipsPlayed().back(), "root out");
    // The step waits for the clip's length, then the callbacks run in order.
    runFrames(static_cast<int>(kClip * 60) - 2);
    // Ten of the clip's twelve frames have passed, so the step must still be waiting. Three more
    // carry it over the end.
    EXPECT_EQ(popup->steps, 0);
    EXPECT_TRUE(ShapePopup::have());
    runFrames(3);
    // The step has closed the popup, so from here the test reads the static have() and its own
    // vector and leaves the popup pointer alone.
    EXPECT_FALSE(ShapePopup::have());
    EXPECT_EQ(order, (std::vector<int>{11, 22}));
}

TEST_F(PopupTest, RemovingThePopupCancelsAPendingStep) {
    ShapePopup* popup = open();
    step();
    int ran = 0;
    popup->callbacks.push_back([&ran] { ++ran; });
    ASSERT_TRUE(tapPath("ShapePopup/root/board/_btn_ok"));
    // Closes within the 0.2 s of the "out" clip, while the step is still pending. The full second
    // that follows would have run it several times over.
    popup->close();
    runSeconds(1.0f);
    EXPECT_EQ(ran, 0);
}

TEST_F(PopupTest, InAndOutAnswerTheClipLengthAndKeepTheBusyFlag) {
    ShapePopup* popup = open();
    step();
    // out() sets the busy flag and in() clears it, so a popup that plays "in" again after leaving
    // can be used once more. Both return the clip's length in seconds.
    EXPECT_FLOAT_EQ(popup->out(), kClip);
    EXPECT_TRUE(popup->isBusy());
    EXPECT_FLOAT_EQ(popup->in(), kClip);
    EXPECT_FALSE(popup->isBusy());
}

TEST_F(PopupTest, AMissingWidgetIsLoggedOnceAndSkipped) {
    ShapePopup* first = open();
    EXPECT_EQ(first->missing, nullptr);
    first->close();
    // The second popup fails the same lookup, yet the count stays at one: a missing widget is
    // logged once per name, not once per popup.
    ShapePopup* second = open();
    EXPECT_EQ(second->missing, nullptr);
    EXPECT_EQ(linesWith("_btn_missing"), 1);
    step();
    EXPECT_TRUE(ShapePopup::have());
}

TEST_F(PopupTest, AMissingLayoutGivesAnEmptyPopupThatStillOpensAndCloses) {
    class Empty : public Popup<engine::Node> {
    public:
        Empty() : Popup("Empty") {}
        bool init() override {
            if (!Node::init()) return false;
            loadLayout("cos/no_such_layout.csb", {0, 0});
            // With no layout loaded, a widget lookup answers null and logs its own line, the
            // second of the two counted below.
            EXPECT_EQ(widget("board/_btn_ok"), nullptr);
            return true;
        }
        float playOut() { return out(); }
    };
    Empty* popup = engine::createAutoreleased<Empty>();
    ASSERT_NE(popup, nullptr);
    popup->addToCurrentScene();
    step();
    EXPECT_EQ(popup->timeline, nullptr);
    // No timeline means no clip to wait for, so the length is zero and the popup can still be
    // closed normally.
    EXPECT_FLOAT_EQ(popup->playOut(), 0.0f);
    EXPECT_EQ(linesWith("no_such_layout"), 2) << "the file once, the widget once";
    popup->close();
    EXPECT_FALSE(Popup<engine::Node>::haveNamed("Empty"));
}

TEST_F(PopupTest, ACheckedHandleAnswersNothingOnceThePopupIsGone) {
    ShapePopup* popup = open();
    step();
    PopupHandle<ShapePopup> handle = popup->checked();
    EXPECT_EQ(handle.get(), popup);
    popup->close();
    // The object is still in the autorelease pool at this point, so the handle answers null
    // because the popup has left the scene, not because it was freed. The check after the step
    // covers the freed case.
    EXPECT_EQ(handle.get(), nullptr) << "off the scene";
    step();  // the autorelease pool frees it
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_FALSE(handle);
}

TEST_F(PopupTest, LeadingIntegerOfALabel) {
    struct Case {
        const char* text;
        int value;
    };
    // Leading spaces and a sign are accepted, and reading stops at the first character that is not
    // a digit: "+5 moves" gives 5 and "  12abc" gives 12. Text that does not start with a number,
    // or is empty, gives 0. A number too large for an int is held at 2147483647 and does not wrap.
    for (const Case& c : std::vector<Case>{{"5", 5}, {"90", 90}, {"+5 moves", 5}, {"  12abc", 12}, {"x5", 0},
                                           {"", 0}, {"-3", -3}, {"99999999999", 2147483647}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(popup_parts::leadingInt(c.text), c.value);
    }
}

} // namespace
