/*
 * Loads the layout and ties its buttons to one handler that closes the popup.
 */
#include "screens/popups/LayerDailyMission.h"

#include "services/VisibleRect.h"

bool LayerDailyMission::init() {
    if (!Node::init()) return false;
    loadLayout(kLayout, VisibleRect::center());  // "in" plays when it enters the scene
    button("mainNode/_btn_close", &LayerDailyMission::cb_close);
    // The backdrop is optional: it is bound only when the layout has it as a direct child.
    if (layoutNode() && layoutNode()->getChildByName("bgBlack")) button("bgBlack", &LayerDailyMission::cb_close);
    return true;
}

// No press feedback.
void LayerDailyMission::cb_close(engine::Ref* sender, TouchEventType type) {
    if (type != TouchEventType::ENDED) return;
    leave(sender, PressedButton::Disable, [this] { close(); });
}
