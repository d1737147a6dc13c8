#pragma once
// The level-goal popup, shown before a level: the level number, the best score and stars,
// the limit, one icon per mission and the row of pre-level boosters with its tutorial.
// Play starts the level (from the map) or lets the prepared board start (over a game);
// close goes back to the map.
//
// The level: on the map the popup is given a model of its own (setup with `owned`) and
// holds it until play hands it to the new game, or releases it when closed or destroyed
// first; over a game it only refers to the game's level.

#include "engine/base/Value.h"
#include "engine/scene/Node.h"
#include "screens/common/Popup.h"

#include <string>

class Level;
class SelectBooster;
class TutorialBooster;

class LayerMissionInfo : public Popup<engine::Node> {
public:
    static const char* const kLayout;

    LayerMissionInfo() : Popup("LayerMissionInfo") {}
    ~LayerMissionInfo() override;
    static bool have() { return haveNamed("LayerMissionInfo"); }

    bool init() override;
    void onEnter() override;

    // Binds the level and fills the popup. With `owned` the popup holds the level's
    // creation reference (a level made by the map for it).
    void setup(Level* level, bool owned = false);
    Level* level() const { return level_; }
    bool ownsLevel() const { return ownsLevel_; }

    void loadInfoLevel();
    void loadTypeMap();
    void loadNumberStars();
    void loadBooster();

    // The mission icons, one per mission kind (added to missionNode).
    void loadMissionBlock(const std::string& name);
    void loadMissionItem(int count);
    void loadMissionSlime();
    void loadMissionCage(const std::string& kind);
    void loadMissionGemConnect(const engine::ValueVector& steps);
    void loadMissionTarget(int score);

    void cb_play(engine::Ref* sender, TouchEventType type);
    void cb_close(engine::Ref* sender, TouchEventType type);

    // The icon layout of a "cage" mission value ("1", "3" or any other).
    static std::string cageLayoutFor(const std::string& kind);
    // The "_text_mission" text for a mode and limit ("" for another mode).
    static std::string missionText(const std::string& mode, int limit);

    engine::Node* board = nullptr;
    engine::Node* missionNode = nullptr;
    engine::Node* boosterNode = nullptr;
    engine::ui::Widget* playButton = nullptr;
    engine::ui::Widget* closeButton = nullptr;
    engine::Node* bestText = nullptr;
    engine::Node* stars[3] = {nullptr, nullptr, nullptr};  // one reference each
    SelectBooster* selectBooster = nullptr;                // a child of boosterNode
    TutorialBooster* tutorial = nullptr;                   // a child of the popup

private:
    int starCount() const;
    // Adds an icon layout to missionNode; null when the layout is missing.
    engine::Node* addMissionIcon(const std::string& layout);
    void setIconValue(engine::Node* icon, const std::string& layout, const std::string& text);
    // Play's step after "out": start the level, or apply the boosters to the prepared board.
    void startLevel();
    void applyChosenBoosters(const std::vector<std::string>& keys);
    void openLivesPopup();

    Level* level_ = nullptr;
    bool ownsLevel_ = false;
};
