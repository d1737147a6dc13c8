/*
 * Loads the layout and closes the popup when a touch on a bound button ends.
 */
#include "screens/popups/LayerDailyBonus.h"

#include "services/VisibleRect.h"

bool LayerDailyBonus::init() {
    if (!Node::init()) return false;
    loadLayout(kLayout, VisibleRect::center());  // "in" plays when it enters the scene
    button("mainNode/_btn_close", &LayerDailyBonus::cb_close);
    // Looked up first, so a layout without bgBlack is accepted and leaves only the close button.
    if (layoutNode() && layoutNode()->getChildByName("bgBlack")) button("bgBlack", &LayerDailyBonus::cb_close);
    return true;
}

// No press feedback.
void LayerDailyBonus::cb_close(engine::Ref* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    leave(sender, PressedButton::Disable, [this] { close(); });
}
