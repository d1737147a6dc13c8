// The booster bar at the bottom of the HUD: one slot per in-level booster the player's
// progress has unlocked. A tap applies an untargeted booster; a targeted one is dragged
// from its slot onto a gem, with a preview of its effect under the finger. A slot with no
// stock opens the booster store on that booster.
#include "match/Hud.h"

#include "board/Factory.h"
#include "board/Gem.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/Widget.h"
#include "match/AlgorithmGame.h"
#include "match/MatchScreens.h"
#include "services/FbRemoteConfig.h"
#include "services/GameConstants.h"
#include "services/TextForms.h"
#include "services/UserData.h"
#include "services/VisibleRect.h"

namespace {

// Builds the slots by cloning one template from the bar's layout and gives each clone its own
// touch listener. Stock is read from UserData whenever it is needed, while AlgorithmGame draws the
// preview and applies the booster. A touch passes through onItemTouchBegan, which finishes an
// untargeted booster itself and accepts the touch only for a targeted one; move and end then
// follow the finger over the board. The handlers share dragIcon and the board's highlights, so
// each way out of a drag has to clear both.
constexpr const char* kSlotTemplate = "_img_item_bg";
constexpr const char* kBadgeNumber = "img_booster_number.png";
constexpr const char* kBadgePlus = "img_booster_plus.png";
// Levels passed that unlock the first, second, third and fourth slot.
constexpr int kUnlockAt[] = {5, 10, 20, 40};
// Screens this narrow (width / height) keep a banner under the bar.
constexpr float kTallScreenRatio = 0.5625f;
constexpr float kBannerLift = 80;

// The amount label may be either text class, depending on the layout; a missing label fails both
// casts and nothing is written.
void setBadgeText(engine::Node* slot, const std::string& text) {
    engine::Node* amount = slot->getChildByName("_text_amount");
    if (auto* label = dynamic_cast<engine::ui::Text*>(amount)) label->setString(text);
    else if (auto* bmLabel = dynamic_cast<engine::ui::TextBMFont*>(amount)) bmLabel->setString(text);
}

std::string stockText(int stock) { return stock < 1 ? std::string("+") : toStr<int>(stock); }

// Asked again on every move and at the drop, not only at the start, because play can halt or the
// mission can end during a drag.
bool playRefused() {
    AlgorithmGame* rules = AlgorithmGame::getInstance();
    return rules->missionComplete || !rules->isContinueGame();
}

} // namespace

float Hud::bottomBarLift(const engine::Size& frame, bool usedBanner) {
    // A frame of 1080 by 1920 gives exactly 0.5625 and is lifted when banners are used; 1536 by
    // 2048 gives 0.75 and is not. A height of zero skips the division and counts as tall.
    const float ratio = frame.height > 0 ? frame.width / frame.height : 0;
    return ratio <= kTallScreenRatio && usedBanner ? kBannerLift : 0;
}

void Hud::addUIBottom() {
    bottomBar = Factory::getNodeCSB(kBottomBarLayout, true);
    // An empty node stands in for a layout that fails to load, so bottomBar is set either way; the
    // template lookup below then finds nothing and no slots are built.
    if (!bottomBar) bottomBar = engine::Node::create();
    if (bottomBar->getParent()) bottomBar->removeFromParentAndCleanup(false);
    const engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    const float lift = view ? bottomBarLift(view->getFrameSize(), FbRemoteConfig::shared()->isUsedBanner()) : 0;
    bottomBar->setPosition(VisibleRect::leftBottom() + engine::Vec2(0, lift));
    addChild(bottomBar, 1);

    auto* slotTemplate = dynamic_cast<engine::ui::Widget*>(bottomBar->getChildByName(kSlotTemplate));
    if (!slotTemplate) return;
    const float w = slotTemplate->getContentSize().width;
    const int passed = UserData::share()->getLevelPassed();
    int i = 0;
    for (const ItemRow& row : ItemRecords::loadDataItemInGame()) {
        // Thresholds go by the row's position and rise, so the first locked row ends the loop:
        // with 12 levels passed, 5 and 10 are met, 20 is not, and two slots appear. The size test
        // also stops the loop before it reads past the table.
        if (i >= int(std::size(kUnlockAt)) || passed < kUnlockAt[i]) break;
        const std::string key = ItemRecords::text(row, ITEM_KEY);
        engine::ui::Widget* slot = slotTemplate->clone();
        if (auto* icon = dynamic_cast<engine::ui::ImageView*>(slot->getChildByName("_img_item")))
            icon->loadTexture(ItemRecords::text(row, ITEM_IMAGE), engine::ui::TextureResType::PLIST);
        const int stock = UserData::share()->getItem(key);
        setBadgeText(slot, stockText(stock));
        if (auto* circle = dynamic_cast<engine::ui::ImageView*>(slot->getChildByName("bg_circle")))
            circle->loadTexture(stock >= 1 ? kBadgeNumber : kBadgePlus, engine::ui::TextureResType::PLIST);
        bottomBar->addChild(slot);
        // The booster key becomes the node's name, which is how getNodeItem finds the slot again.
        slot->setName(key);
        // Slots stand side by side one template width apart: a width of 100 gives x positions 50,
        // 150 and 250.
        slot->setPositionX(w * 0.5f + w * float(i));

        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        // The row is captured by value, so the callbacks do not depend on the list this loop
        // walks, which they may outlive.
        listener->onTouchBegan = [this, slot, row](engine::Touch* t, engine::Event*) {
            return onItemTouchBegan(t, slot, row);
        };
        listener->onTouchMoved = [this, row](engine::Touch* t, engine::Event*) { onItemTouchMoved(t, row); };
        listener->onTouchEnded = [this, row](engine::Touch* t, engine::Event*) { onItemTouchEnded(t, row); };
        // A cancelled drag applies nothing and leaves nothing behind.
        listener->onTouchCancelled = [this](engine::Touch*, engine::Event*) {
            if (dragIcon) dragIcon->setVisible(false);
            AlgorithmGame::getInstance()->hideTilesShowSelected();
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, slot);
        ++i;
    }
    // The template can go only now, after the last clone; left in place, it would show as an extra
    // slot.
    slotTemplate->removeFromParent();
}

void Hud::updateUIItem(const std::string& key) {
    if (engine::Node* slot = getNodeItem(key)) setBadgeText(slot, stockText(UserData::share()->getItem(key)));
}

engine::Node* Hud::getNodeItem(const std::string& key) const {
    if (!bottomBar) return nullptr;
    for (engine::Node* slot : bottomBar->getChildren())
        if (slot->getName() == key) return slot;
    // Reached for a booster that is still locked, since it never got a slot; updateUIItem then
    // does nothing.
    return nullptr;
}

bool Hud::onItemTouchBegan(engine::Touch* touch, engine::Node* slot, const ItemRow& row) {
    if (playRefused()) return false;
    const engine::Vec2 local = slot->convertToNodeSpace(touch->getLocation());
    const engine::Size& size = slot->getContentSize();
    // The touch is tested in the slot's own coordinates, so the bar's lift and the slot's place
    // need no correction here.
    if (!engine::Rect(0, 0, size.width, size.height).containsPoint(local)) return false;
    const std::string key = ItemRecords::text(row, ITEM_KEY);
    if (itemTutorial && itemTutorial->isVisible() && !itemTutorial->checkItemInTutorial(key)) return false;

    if (UserData::share()->getItem(key) < 1) {
        // The store gets a callback that redraws this slot's badge. It holds a copy of the key, as
        // it may run long after this touch.
        if (const auto& openStore = MatchScreens::get().openStoreItem)
            openStore(key, [this, key] { updateUIItem(key); });
        return false;
    }
    if (ItemRecords::flag(row, ITEM_TARGET)) {
        if (dragIcon) {
            dragIcon->setSpriteFrame(ItemRecords::text(row, ITEM_IMAGE));
            dragIcon->setVisible(true);
            // The icon is a child of the HUD, not of the slot, so the touch is converted to HUD
            // coordinates.
            dragIcon->setPosition(convertToNodeSpace(touch->getLocation()));
        }
        return true;
    }
    if (itemTutorial) itemTutorial->hide();
    // An untargeted booster has no cell, so (0, 0) only fills the parameter. It is applied on
    // touch down, and the false below means no move or end follows.
    AlgorithmGame::getInstance()->matchItem(row, engine::Vec2(0, 0));
    return false;
}

namespace {

// The cell under a touch and whether a booster may be dropped there (a gem in the window).
engine::Vec2 cellUnder(const engine::Touch* touch, const engine::Node* boardNode) {
    // Cells are worked out in the board's own space; without a board node the raw touch position
    // is used.
    const engine::Vec2 point = boardNode ? boardNode->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    return Level::convertPointToCoord(point, MTile::_tileSize);
}

bool holdsGemInWindow(const Level* level, const engine::Vec2& cell) {
    // The window test comes first, and the cell is tested for null before its gem is looked up, so
    // a finger outside the board simply answers false.
    if (!level || !level->canSelectTileAtCoord(cell)) return false;
    const MTile* tile = level->tileAt(cell);
    return tile && tile->getChild<Gem*>();
}

} // namespace

void Hud::onItemTouchMoved(engine::Touch* touch, const ItemRow& row) {
    AlgorithmGame* rules = AlgorithmGame::getInstance();
    if (playRefused()) {
        // Play halted under the finger: the preview must not stay on the board.
        rules->hideTilesShowSelected();
        // The icon stays where it was; the end or cancel of the touch hides it.
        return;
    }
    if (dragIcon) dragIcon->setPosition(convertToNodeSpace(touch->getLocation()));
    const engine::Vec2 cell = cellUnder(touch, boardNode);
    if (holdsGemInWindow(level, cell))
        rules->matchShowItem(row, cell);
    else
        rules->hideTilesShowSelected();
}

void Hud::onItemTouchEnded(engine::Touch* touch, const ItemRow& row) {
    // Hidden before any early return, so no outcome of the drop leaves the icon on screen.
    if (dragIcon) dragIcon->setVisible(false);
    AlgorithmGame* rules = AlgorithmGame::getInstance();
    if (playRefused()) {
        rules->hideTilesShowSelected();
        return;
    }
    const engine::Vec2 cell = cellUnder(touch, boardNode);
    // While the tutorial is visible it also limits the drop cell; the booster itself was checked
    // when the touch began.
    const bool tutorialAllows = !itemTutorial || !itemTutorial->isVisible() || itemTutorial->checkItemInTutorial(cell);
    // A drop on a wrong cell only clears the preview: matchItem is not called, so the booster is
    // not applied.
    if (!tutorialAllows || !holdsGemInWindow(level, cell)) {
        rules->hideTilesShowSelected();
        return;
    }
    // The preview of the drop cell stays with its fake damage, which the booster's erases
    // apply; the highlights themselves go.
    rules->matchShowItem(row, cell);
    rules->matchHideTilesSelecting();
    if (itemTutorial) itemTutorial->hide();
    rules->matchItem(row, cell);
}
