#pragma once
// Stand-in of the level map's HUD (coins, lives, the map's buttons come later): it keeps
// the page it was handed and saves progress when it leaves the scene, which is the save
// point of leaving the level map.

#include "engine/scene/Layer.h"

class LayerSelectLevel_Hud : public engine::Layer {
public:
    void setMapIndex(int page) { mapIndex_ = page; }
    int getMapIndex() const { return mapIndex_; }
    // Builds the HUD for the page; nothing to build yet.
    void setup() {}
    // Shows the coins again (after a purchase in a popup opened from the map).
    void updateCoin() { ++coinRefreshes_; }
    int coinRefreshes() const { return coinRefreshes_; }

    void onExit() override;

private:
    int mapIndex_ = 1;
    int coinRefreshes_ = 0;
};
