#pragma once
// The reward offer over the level-won screen: 100 coins (type 1) or one "watersplash" and
// one "colorburst" (type 2) for a rewarded video. The first offer of an installation is
// free: one tap takes it, with no video and no way to decline. Later offers show their
// close button after the remote delay.

#include "engine/scene/Node.h"
#include "screens/common/Popup.h"

class Hud;

class NodeWatchAdGetCoin : public Popup<engine::Node> {
public:
    static constexpr int kCoins = 1;
    static constexpr int kItems = 2;
    static constexpr int kDepth = 11;  // over the won screen's widgets
    static constexpr int kCoinReward = 100;
    static constexpr const char* kCoinLayout = "cos/game_ui/layer_ask_watch_coin.csb";
    static constexpr const char* kItemLayout = "cos/game_ui/layer_ask_watch_item.csb";
    // The settings-store flag: the free first offer was taken.
    static constexpr const char* kFreeTakenKey = "gfdgkjgfawkefds";

    NodeWatchAdGetCoin() : Popup("NodeWatchAdGetCoin") {}
    ~NodeWatchAdGetCoin() override = default;

    // Adds an offer of `type` to `parent` at depth 11, unless it already holds one; answers
    // the offer on the parent. The level is accepted and not used.
    static NodeWatchAdGetCoin* addToNode(engine::Node* parent, int type, int level);
    void setUp(int type, int level);

    void cb_watch(engine::Ref* sender, TouchEventType type);
    void cb_close(engine::Ref* sender, TouchEventType type);
    // Grants the reward of the offer's type and saves.
    void rewardCallBack();

    int type = 0;
    bool freeTaken = false;
    engine::ui::Widget* watchButton = nullptr;  // in the layout
    engine::ui::Widget* closeButton = nullptr;  // in the layout

private:
    void videoWatched(bool completed);
    Hud* analyticsHud() const;
};
