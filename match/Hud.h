#pragma once
// The in-level HUD: the score counter that climbs toward the real total, the score bar
// with three star markers, the remaining moves or seconds, one counter per mission and the
// pause button. It also keeps the values the rules and the popups read and write: the
// score, the items collected, the remaining limit and a working copy of the missions.
//
// Hud.cpp: top bar, score counter, stars, limit, pause.
// HudMissions.cpp: mission counters, mission values, gem-connect steps.
//
// The board layer calls `update` only while play is not halted; the score counter
// (`updateUI`, every frame) and the limit copy (`updateTextUI`, every 0.1 s) are the
// HUD's own schedules and run for its whole life.

#include "engine/base/RefVector.h"
#include "engine/base/Value.h"
#include "engine/scene/Node.h"
#include "match/ItemRow.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class Sprite;
class Touch;
namespace ui {
class Button;
class ImageView;
class LoadingBar;
class Text;
class TextBMFont;
class Widget;
enum class TouchEventType;
}
}
class ItemTutorial;
class Level;
class MTile;

class Hud : public engine::Node {
public:
    static constexpr const char* kTopBarLayout = "cos/game_ui/layer_gameplay_topbar.csb";
    static constexpr const char* kStarLayout = "cos/game_ui/layer_gameplay_star.csb";
    static constexpr const char* kBottomBarLayout = "cos/game_ui/layer_gameplay_bottombar.csb";
    static constexpr int kStarCount = 3;

    std::string lastLimitText;
    std::map<std::string, int> valueAttrs;
    std::map<std::string, engine::ui::Text*> labels;
    std::map<std::string, engine::Node*> missionNodes;
    engine::ValueMap missions;
    std::string typeMapName;
    float typeMapValue = 0;
    engine::ui::ImageView* typeMapTitle = nullptr;
    engine::ui::TextBMFont* typeValue = nullptr;
    engine::ui::Text* typeValueT = nullptr;
    engine::ui::Text* typeMapTitleT = nullptr;
    engine::ui::LoadingBar* pbarScore = nullptr;
    engine::ui::Button* btnMenu = nullptr;
    Level* level = nullptr;  // not owned
    ItemTutorial* itemTutorial = nullptr;
    engine::Node* missionNode = nullptr;
    engine::Node* starsNode = nullptr;
    engine::Node* boardNode = nullptr;
    engine::Sprite* dragIcon = nullptr;
    engine::Node* bottomBar = nullptr;
    std::map<int, bool> shownStars;
    engine::RefVector<engine::Node> starNodes;
    int displayedScore = 0;

    // Null when the node cannot be initialised.
    static Hud* create();
    bool init() override;

    void addUITop();
    // The booster bar (HudBoosterBar.cpp): one slot per unlocked in-level booster.
    void addUIBottom();
    // The slot's badge shows the stock again ("+" below 1; its background stays as built).
    void updateUIItem(const std::string& key);
    // The slot named by the booster key, or null.
    engine::Node* getNodeItem(const std::string& key) const;
    // The slots' touch handlers, each with its slot's record: a begin on a slot answers
    // whether the slot takes the touch (only a targeted booster with stock is dragged).
    bool onItemTouchBegan(engine::Touch* touch, engine::Node* slot, const ItemRow& row);
    void onItemTouchMoved(engine::Touch* touch, const ItemRow& row);
    void onItemTouchEnded(engine::Touch* touch, const ItemRow& row);
    // The lift of the bar above the bottom edge: room for a banner on tall screens
    // (frame width / height at most 0.5625) when banners are used.
    static float bottomBarLift(const engine::Size& frame, bool usedBanner);
    void setLevel(Level* level);
    void reset();
    void setUpUI();
    // The board layer's per-frame hook: the time limit counts down.
    void update(float dt) override;
    void updateTypeMap(const std::string& key, float amount);
    void setValueAttr(const std::string& key, int value);
    int getValueAttr(const std::string& key, const engine::Value& missionValue);
    void updateStateMission(const std::string& key, int current);
    void checkMissionConnectGem(const engine::RefVector<MTile>& chain);
    void updateMissionGemConnect();
    void showStars();
    int getLevelMap() const;
    void updateUI(float dt);
    void updateTextUI(float dt);
    void cb_pause(engine::Ref* sender, engine::ui::TouchEventType type);

    // The usable star thresholds: at most three, and none when the last is not positive.
    std::vector<int> starThresholds() const;
    // The counter layout for a mission ("" for a key without one).
    static std::string missionLayoutFor(const std::string& key, const engine::Value& missionValue);

private:
    void playStarClip(int index, const std::string& clip);
};
