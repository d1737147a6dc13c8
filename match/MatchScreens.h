#pragma once
// The screens the match engine opens, reached through slots that the screens layer fills
// at start-up (screens/ registers its classes here; match/ never includes screens/).
// An empty slot does nothing, so the match engine also runs on its own (tests, tools).
//
// The popups that halt play are found by name on the running scene; the names are the
// screens' class names.

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "engine/scene/Node.h"

#include <functional>
#include <string>
#include <vector>

class Hud;
class Level;

// The move tutorial as the board layer drives it. The base guides nothing: every cell is
// allowed and no step is ever shown.
class MoveTutorial : public engine::Node {
public:
    virtual void setup(Level* level);
    virtual void loadTut(const engine::ValueVector& steps);
    // Shows the next step, if one is left (false, hidden, when none is).
    virtual bool show();
    virtual void hide();
    // Whether the cell may be the chain's cell number `index` (0 the first) in this step.
    virtual bool checkTileInTut(const engine::Vec2& coord, int index);
    // The cells of the current step; empty when the step is a message only.
    virtual std::vector<engine::Vec2> stepCells() const;
};

// The item (booster) tutorial overlay. The base has no steps and stays hidden.
class ItemTutorial : public engine::Node {
public:
    virtual void setup(Level* level, Hud* hud);
    virtual void setBoardNode(engine::Node* boardNode);
    virtual void loadTut(const engine::ValueVector& steps);
    // Shows the first step left (false, hidden, when it cannot).
    virtual bool show();
    virtual void hide();
    // Whether the booster (by key) or the drop cell is the current step's; the base has no
    // step and allows every booster and cell.
    virtual bool checkItemInTutorial(const std::string& key);
    virtual bool checkItemInTutorial(const engine::Vec2& cell);
};

struct MatchScreens {
    // The popups that halt play while on the running scene, in the order they are tested.
    static const std::vector<std::string>& haltingPopupNames();
    // Any of them on the running scene.
    static bool haltingPopupShown();

    // Each slot creates its screen and adds it to the running scene (addToCurrentScene).
    std::function<void(Hud*, Level*)> openEndGame;
    std::function<void(Hud*, Level*)> openGameOver;
    std::function<void()> openPause;
    std::function<void()> openOutOfMoves;
    std::function<void()> openOutOfTime;
    // Creates the goal popup for the level (not yet added anywhere; null when the slot is empty).
    std::function<engine::Node*(Level*)> createMissionInfo;
    // Opens the in-level booster store on a booster key; `onClosed` runs when the store
    // closes, after a purchase or by its close button (the booster bar refreshes its slot).
    std::function<void(const std::string& key, std::function<void()> onClosed)> openStoreItem;
    // The tutorials' real classes; the base classes above when empty.
    std::function<MoveTutorial*()> createMoveTutorial;
    std::function<ItemTutorial*()> createItemTutorial;

    // Set at every level start; the level map reads and clears it (LayerSelectLevel::_inGameLayer).
    static bool inGameLayer;

    static MatchScreens& get();
};
