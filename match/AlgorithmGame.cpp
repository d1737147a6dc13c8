// The rules engine's own state: the singleton, the per-attempt reset and the attribute reads.
#include "match/AlgorithmGame.h"

#include "board/Level.h"
#include "board/MTile.h"
#include "engine/render/Sprite.h"
#include "match/AlgorithmTransform.h"
#include "match/RulesData.h"

// Keeps the attributes map that the phases consult before they run, where a missing key has a
// meaning of its own: isOn reads it as false, isNotOff as true. So reset first empties the map,
// which puts the switches back on, then stores each per-move flag as false, which holds the phases
// behind those flags until something sets them true.
const std::vector<std::string>& AlgorithmGame::perMoveFlags() {
    static const std::vector<std::string> keys = {
        GameKey::canBlockEatGem, GameKey::changeTypeGem,        GameKey::canSwap,   GameKey::canMatchBomb,
        GameKey::updatebottlepreactive, GameKey::updateEnemyNextTurn, GameKey::scrollMap, GameKey::convertgemtoBlock};
    return keys;
}

const std::vector<std::string>& AlgorithmGame::switchKeys() {
    static const std::vector<std::string> keys = {
        GameKey::iscanBlockEatGem,      GameKey::iscanSwap,      GameKey::isupdatebottlepreactive,
        GameKey::isupdateEnemyNextTurn, GameKey::isupdateJumper, GameKey::isconvertgemtoBlock};
    return keys;
}

AlgorithmGame* AlgorithmGame::getInstance() {
    // Built once, on the first call. loadData runs inside this initialiser, so it must not call
    // getInstance itself: re-entering a static's initialisation is undefined.
    static AlgorithmGame* instance = [] {
        auto* created = new AlgorithmGame();
        loadData();
        return created;
    }();
    return instance;
}

AlgorithmGame::~AlgorithmGame() {
    specialGemMarkers.clear();
    colourSprites.clear();
}

void AlgorithmGame::reset() {
    missionComplete = false;
    bonusTime = false;
    attributes.clear();
    // Markers still waiting leave the effect node before they are dropped, so a replay
    // during a cascade leaves none on screen.
    for (engine::Node* marker : specialGemMarkers)
        if (marker->getParent()) marker->removeFromParent();
    specialGemMarkers.clear();
    for (const std::string& flag : perMoveFlags()) attributes[flag] = engine::Value(false);
    attributes.erase(GameKey::addNewItemMission);
    AlgorithmTransform::getInstance()->attributes["transformpath"] = engine::Value(false);
}

template <>
int AlgorithmGame::getAttr<int>(const std::string& key, const int& defaultValue) const {
    // Looks up with find because operator[] would insert the key, and isPresent would then report
    // it.
    auto it = attributes.find(key);
    return it == attributes.end() ? defaultValue : it->second.asInt();
}

template <>
bool AlgorithmGame::getAttr<bool>(const std::string& key, const bool& defaultValue) const {
    auto it = attributes.find(key);
    return it == attributes.end() ? defaultValue : it->second.asBool();
}

bool AlgorithmGame::isOn(const std::string& key) const { return getAttr<bool>(key, false); }

bool AlgorithmGame::isNotOff(const std::string& key) const { return getAttr<bool>(key, true); }

bool AlgorithmGame::isPresent(const std::string& key) const { return attributes.count(key) != 0; }

// A stored false still counts as present; only erasing the key makes isPresent false and lets
// isNotOff return true again.
void AlgorithmGame::setFlag(const std::string& key, bool value) { attributes[key] = engine::Value(value); }

bool AlgorithmGame::windowHas(const std::string& typeKey) const {
    // Without a level the answer is false, the same as for a window with no such object.
    return level && !level->getTilesHaveObjectName(typeKey).empty();
}
