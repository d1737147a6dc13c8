/*
 * Shows the player's coin balance in a layout of its own. init loads the layout, fills in the
 * number, subscribes to the refresh event and plays the entry clip. The number is read from
 * UserData at each refresh and not taken from the event, so the balance must be changed before the
 * event is dispatched.
 */
#include "screens/store/NodeCoin.h"

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/layout/Timeline.h"
#include "engine/ui/LabelWidget.h"
#include "screens/common/PopupParts.h"
#include "services/UserData.h"

#include <string>

const char* const NodeCoin::kLayout = "cos/game_ui/Node_Coin.csb";

bool NodeCoin::init() {
    if (!engine::Node::init()) return false;
    // A layout and timeline of its own, not the cache's.
    layout = popup_parts::loadDirect(kLayout, &timeline);
    if (layout) addChild(layout, 1, std::string("rootNode"));
    // Fills the label at once, as the listener below only answers later events.
    refreshEvent();
    auto* listener = engine::EventListenerCustom::create("refreshEvent", [this](engine::EventCustom* event) {
        refreshEvent(event);
    });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    in();
    return true;
}

void NodeCoin::refreshEvent(void*) {
    // Without a layout the node stays blank, and refreshes do nothing.
    if (!layout) return;
    if (auto* label = popup_parts::findAs<engine::ui::LabelWidget>(layout, "mainNode/lbCoinT", kLayout))
        label->setString(std::to_string(UserData::share()->getCoin()));
}

void NodeCoin::in() {
    if (layout && timeline) popup_parts::playClip(timeline, "in", kLayout);
}

void NodeCoin::out() {
    if (layout && timeline) popup_parts::playClip(timeline, "out", kLayout);
}
