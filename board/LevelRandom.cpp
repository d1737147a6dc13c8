// New pieces drawn by weight from the level's table, the start-of-level fill and the
// reshuffle of the window's gems.
#include "board/Level.h"

#include "board/ChangeType.h"
#include "board/Gem.h"
#include "board/MTile.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "services/GameConstants.h"
#include "services/Kit.h"

#include <algorithm>
#include <cmath>

namespace {

// Redraws before the fill and the shuffle fall back to scanning the group.
constexpr int kMaxGemDraws = 100;

// A bomb range end as a whole number; text such as "1e20x5" or "nanx5" stays in range.
int wholeCounter(float value) {
    // NaN has to be caught first: clamp would pass it through, and converting it to int is
    // undefined.
    if (std::isnan(value)) return 0;
    // Clamping comes before the cast because both limits fit an int: 1e20 becomes 1000000000, and
    // 3.9 becomes 3.
    return static_cast<int>(std::trunc(std::clamp(value, -1e9f, 1e9f)));
}

// The definition's state decides, not the key's text; an unknown key has no state and so fails.
bool isNormalGemKey(const std::string& key) {
    return !key.empty() && readAttr<std::string>(levelDefinition(key), "state", "") == "normal";
}

} // namespace

// Both ends of a range belong to it, so a value on a shared border goes to the first match in map
// order: with "1" at 0 to 30 and "2" at 30 to 50, 30 gives "1". A value in no range gives two
// empty strings.
std::pair<std::string, std::string> Level::pickChild(const RandomTable& table, float v) {
    for (const auto& group : table)
        for (const auto& key : group.second)
            if (key.second.first <= v && v <= key.second.second) return {group.first, key.first};
    return {"", ""};
}

std::string Level::pickInGroup(const RandomGroup& group, float v) {
    for (const auto& key : group)
        if (key.second.first <= v && v <= key.second.second) return key.first;
    return "";
}

// With an empty table nothing matches, and addNewChild takes the empty group as nothing to add.
std::pair<std::string, std::string> Level::randomChild() const {
    return pickChild(randomTable, Kit::randomFloat(0, totalRandom));
}

// Draws within the group's own part of the line, so its keys keep their weights relative to each
// other. If the group holds 50 to 60, the number is drawn from that span.
std::string Level::randomOnlyName(const std::string& group) const {
    auto it = randomTable.find(group);
    if (it == randomTable.end() || it->second.empty()) return "";
    float lowest = it->second.begin()->second.first;
    float highest = it->second.begin()->second.second;
    // The map is sorted by key text, where "10" comes before "9", while the ranges follow file
    // order; the ends must therefore be searched for.
    for (const auto& key : it->second) {
        lowest = std::min(lowest, key.second.first);
        highest = std::max(highest, key.second.second);
    }
    return pickInGroup(it->second, Kit::randomFloat(lowest, highest));
}

// Drawing again until a normal gem comes up keeps the weights among the normal gems. The limit
// ends the loop when the group has few or none.
std::string Level::drawNormalGemKey() const {
    for (int attempt = 0; attempt < kMaxGemDraws; ++attempt) {
        std::string key = randomOnlyName("gem");
        if (isNormalGemKey(key)) return key;
    }
    // The draws keep missing: take the first normal gem of the group that can be drawn.
    auto group = randomTable.find("gem");
    // The scan takes keys in map order and skips a range without width, so a gem given weight 0 is
    // not chosen here.
    if (group != randomTable.end())
        for (const auto& key : group->second)
            if (key.second.second > key.second.first && isNormalGemKey(key.first)) return key.first;
    engine::log("level %d: the \"gem\" group of \"random\" has no normal gem; cell left empty",
                getAttr<int>(LEVEL_MAP));
    return "";
}

// The start point is where the new sprite is placed, which lets the piece fall from there to its
// cell. Groups other than "gem" and "blockchangecolor" get no placing here beyond what addObject
// does.
void Level::addNewChild(MTile* cell, const engine::Vec2& start) {
    if (!cell) return;
    auto drawn = randomChild();
    const std::string& group = drawn.first;
    if (group.empty()) return;
    // Remembered before adding, so that a gem already in the cell can be told from a new one and
    // is not moved to the start.
    Gem* gemBefore = cell->getChild<Gem*>();
    cell->addObject(levelDefinition(drawn.second));
    if (group == "gem") {
        // Only a gem the cell has just received falls in.
        Gem* gem = cell->getChild<Gem*>();
        if (!gem || gem == gemBefore) return;
        if (gem->sprite) gem->sprite->setPosition(start);
        gem->updateAcceleration();
        if (gem->state == "bom1" || gem->state == "bom2") {
            // Either order of the two ends is read as a range.
            int low = wholeCounter(bombInfo.x);
            int high = wholeCounter(bombInfo.y);
            // With bombInfo (9, 5) the ends are swapped and the counter is drawn from 5 to 9.
            if (high < low) std::swap(low, high);
            gem->attrs["numBomb"] = toStr<int>(Kit::randomInt(low, high));
            gem->setFrameDefault(0);
        }
    } else if (group == "blockchangecolor") {
        // A second draw, from the group "changetype", picks the gem's kind, while the key already
        // drawn makes the ChangeType.
        AttrMap changer = MTile::getParamTileByName("changetype", randomOnlyName("changetype"));
        if (Gem* gem = cell->addChild<Gem*>(readAttr<std::string>(changer, "gemname", ""))) {
            if (gem->sprite) gem->sprite->setPosition(start);
            gem->updateAcceleration();
        }
        // Gets the same start point and acceleration update as the gem above, so the two begin
        // their fall together.
        if (ChangeType* type = cell->addChild<ChangeType*>(drawn.second)) {
            if (type->sprite) type->sprite->setPosition(start);
            type->updateAcceleration();
        }
    }
}

// Unlike addNewChild, this puts the gem straight at its resting place, so it does not drop in from
// a start point. Without a normal gem to draw, the cell is left as it was.
void Level::addNewChildOnlyGem(MTile* cell) {
    if (!cell) return;
    std::string key = drawNormalGemKey();
    if (key.empty()) return;
    cell->addObject(levelDefinition(key));
    Gem* gem = cell->getChild<Gem*>();
    if (!gem) return;
    if (gem->sprite) gem->sprite->setPosition(gem->restingPlace());
    gem->updateAcceleration();
}

// Moves no gem: it adds new ones to the cells that can take one, across the whole map and not just
// the window. Cells with NF or nochild set are passed over.
void Level::shuffleAllGem() {
    int width = getAttr<int>(LEVEL_NUMBER_COLUMN);
    int height = getAttr<int>(LEVEL_NUMBER_ROW);
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            MTile* cell = tileAt(c, r);
            if (cell && cell->canAddTransformObject() && !cell->getAttr<bool>("NF") && !cell->getAttr<bool>("nochild"))
                addNewChildOnlyGem(cell);
        }
    }
}

// Changes gems where they stand, so none leaves its cell. Caged gems and those in a state not
// listed keep their kind.
void Level::shuffleGemOnScene() {
    static const char* const kShuffled[] = {"normal", "bom1", "bom2", "gun_45", "gun_135", "gun_225", "gun_315"};
    for (MTile* cell : getTilesHaveObjectName("gem")) {
        if (cell->children.count("cage")) continue;
        Gem* gem = cell->getChild<Gem*>();
        if (!gem) continue;
        bool changes = std::any_of(std::begin(kShuffled), std::end(kShuffled),
                                   [&](const char* state) { return gem->state == state; });
        if (!changes) continue;
        std::string key = drawNormalGemKey();
        // Stops the whole shuffle, since the fallback scan would answer the same for the remaining
        // cells and only repeat the draws and the log line.
        if (key.empty()) return;
        gem->changeAttrBase(readAttr<std::string>(levelDefinition(key), "name", ""));
    }
}
