#pragma once
// Stand-in of the reward offer opened from the level-won screen (coins, or two boosters,
// for a video). It shows a dimmed panel over the won screen that swallows touches and
// closes on a tap; the offer itself comes with its own screen later.

#include "screens/popups/StandInPopup.h"

class NodeWatchAdGetCoin : public StandInPopup {
public:
    // Offer types.
    static constexpr int kCoins = 1;
    static constexpr int kItems = 2;
    // Depth of the offer over the won screen.
    static constexpr int kDepth = 11;

    NodeWatchAdGetCoin() : StandInPopup("NodeWatchAdGetCoin") {}

    // Adds an offer of `type` for `level` to `parent` at depth 11.
    static NodeWatchAdGetCoin* addToNode(engine::Node* parent, int type, int level);

    int type = 0;
    int level = 0;

protected:
    void onBackdropTapped() override { close(); }
};
