// Widget touch flows through the engine's real touch dispatch.

#include "VisualFixture.h"

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"

using namespace engine;
using ui::TouchEventType;

namespace {

// Follows touches from the simulated finger through the dispatcher to widgets, and checks who gets
// them and in which order. The fixture puts a board below the widgets that claims whatever reaches
// it, so a board entry in events means that the widgets let the touch through. Widgets set up by
// listen write to the same list, under their own name and the phase text made here. The tests
// compare that list exactly and clear it between gestures, so a missing, extra or misplaced
// callback fails.
const char* phase(TouchEventType t) {
    switch (t) {
    case TouchEventType::BEGAN: return "began";
    case TouchEventType::MOVED: return "moved";
    case TouchEventType::ENDED: return "ended";
    case TouchEventType::CANCELED: return "canceled";
    }
    return "?";
}

class WidgetTouchTest : public VisualTest {
protected:
    void SetUp() override {
        VisualTest::SetUp();
        scene = Scene::create();
        // The board: a node drawn below the widgets that claims every touch.
        board = Node::create();
        // The z-order of -1 keeps the board under widgets added later with the default 0, so its
        // listener is asked after theirs.
        scene->addChild(board, -1);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this](Touch*, Event*) {
            events.push_back("board began");
            // Returning true claims the touch; without it the board would get no ended event.
            return true;
        };
        listener->onTouchEnded = [this](Touch*, Event*) { events.push_back("board ended"); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, board);
        Director::getInstance()->runWithScene(scene);
    }

    // A 64x32 button centred at (100, 100): its box spans x 68..132, y 84..116.
    ui::Button* addButton(Node* parent, const std::string& name) {
        // The first picture is the normal look, the second the pressed one, and no disabled
        // picture is given; later tests rely on all three.
        ui::Button* button = ui::Button::create(fixture("sheet.png"), fixture("font.png"));
        button->setName(name);
        button->setPosition(100, 100);
        listen(button, name);
        parent->addChild(button);
        return button;
    }
    // Registers both kinds of listener, so one tap inside a widget gives began, ended and then
    // click. The name is captured by value because the lambdas outlive this call.
    void listen(ui::Widget* widget, const std::string& name) {
        widget->addTouchEventListener([this, name](Ref*, TouchEventType t) { events.push_back(name + " " + phase(t)); });
        widget->addClickEventListener([this, name](Ref*) { events.push_back(name + " click"); });
    }

    Scene* scene = nullptr;
    Node* board = nullptr;
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(WidgetTouchTest, TapInsideEndsAndClicksAndButtonsSwallow) {
    addButton(scene, "play");
    tap(Vec2(100, 100));
    // The missing board entries are the proof that the button swallowed the touch.
    EXPECT_EQ(events, (Events{"play began", "play ended", "play click"}));
    events.clear();
    tap(Vec2(132, 116));  // the edge belongs to the button
    EXPECT_EQ(events, (Events{"play began", "play ended", "play click"}));
    events.clear();
    tap(Vec2(133, 100));  // just outside: the board has it
    EXPECT_EQ(events, (Events{"board began", "board ended"}));
}

TEST_F(WidgetTouchTest, ReleaseOutsideCancelsAndComingBackInsideEnds) {
    ui::Button* button = addButton(scene, "play");
    press(Vec2(100, 100));
    EXPECT_EQ(button->getCurrentImage(), fixture("font.png"));  // pressed look while inside
    // A claimed touch stays with its button, so the move outside is still reported as moved and
    // the board hears nothing; only the look changes back.
    harness::moveTo(Vec2(300, 300));
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(button->getCurrentImage(), fixture("sheet.png"));
    release(Vec2(300, 300));
    EXPECT_EQ(events, (Events{"play began", "play moved", "play canceled"}));

    events.clear();
    press(Vec2(100, 100));
    harness::moveTo(Vec2(300, 300));
    // Leaving does not end the gesture: after coming back inside, the release counts as ended and
    // clicks.
    harness::moveTo(Vec2(101, 101));
    release(Vec2(101, 101));
    EXPECT_EQ(events, (Events{"play began", "play moved", "play moved", "play ended", "play click"}));

    // Released at another point than the last move: the release point decides.
    events.clear();
    press(Vec2(100, 100));
    release(Vec2(10, 10));
    EXPECT_EQ(events, (Events{"play began", "play canceled"}));

    events.clear();
    press(Vec2(100, 100));
    // A cancel from the system gives canceled without a click even though the finger is still
    // inside the box.
    harness::cancel(Vec2(100, 100));
    EXPECT_EQ(events, (Events{"play began", "play canceled"}));
}

TEST_F(WidgetTouchTest, WidgetsThatCannotTakeTouchesLetThemThrough) {
    // Each case breaks one condition for taking touches. The last two hide an ancestor and leave
    // the button's own flags alone, so the check has to walk up the parents.
    struct Case {
        const char* name;
        std::function<void(ui::Button*, Node*)> spoil;
    } cases[] = {
        {"disabled", [](ui::Button* b, Node*) { b->setEnabled(false); }},
        {"touches off", [](ui::Button* b, Node*) { b->setTouchEnabled(false); }},
        {"hidden", [](ui::Button* b, Node*) { b->setVisible(false); }},
        {"hidden parent", [](ui::Button*, Node* parent) { parent->setVisible(false); }},
        {"hidden grandparent", [](ui::Button*, Node* parent) { parent->getParent()->setVisible(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* grandparent = Node::create();
        Node* parent = Node::create();
        grandparent->addChild(parent);
        scene->addChild(grandparent);
        ui::Button* button = addButton(parent, "play");
        c.spoil(button, parent);
        // The helper's answer is checked next to the real dispatch, so the two cannot drift apart
        // unnoticed.
        EXPECT_FALSE(visual::isTouchable(button));
        events.clear();
        tap(Vec2(100, 100));
        EXPECT_EQ(events, (Events{"board began", "board ended"}));
        // Takes the whole small tree away, so that the next case is tested with its own button
        // alone.
        grandparent->removeFromParent();
    }
    // A disabled button shows its disabled picture, or the normal one when it has none.
    ui::Button* button = addButton(scene, "play");
    button->setEnabled(false);
    EXPECT_EQ(visual::frameNameOf(button), fixture("sheet.png"));
    // Loaded while the button is already disabled: the new picture must show at once, without
    // switching the state again.
    button->loadTextureDisabled(fixture("hero.png"));
    EXPECT_EQ(visual::frameNameOf(button), fixture("hero.png"));
    EXPECT_EQ(visual::describe(button), "Button frame=" + fixture("hero.png") + " disabled");
}

TEST_F(WidgetTouchTest, NonSwallowingWidgetsShareTheTouch) {
    ui::ImageView* image = ui::ImageView::create(fixture("sheet.png"));
    image->setPosition(100, 100);
    // The image is switched on explicitly, while the buttons here take touches as created.
    image->setTouchEnabled(true);
    image->setSwallowTouches(false);
    listen(image, "image");
    scene->addChild(image);
    tap(Vec2(100, 100));
    // Both listeners claim the touch, and each phase goes to the upper widget first; the image's
    // click comes before the board hears of the release.
    EXPECT_EQ(events, (Events{"image began", "board began", "image ended", "image click", "board ended"}));
}

TEST_F(WidgetTouchTest, TheWidgetDrawnOnTopIsAskedFirst) {
    ui::Button* low = addButton(scene, "low");
    // Both buttons have the same z-order and place, so the one added later is on top. Raising low
    // to 5 afterwards must change the order for the very next touch.
    ui::Button* high = addButton(scene, "high");
    tap(Vec2(100, 100));
    EXPECT_EQ(events, (Events{"high began", "high ended", "high click"}));
    events.clear();
    low->setLocalZOrder(5);
    (void)high;
    tap(Vec2(100, 100));
    EXPECT_EQ(events, (Events{"low began", "low ended", "low click"}));
}

TEST_F(WidgetTouchTest, PanelBackdropSwallowsOnlyWhenItTakesTouches) {
    ui::Layout* panel = ui::Layout::create();
    panel->setName("Panel_1");
    panel->setContentSize(Size(720, 1280));
    panel->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
    panel->setBackGroundColor(Rgb::black());
    scene->addChild(panel);
    // Adding listeners does not switch touches on, so the first tap passes through the panel in
    // spite of its solid backdrop.
    listen(panel, "panel");
    tap(Vec2(300, 300));
    EXPECT_EQ(events, (Events{"board began", "board ended"}));

    events.clear();
    panel->setTouchEnabled(true);
    tap(Vec2(300, 300));
    EXPECT_EQ(events, (Events{"panel began", "panel ended", "panel click"}));

    // A button on the panel is asked before the panel.
    events.clear();
    addButton(panel, "close");
    tap(Vec2(100, 100));
    EXPECT_EQ(events, (Events{"close began", "close ended", "close click"}));

    RecordingRenderer renderer;
    panel->visit(&renderer);
    ASSERT_FALSE(renderer.calls.empty());
    // The backdrop has to be the first call, or it would cover the button drawn after it.
    EXPECT_EQ(renderer.calls[0], "rect 720x1280");
}

TEST_F(WidgetTouchTest, HandlerThatRemovesItsWidgetIsSafe) {
    ui::Button* button = addButton(scene, "close");
    // Replaces the touch listener set by listen but leaves its click listener, so began and ended
    // appear once each and the click still follows, although the widget has left the scene by
    // then.
    button->addTouchEventListener([this](Ref* sender, TouchEventType t) {
        events.push_back(std::string("close ") + phase(t));
        if (t == TouchEventType::ENDED) static_cast<Node*>(sender)->removeFromParent();
    });
    tap(Vec2(100, 100));
    EXPECT_EQ(events, (Events{"close began", "close ended", "close click"}));
    EXPECT_EQ(scene->getChildByName("close"), nullptr);
    events.clear();
    step();
    tap(Vec2(100, 100));
    EXPECT_EQ(events, (Events{"board began", "board ended"}));
}

TEST_F(WidgetTouchTest, AWidgetAddedAgainAfterCleanupTakesTouchesAgain) {
    ui::Button* button = addButton(scene, "play");
    // Keeps the button alive while it has no parent. The matching release comes after addChild,
    // when the scene holds its own reference.
    button->retain();
    button->removeFromParentAndCleanup(true);
    tap(Vec2(100, 100));
    EXPECT_EQ(events, (Events{"board began", "board ended"}));
    events.clear();
    scene->addChild(button);
    button->release();
    tap(Vec2(100, 100));
    EXPECT_EQ(events, (Events{"play began", "play ended", "play click"}));
}

TEST_F(WidgetTouchTest, HitTestUsesTheWorldTransform) {
    Node* holder = Node::create();
    holder->setPosition(200, 300);
    holder->setScale(2);
    scene->addChild(holder);
    ui::Button* button = addButton(holder, "play");
    // Puts the button's centre on the holder's origin, so its world centre is (200, 300) and its
    // 64x32 box doubles to 128x64.
    button->setPosition(0, 0);
    // Box in world space: x 200 +- 64, y 300 +- 32.
    EXPECT_TRUE(button->hitTest(Vec2(263, 331)));
    // The right edge is at 264 and the upper one at 332, so the inside point above and these two
    // outside lie just 1 from an edge.
    EXPECT_FALSE(button->hitTest(Vec2(265, 300)));
    EXPECT_FALSE(button->hitTest(Vec2(200, 333)));
    // 60 left of the centre: inside the scaled half width of 64, but outside the unscaled 32, so
    // dispatch must use the world transform too.
    tap(Vec2(140, 280));
    EXPECT_EQ(events, (Events{"play began", "play ended", "play click"}));
}

} // namespace
