#pragma once
// The bars and buttons over every level-map page: coins, lives with the time to the next
// life, and the buttons to the lives popup, the daily popups, the slot machine and the
// settings. It keeps the number of the page shown, starts the map's music, refreshes on
// "refreshEvent" (0.2 s later), shows the one-time booster gift after the milestone
// levels, and saves progress when it leaves the scene (the save point of leaving the map).

#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine {
namespace ui {
class LabelWidget;
}
} // namespace engine

class LayerSelectLevel_Hud : public engine::Node {
public:
    using TouchEventType = engine::ui::TouchEventType;

    static constexpr const char* kTopBarLayout = "cos/game_ui/layer_selectlevel_topbar.csb";
    static constexpr const char* kBottomBarLayout = "cos/game_ui/layer_selectlevel_bottombar.csb";
    static constexpr const char* kGiftLayout = "cos/game_ui/layer_selectlevel_bonusitem.csb";
    static constexpr const char* kGiftName = "layer_selectlevel_bonusitem";
    static constexpr const char* kRefreshEvent = "refreshEvent";

    bool init() override;
    void onEnter() override;
    void onExit() override;

    virtual int getMapIndex() const { return mapIndex_; }
    virtual void setMapIndex(int page) { mapIndex_ = page; }
    // Nothing to build: the map calls it after setting the page.
    void setup() {}

    // Tells every listener (this HUD, the coin counters) that coins or lives changed.
    static void updateHud();
    void updateCoin();
    void updateLifeUi();
    void removeLifeNode();
    // The booster gift popup after levels 5, 10, 20 and 40 passed, once per level;
    // answers whether it was shown now (or was being shown).
    bool showReceiveItemBonus(int level);

    // The settings-store key of the gift popup of `level` ("nawnn<level>czdrevrbgp").
    static std::string giftFlagKey(int level);
    // The gift picture of `level` passed ("a.png" ...), empty for other levels.
    static std::string giftImage(int level);

    void cb_setting(engine::Ref* sender, TouchEventType type);
    void cb_coin(engine::Ref* sender, TouchEventType type);
    void cb_life(engine::Ref* sender, TouchEventType type);
    void cb_bonus(engine::Ref* sender, TouchEventType type);
    void cb_mission(engine::Ref* sender, TouchEventType type);
    void cb_slot(engine::Ref* sender, TouchEventType type);

    engine::Node* topBar = nullptr;     // a child
    engine::Node* bottomBar = nullptr;  // a child

private:
    static constexpr const char* kSecondStep = "hudLives";

    void bindTopBarButton(const std::string& name, void (LayerSelectLevel_Hud::*handler)(engine::Ref*, TouchEventType));
    engine::ui::LabelWidget* topText(const std::string& name) const;
    // Lives limited: updateLifeUi(); otherwise removeLifeNode() and the per-second step stops.
    void refreshLives();
    void onRefreshEvent();

    int mapIndex_ = 1;
    engine::ui::LabelWidget* lbCoin_ = nullptr;
    engine::ui::LabelWidget* lbCoinT_ = nullptr;
    engine::ui::LabelWidget* lbLifeTime_ = nullptr;
    engine::ui::LabelWidget* lbLifeTimeT_ = nullptr;
    engine::ui::LabelWidget* lbLifeTotal_ = nullptr;
};
