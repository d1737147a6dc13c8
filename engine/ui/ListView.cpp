/*
 * Stacks its child widgets in a column or a row. The items are not stored separately: getItems
 * gathers them from the children on each call, so an index is a position among the widget children
 * only. Adding, removing, resizing the list or changing margin, direction or gravity ends in
 * doLayout, which places all items afresh and works out the inner size.
 */
#include "engine/ui/ListView.h"

#include <algorithm>

namespace engine {
namespace ui {

ListView* ListView::create() {
    auto* list = new ListView();
    list->init();
    list->autorelease();
    return list;
}

bool ListView::init() {
    if (!Layout::init()) return false;
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

std::vector<Widget*> ListView::getItems() const {
    std::vector<Widget*> items;
    for (Node* child : getChildren())
        if (auto* widget = dynamic_cast<Widget*>(child)) items.push_back(widget);
    return items;
}

Widget* ListView::getItem(int index) const {
    std::vector<Widget*> items = getItems();
    // An index outside the list gives nullptr, which removeItem relies on.
    return index >= 0 && index < static_cast<int>(items.size()) ? items[static_cast<size_t>(index)] : nullptr;
}

int ListView::getIndex(const Widget* item) const {
    std::vector<Widget*> items = getItems();
    auto it = std::find(items.begin(), items.end(), item);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

void ListView::pushBackCustomItem(Widget* item) {
    if (!item) return;
    addChild(item);
    doLayout();
}

void ListView::insertCustomItem(Widget* item, int index) {
    if (!item) return;
    std::vector<Widget*> items = getItems();
    // An index below 0 inserts at the front and one past the end appends.
    index = std::clamp(index, 0, static_cast<int>(items.size()));
    // Children keep their arrival order, so the items after the index are added again behind the new one.
    std::vector<Widget*> tail(items.begin() + index, items.end());
    for (Widget* w : tail) {
        // Leaving the parent could drop the last reference, so each item is held until it has been
        // added again. Inserting X at 1 into A, B, C takes out B and C, adds X, then puts them
        // back: A, X, B, C.
        w->retain();
        removeChild(w, false);
    }
    addChild(item);
    for (Widget* w : tail) {
        addChild(w, w->getLocalZOrder());
        w->release();
    }
    doLayout();
}

void ListView::removeItem(int index) {
    Widget* item = getItem(index);
    if (!item) return;
    removeChild(item, true);
    doLayout();
}

// On an empty list this asks for index -1, which removeItem ignores.
void ListView::removeLastItem() { removeItem(static_cast<int>(getItems().size()) - 1); }

void ListView::removeAllItems() {
    // getItems returns its own vector, so removing children does not disturb the loop. Children
    // that are not widgets stay.
    for (Widget* item : getItems()) removeChild(item, true);
    doLayout();
}

void ListView::setItemsMargin(float margin) {
    margin_ = margin;
    doLayout();
}

void ListView::setDirection(Direction direction) {
    direction_ = direction;
    doLayout();
}

void ListView::setGravity(Gravity gravity) {
    gravity_ = gravity;
    doLayout();
}

void ListView::onSizeChanged() {
    Layout::onSizeChanged();
    doLayout();
}

// Works in two passes: the first adds up the length along the direction, the second walks a cursor
// through the items.
void ListView::doLayout() {
    std::vector<Widget*> items = getItems();
    const Size& size = getContentSize();
    float total = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const Size& s = items[i]->getContentSize();
        // The margin goes between items only, so the first one adds none.
        total += (direction_ == Direction::VERTICAL ? s.height : s.width) + (i ? margin_ : 0);
    }
    // The inner size is never smaller than the list. Ten items 40 high with a margin of 10 need
    // 490, so a list 300 high gets an inner height of 490; two such items leave it at 300.
    innerSize_ = direction_ == Direction::VERTICAL ? Size(size.width, std::max(total, size.height))
                                                   : Size(std::max(total, size.width), size.height);
    // The first item at the top (vertical) or at the left (horizontal).
    float cursor = direction_ == Direction::VERTICAL ? innerSize_.height : 0;
    for (Widget* item : items) {
        Size s(item->getContentSize().width * item->getScaleX(), item->getContentSize().height * item->getScaleY());
        const Vec2& a = item->getAnchorPoint();
        if (direction_ == Direction::VERTICAL) {
            // The anchor is worked into each case so that the item's edge, not its anchor point,
            // meets the side. In a list 200 wide, an item 80 wide with anchor 0.5 gets x 40 at the
            // left, 160 at the right and 100 in the centre.
            float x = gravity_ == Gravity::LEFT    ? a.x * s.width
                      : gravity_ == Gravity::RIGHT ? size.width - (1 - a.x) * s.width
                                                   : size.width / 2 + (a.x - 0.5f) * s.width;
            // y grows upwards, so the cursor starts at the top and falls. With inner height 300,
            // height 40, anchor 0.5 and margin 10, the first item gets y 280 and the second 230.
            item->setPosition(x, cursor - (1 - a.y) * s.height);
            cursor -= s.height + margin_;
        } else {
            float y = gravity_ == Gravity::BOTTOM ? a.y * s.height
                      : gravity_ == Gravity::TOP  ? size.height - (1 - a.y) * s.height
                                                  : size.height / 2 + (a.y - 0.5f) * s.height;
            // In a row the cursor marks the item's left edge and moves right.
            item->setPosition(cursor + a.x * s.width, y);
            cursor += s.width + margin_;
        }
    }
}

Widget* ListView::createCloneInstance() const { return ListView::create(); }

void ListView::copySpecialProperties(const Widget* source) {
    // The panel's backdrop and clipping come from Layout; the fields below are set directly,
    // without a layout pass.
    Layout::copySpecialProperties(source);
    auto* list = dynamic_cast<const ListView*>(source);
    if (!list) return;
    margin_ = list->margin_;
    direction_ = list->direction_;
    gravity_ = list->gravity_;
}

} // namespace ui
} // namespace engine
