// Deep clones of widget templates, and the other widgets' own state.

#include "VisualFixture.h"

#include "engine/core/Director.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

using namespace engine;
using ui::TouchEventType;

namespace {

// Checks that a cloned widget is a full and independent copy, and that loading bars and list views
// work out their own geometry. makeTemplate builds one button tree for the first two tests: one
// compares the copy with the template property by property and as dumped text, the other puts
// copies into a running scene and taps them. Touch results come back through senders, which the
// template's handler fills through the fixture. SetUp loads the sprite sheet first, because the
// widgets name their PLIST pictures by frame.
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class WidgetCloneTest : public VisualTest {
protected:
    void SetUp() override {
        VisualTest::SetUp();
        // A fatal failure in SetUp makes the test framework skip the test body, so a missing sheet
        // is reported here, once.
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(fixture("sheet.plist")));
    }

    // A booster slot as a layout would build it: a button holding an image, a count and a check mark.
    ui::Button* makeTemplate() {
        ui::Button* item = ui::Button::create("plain.png", "", "", ui::TextureResType::PLIST);
        item->setName("item");
        item->setTag(7);
        item->setPosition(50, 60);
        item->setScale(1.5f);
        auto* image = ui::ImageView::create("trimmed.png", ui::Widget::TextureResType::PLIST);
        image->setName("_img_item");
        // Added first but with z-order 2, while the check mark added last gets 1, so drawing order
        // and order of adding differ and a clone has to carry the z-orders over.
        item->addChild(image, 2);
        auto* amount = ui::Text::create("+", kDejaVu, 20);
        amount->setName("_text_amount");
        amount->setTextColor(Rgba(1, 2, 3, 255));
        // Recolours a single letter on the inner label, on top of the text colour, so copying the
        // text colour alone would lose it.
        amount->getVirtualRenderer()->setLetterColor(0, Rgb(9, 9, 9));
        image->addChild(amount);
        Sprite* check = Sprite::createWithSpriteFrameName("rotated.png");
        check->setName("check");
        check->setVisible(false);
        item->addChild(check, 1);
        // Reads the name from the sender when the touch ends, not from the template when the
        // handler is set, so a renamed clone that shares this handler reports its own name.
        item->addTouchEventListener([this](Ref* sender, TouchEventType t) {
            if (t == TouchEventType::ENDED) senders.push_back(static_cast<Node*>(sender)->getName());
        });
        return item;
    }

    std::vector<std::string> senders;
};

TEST_F(WidgetCloneTest, CloneKeepsNamesChildrenPropertiesAndCallbacks) {
    ui::Button* original = makeTemplate();
    // The dynamic cast fails if clone() built a plainer widget than a Button, which the property
    // checks alone might not show.
    auto* copy = dynamic_cast<ui::Button*>(original->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->getName(), "item");
    EXPECT_EQ(copy->getTag(), 7);
    EXPECT_EQ(copy->getPosition(), Vec2(50, 60));
    EXPECT_EQ(copy->getScale(), 1.5f);
    EXPECT_EQ(copy->getNormalFile(), "plain.png");
    // This is the frame's own size; the scale of 1.5 is held separately and does not enter the
    // content size.
    EXPECT_EQ(copy->getContentSize(), Size(16, 16));
    EXPECT_TRUE(copy->isTouchEnabled());
    EXPECT_TRUE(copy->hasTouchEventListener());

    // The children in the same order with the same kinds, names, z-orders and content.
    ASSERT_EQ(copy->getChildrenCount(), 2u);
    // The check mark comes first because its z-order of 1 is below the image's 2, although it was
    // added later.
    EXPECT_EQ(copy->getChildren()[0]->getName(), "check");
    EXPECT_EQ(copy->getChildren()[0]->getLocalZOrder(), 1);
    EXPECT_FALSE(copy->getChildren()[0]->isVisible());
    EXPECT_EQ(visual::frameNameOf(copy->getChildren()[0]), "rotated.png");
    auto* image = copy->getChild<ui::ImageView>("_img_item");
    ASSERT_NE(image, nullptr);
    EXPECT_NE(image, original->getChildByName("_img_item"));
    EXPECT_EQ(image->getLocalZOrder(), 2);
    EXPECT_EQ(image->getTextureFile(), "trimmed.png");
    EXPECT_EQ(image->getContentSize(), Size(20, 16));
    auto* amount = image->getChild<ui::Text>("_text_amount");
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->getString(), "+");
    EXPECT_EQ(amount->getFontName(), kDejaVu);
    EXPECT_EQ(amount->getTextColor(), Rgba(1, 2, 3, 255));
    EXPECT_EQ(amount->getVirtualRenderer()->getLetterColor(0), Rgb(9, 9, 9));
    EXPECT_EQ(amount->getContentSize(), original->getChildByName("_img_item")->getChildByName("_text_amount")->getContentSize());

    // The whole tree reads the same, kinds, texts and pictures included.
    visual::installVisualDescriber();
    // The describer has to be installed before both dumps, as it supplies the kinds, texts and
    // pictures. The searches below then prove that this detail is present, so the two dumps are
    // not equal merely because both lack it.
    std::string dump = harness::dumpTree(original);
    EXPECT_EQ(harness::dumpTree(copy), dump);
    EXPECT_NE(dump.find("_text_amount pos="), std::string::npos);
    EXPECT_NE(dump.find("Text text=\"+\""), std::string::npos);
    EXPECT_NE(dump.find("check hidden"), std::string::npos);
    EXPECT_NE(dump.find("ImageView frame=trimmed.png"), std::string::npos);

    // Changing the copy leaves the template alone.
    amount->setString("3");
    image->loadTexture("plain.png", ui::TextureResType::PLIST);
    EXPECT_EQ(visual::textOf(original->getChildByPath("_img_item/_text_amount")), "+");
    EXPECT_EQ(visual::frameNameOf(original->getChildByName("_img_item")), "trimmed.png");
}

TEST_F(WidgetCloneTest, ClonesTakeTouchesWithTheTemplatesHandlerAfterItIsGone) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Node* row = Node::create();
    scene->addChild(row);
    ui::Button* original = makeTemplate();
    row->addChild(original);
    for (int i = 0; i < 3; ++i) {
        auto* copy = static_cast<ui::Widget*>(original->clone());
        // Renamed after cloning, so that the shared handler can tell the copies apart. They stand
        // at x 100, 200 and 300, each 24 wide (16 times 1.5), so a tap on one centre lies in that
        // button's box alone.
        copy->setName("slot" + std::to_string(i));
        copy->setPosition(100 + 100 * i, 500);
        row->addChild(copy);
    }
    original->removeFromParentAndCleanup(true);
    step();
    tap(Vec2(200, 500));
    tap(Vec2(300, 500));
    tap(Vec2(50, 60));  // where the template was
    // Three taps but two names: the tap at the template's old place must add nothing, and slot0
    // was not tapped.
    EXPECT_EQ(senders, (std::vector<std::string>{"slot1", "slot2"}));
}

TEST_F(WidgetCloneTest, DisabledStateAndOtherKindsSurviveCloning) {
    ui::Button* button = ui::Button::create("plain.png", "", "rotated.png", ui::TextureResType::PLIST);
    // Disabled before cloning, so the copy must take over both the state and the picture that
    // belongs to it; the current image shows that the state also reached the display.
    button->setEnabled(false);
    button->setTitleText("Buy");
    auto* copy = static_cast<ui::Button*>(button->clone());
    EXPECT_FALSE(copy->isEnabled());
    EXPECT_EQ(copy->getCurrentImage(), "rotated.png");
    EXPECT_EQ(copy->getTitleText(), "Buy");

    ui::LoadingBar* bar = ui::LoadingBar::create("plain.png", ui::TextureResType::PLIST, 40);
    auto* barCopy = static_cast<ui::LoadingBar*>(bar->clone());
    EXPECT_EQ(barCopy->getPercent(), 40);
    EXPECT_EQ(barCopy->getTextureFile(), "plain.png");

    ui::ListView* list = ui::ListView::create();
    list->setContentSize(Size(100, 100));
    list->setItemsMargin(4);
    list->pushBackCustomItem(ui::ImageView::create("plain.png", ui::TextureResType::PLIST));
    auto* listCopy = static_cast<ui::ListView*>(list->clone());
    // Exactly one item means the clone registered it as a list item, neither losing it nor adding
    // it twice.
    EXPECT_EQ(listCopy->getItems().size(), 1u);
    EXPECT_EQ(listCopy->getItemsMargin(), 4);
}

TEST_F(WidgetCloneTest, LoadingBarClampsAndDrawsItsShare) {
    ui::LoadingBar* bar = ui::LoadingBar::create(fixture("sheet.png"), 25);
    EXPECT_EQ(bar->getContentSize(), Size(64, 32));
    // A quarter of the 64 wide picture is 16. The content size stays that of the whole picture
    // whatever the percentage, so layout around the bar does not shift as it fills.
    EXPECT_EQ(bar->getBarWidth(), 16);
    bar->setPercent(140);
    EXPECT_EQ(bar->getPercent(), 100);
    bar->setPercent(-3);
    EXPECT_EQ(bar->getPercent(), 0);

    // One recorder serves the three visits and keeps adding to its list. The visit at 0 percent
    // records nothing, so index 0 is the half-full bar and index 1 the one filled from the right.
    RecordingRenderer renderer;
    bar->visit(&renderer);
    EXPECT_TRUE(renderer.textures.empty());
    bar->setPercent(50);
    bar->visit(&renderer);
    ASSERT_EQ(renderer.textures.size(), 1u);
    EXPECT_EQ(renderer.textures[0].quad, Rect(0, 0, 32, 32));
    EXPECT_EQ(renderer.textures[0].textureRect, Rect(0, 0, 32, 32));
    bar->setDirection(ui::LoadingBar::Direction::RIGHT);
    bar->visit(&renderer);
    // The filled half now starts at 64 - 32 = 32. Quad and texture rect move together, so the
    // picture is cut off at the bar's end and not squeezed into it.
    EXPECT_EQ(renderer.textures[1].quad, Rect(32, 0, 32, 32));
    EXPECT_EQ(renderer.textures[1].textureRect, Rect(32, 0, 32, 32));
}

TEST_F(WidgetCloneTest, ListViewPlacesItemsTopDownWithMargins) {
    ui::ListView* list = ui::ListView::create();
    list->setContentSize(Size(100, 50));
    list->setItemsMargin(2);
    auto* a = ui::ImageView::create("plain.png", ui::TextureResType::PLIST);     // 16x16
    auto* b = ui::ImageView::create("rotated.png", ui::TextureResType::PLIST);   // 10x20
    auto* c = ui::ImageView::create("trimmed.png", ui::TextureResType::PLIST);   // 20x16
    list->pushBackCustomItem(a);
    list->pushBackCustomItem(c);
    // Inserted between the two items already pushed, so the layout must follow the list order and
    // not the order of adding.
    list->insertCustomItem(b, 1);
    ASSERT_EQ(list->getItems(), (std::vector<ui::Widget*>{a, b, c}));
    // 16 + 2 + 20 + 2 + 16 = 56 high; centred horizontally, anchors at the centre.
    EXPECT_EQ(list->getInnerContainerSize(), Size(100, 56));
    // Counted down from the top of the 56 high container: a is centred at 56 - 8 = 48, b at 56 -
    // 16 - 2 - 10 = 28 and c at 8. The container is taller than the view's 50, so the items are
    // placed by the container's height.
    EXPECT_EQ(a->getPosition(), Vec2(50, 48));
    EXPECT_EQ(b->getPosition(), Vec2(50, 28));
    EXPECT_EQ(c->getPosition(), Vec2(50, 8));
    list->removeItem(0);
    // Removing the first item moves c from index 2 to 1; a widget that is no longer in the list
    // gives -1.
    EXPECT_EQ(list->getIndex(c), 1);
    EXPECT_EQ(list->getIndex(a), -1);
}

} // namespace
