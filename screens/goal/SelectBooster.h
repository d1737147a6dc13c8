#pragma once
// The row of pre-level booster buttons in the level-goal popup: one button per pre-level
// booster record, in file order, each showing its icon and stock ("+" when none). A tap
// marks or unmarks the booster (the goal popup's play applies the marked ones in the order
// marked); a booster with no stock sends the goal popup out and opens the booster store on
// it instead. While the booster tutorial shows, only its booster answers, and only once.

#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"
#include "match/ItemRow.h"

#include <functional>
#include <string>
#include <vector>

class TutorialBooster;

class SelectBooster : public engine::Node {
public:
    using TouchEventType = engine::ui::TouchEventType;

    static const char* const kLayout;

    bool init() override;

    // Builds one button per pre-level booster record from the layout's template "item".
    void loadBooster();
    // The handler of every button, bound with a copy of the button's record.
    void cb_choose(engine::Ref* sender, TouchEventType type, const ItemRow& row);
    // The booster button of `key` in the row; null when the row has none.
    engine::Node* getItemBoosterNode(const std::string& key) const;
    // Shows the stock of `key` on its button ("0" when none); no such button, nothing.
    void updateUIItem(const std::string& key);

    // The layout node holding the buttons (a child of the row; null when the layout is missing).
    engine::Node* rowNode = nullptr;
    TutorialBooster* tutorial = nullptr;  // the goal popup's, not owned
    // Booster keys in the order they were marked; no key twice.
    std::vector<std::string> chosenItems;
    // The goal popup's callbacks followed by its `in`: handed on to the booster store.
    std::vector<std::function<void()>> callbacks;
    // The goal popup's `out` (answers the clip's length in seconds).
    std::function<float()> parentOut;
    // Set while one tap is handled, and from a tap on an empty booster until its store opens.
    bool busy = false;

private:
    // A tap on an empty booster: the goal popup goes out, then the store opens on `key`.
    void openStore(const std::string& key);
    void mark(engine::Node* button, const std::string& key);
};
