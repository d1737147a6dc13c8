/*
 * Builds the booster row by cloning a template button, keeps the list of marked boosters, and
 * sends a tap on an empty booster to the store. Each button is named after its booster key, and
 * that name is how the tutorial and the stock refresh find it again. Marking only records the key
 * in chosenItems and spends nothing; the goal popup reads the list when the level starts. The
 * popup sets callbacks, parentOut and tutorial after init, so they are read at tap time, not while
 * building.
 */
#include "screens/goal/SelectBooster.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LabelWidget.h"
#include "screens/common/PopupParts.h"
#include "screens/goal/TutorialBooster.h"
#include "screens/store/LayerStoreItem.h"
#include "services/Sound.h"
#include "services/UserData.h"

#include <algorithm>

const char* const SelectBooster::kLayout = "cos/game_ui/layer_select_booster.csb";

namespace {

constexpr const char* kTemplate = "item";

} // namespace

bool SelectBooster::init() {
    if (!engine::Node::init()) return false;
    loadBooster();
    busy = false;
    return true;
}

void SelectBooster::loadBooster() {
    rowNode = popup_parts::takeLayout(kLayout);
    if (!rowNode) return;
    addChild(rowNode);
    auto* itemTemplate = dynamic_cast<engine::ui::Widget*>(popup_parts::find(rowNode, kTemplate, kLayout));
    if (!itemTemplate) return;
    const float w = itemTemplate->getContentSize().width;
    int i = 0;
    for (const ItemRow& row : LayerStoreItem::loadDataItemBooster()) {
        const std::string key = ItemRecords::text(row, "key");
        engine::ui::Widget* button = itemTemplate->clone();
        // Buttons sit one template width apart, starting half a width in: a width of 100 gives x =
        // 50, 150, 250.
        button->setPositionX(w * 0.5f + w * float(i));
        button->setName(key);
        rowNode->addChild(button);
        if (auto* icon = popup_parts::findAs<engine::ui::ImageView>(button, "_img_item", kLayout))
            icon->loadTexture(ItemRecords::text(row, "image"), engine::ui::TextureResType::PLIST);
        const int stock = UserData::share()->getItem(key);
        popup_parts::setLabelText(popup_parts::find(button, "_text_amount", kLayout), stock < 1 ? "+" : std::to_string(stock));
        if (engine::Node* check = popup_parts::find(button, "check", kLayout)) check->setVisible(false);
        button->setTouchEnabled(true);
        // The record is captured by value, so a later tap does not depend on the list this loop
        // walks.
        button->addTouchEventListener(
            [this, row](engine::Ref* sender, TouchEventType type) { cb_choose(sender, type, row); });
        ++i;
    }
    // Removed only after the last clone has been taken from it; left in place, it would stand in
    // the row as a button without a booster.
    itemTemplate->removeFromParentAndCleanup(true);
}

void SelectBooster::cb_choose(engine::Ref* sender, TouchEventType type, const ItemRow& row) {
    if (type != TouchEventType::ENDED) return;
    Sound::share()->PlaySoundEffect("button_click");
    if (busy) return;
    busy = true;
    const std::string key = ItemRecords::text(row, "key");
    // Marking the tutorial's booster sets atPlayStep, so a second tap, which would unmark it, is
    // dropped here as well.
    if (tutorial && tutorial->isVisible() && (key != tutorial->itemKey || tutorial->atPlayStep)) {
        busy = false;
        return;
    }
    if (UserData::share()->getItem(key) < 1) {
        // busy stays set on this path and the delayed step in openStore clears it; clearing it
        // here would let another tap queue a second store while the popup goes out.
        openStore(key);
        return;
    }
    busy = false;
    mark(dynamic_cast<engine::Node*>(sender), key);
}

void SelectBooster::mark(engine::Node* button, const std::string& key) {
    engine::Node* check = button ? popup_parts::find(button, "check", kLayout) : nullptr;
    engine::Node* amount = button ? popup_parts::find(button, "_text_amount", kLayout) : nullptr;
    // A tap toggles, and marking again moves a key to the end: A, B, A leaves only B, and one more
    // A gives B, A. That order matters because the boosters are applied in it.
    auto marked = std::find(chosenItems.begin(), chosenItems.end(), key);
    if (marked != chosenItems.end()) {
        chosenItems.erase(marked);
        if (check) check->setVisible(false);
        if (amount) amount->setVisible(true);
        return;
    }
    if (check) check->setVisible(true);
    if (amount) amount->setVisible(false);
    chosenItems.push_back(key);
    // Called on marking only, for any level; without a tutorial step on screen showPlayButton
    // finds no hole and returns.
    if (tutorial) tutorial->showPlayButton();
}

void SelectBooster::openStore(const std::string& key) {
    // The popup starts leaving now, and the answered length becomes the wait before the store
    // opens; without a parentOut the wait is 0.
    const float delay = parentOut ? parentOut() : 0.0f;
    // Bound to the row: the step goes with the goal popup if it is removed first.
    runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create([this, key] {
                                           LayerStoreItem* store = engine::createAutoreleased<LayerStoreItem>();
                                           // Cleared before the null test, so the row takes taps
                                           // again even if no store could be created.
                                           busy = false;
                                           if (!store) return;
                                           store->setupUI(key);
                                           store->addToCurrentScene();
                                           for (const auto& callback : callbacks) store->callbacks.push_back(callback);
                                           // The stock may have changed in the store, so the label
                                           // is refreshed after the handed-on callbacks.
                                           store->callbacks.push_back([this, key] { updateUIItem(key); });
                                       }),
                                       nullptr));
}

engine::Node* SelectBooster::getItemBoosterNode(const std::string& key) const {
    if (!rowNode) return nullptr;
    for (engine::Node* child : rowNode->getChildren())
        if (child->getName() == key) return child;
    return nullptr;
}

void SelectBooster::updateUIItem(const std::string& key) {
    engine::Node* button = getItemBoosterNode(key);
    if (!button) return;
    popup_parts::setLabelText(popup_parts::find(button, "_text_amount", kLayout), std::to_string(UserData::share()->getItem(key)));
}
