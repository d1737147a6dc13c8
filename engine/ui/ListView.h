#pragma once
// A list of item widgets laid out one after another (top to bottom, or left to right)
// with a margin between them. Items are the list's children. Scrolling is the
// desktop's business; headless the list only places its items.

#include "engine/ui/Layout.h"

namespace engine {
namespace ui {

class ListView : public Layout {
public:
    enum class Direction { VERTICAL, HORIZONTAL };
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };

    static ListView* create();
    bool init() override;

    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, int index);
    void removeItem(int index);
    void removeLastItem();
    void removeAllItems();
    // The items in order (children that are widgets).
    std::vector<Widget*> getItems() const;
    Widget* getItem(int index) const;
    // -1 when the widget is no item of this list.
    int getIndex(const Widget* item) const;

    void setItemsMargin(float margin);
    float getItemsMargin() const { return margin_; }
    void setDirection(Direction direction);
    Direction getDirection() const { return direction_; }
    void setGravity(Gravity gravity);
    Gravity getGravity() const { return gravity_; }

    // Places the items now (done after every change as well). The size of all items
    // with their margins is the inner container size.
    void doLayout();
    const Size& getInnerContainerSize() const { return innerSize_; }

protected:
    ListView() = default;
    void onSizeChanged() override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* source) override;

private:
    float margin_ = 0;
    Direction direction_ = Direction::VERTICAL;
    Gravity gravity_ = Gravity::CENTER_HORIZONTAL;
    Size innerSize_;
};

} // namespace ui
} // namespace engine
