#include "match/MatchScreens.h"

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

bool MatchScreens::inGameLayer = false;

MatchScreens& MatchScreens::get() {
    static MatchScreens screens;
    return screens;
}

const std::vector<std::string>& MatchScreens::haltingPopupNames() {
    static const std::vector<std::string> names = {
        "LayerEndGame",      "LayerGameOver",      "LayerPause",           "LayerMissionInfo",
        "LayerGamePlayQuit", "LayerGamePlayOutOfMove", "LayerGamePlayOutOfTime"};
    return names;
}

bool MatchScreens::haltingPopupShown() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // With no running scene no popup can be up, so play counts as not halted.
    if (!scene) return false;
    for (const std::string& name : haltingPopupNames())
        if (scene->getChildByName(name)) return true;
    return false;
}

void MoveTutorial::setup(Level*) {}
void MoveTutorial::loadTut(const engine::ValueVector&) {}
// MainGame::update() can call this every frame while the tutorial is hidden.
bool MoveTutorial::show() { return false; }
void MoveTutorial::hide() { setVisible(false); }
bool MoveTutorial::checkTileInTut(const engine::Vec2&, int) { return true; }
std::vector<engine::Vec2> MoveTutorial::stepCells() const { return {}; }

void ItemTutorial::setup(Level*, Hud*) {}
void ItemTutorial::setBoardNode(engine::Node*) {}
void ItemTutorial::loadTut(const engine::ValueVector&) {}
bool ItemTutorial::show() { return false; }
void ItemTutorial::hide() { setVisible(false); }
bool ItemTutorial::checkItemInTutorial(const std::string&) { return true; }
bool ItemTutorial::checkItemInTutorial(const engine::Vec2&) { return true; }
