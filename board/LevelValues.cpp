// Per-cell values: objects of the map's group "value" set counters, colours and
// groups on the objects of the cell they stand on.
#include "board/Level.h"

#include "board/Block.h"
#include "board/BlockChangeColor.h"
#include "board/Bottle.h"
#include "board/Cage.h"
#include "board/ConvertGemToBlock.h"
#include "board/Enemy.h"
#include "board/Gem.h"
#include "board/MTile.h"
#include "board/Tele.h"
#include "engine/tmx/TMXTiledMap.h"
#include "services/GameConstants.h"
#include "services/Kit.h"

#include <list>

namespace {

// Looks up what the map sets for one cell: value objects whose point converts to the cell's column
// and row are passed on, the object's name as the value and its type as the kind. applyValue then
// writes the value into the objects already standing in the cell, so these must be placed before
// setValueChildTile runs. Its branches are independent, so an object that names no kind can reach
// several of the cell's objects at once.
std::string textIn(const engine::ValueMap& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? std::string() : it->second.asString();
}

// A missing coordinate reads as 0, so such an object is still converted to a cell instead of being
// skipped.
float numberIn(const engine::ValueMap& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? 0.0f : it->second.asFloat();
}

std::vector<std::string> listOf(const std::string& text) {
    std::list<std::string> parts = Kit::convertJsonArrayStrToList(text);
    return {parts.begin(), parts.end()};
}

// The kind matches when it is named, or when the object names none.
bool applies(const std::string& type, const char* kind) { return type.empty() || type == kind; }

void applyValue(MTile* cell, const std::string& value, const std::string& type) {
    // A cage takes the value only when its runNumber attribute is already true; other cages keep
    // their count.
    if (Cage* cage = cell->getChild<Cage*>(); cage && applies(type, "cage") && cage->getAttr<bool>("runNumber", false)) {
        cage->attrs["numFrame"] = value;
        cage->attrs["runNumber"] = toStr<bool>(true);
        cage->setUp();
        cage->setFrame();
    }
    if (Gem* gem = cell->getChild<Gem*>(); gem && applies(type, "gem")) {
        // A bomb gem keeps the value as text in numBomb, while a multi-connect gem has its ids
        // replaced: a list of 1 and 3 lets sameId match either. Other gems take no value but are
        // still set up and redrawn.
        if (gem->state == "bom1" || gem->state == "bom2")
            gem->attrs["numBomb"] = value;
        else if (gem->isTypeConnectMultiGem())
            gem->ids = listOf(value);
        gem->setup();
        gem->setFrameDefault(0);
    }
    if (Block* block = cell->getChild<Block*>(); block && applies(type, "block") && block->canChangeState())
        block->attrs["group"] = value;
    if (Enemy* enemy = cell->getChild<Enemy*>(); enemy && applies(type, "enemy")) enemy->attrs["group"] = value;
    if (Tele* tele = cell->getChild<Tele*>(); tele && applies(type, "tele")) {
        std::vector<std::string> parts = listOf(value);
        // With two elements the second is a condition: 4 and in sets group 4 only on a tele whose
        // state is in. A single element sets the group whatever the state, and other lengths
        // change nothing.
        if (parts.size() == 2 && tele->getAttr<std::string>("state", "") == parts[1])
            tele->attrs["group"] = parts[0];
        else if (parts.size() == 1)
            tele->attrs["group"] = parts[0];
    }
    if (Bottle* bottle = cell->getChild<Bottle*>(); bottle && applies(type, "bottle")) {
        bottle->attrs[bottle->isActive() ? "numcollect" : "numFrame"] = value;
        bottle->setUp();
        bottle->setFrame();
    }
    if (auto* colours = cell->getChild<BlockChangeColor*>(); colours && applies(type, "blockchangecolor")) {
        colours->ids = listOf(value);
        colours->setUp();
        colours->setFrame();
    }
    if (auto* converter = cell->getChild<ConvertGemToBlock*>(); converter && applies(type, "convertgemtoblock")) {
        // [group, index, definition key...]; missing elements read as empty text.
        std::vector<std::string> parts = listOf(value);
        converter->attrs["group"] = parts.size() > 0 ? parts[0] : "";
        converter->attrs["index"] = parts.size() > 1 ? parts[1] : "";
        // Definitions are appended, while group and index are overwritten. The list 2, 0, a, b
        // gives group 2, index 0 and the definitions of a and b.
        for (std::size_t i = 2; i < parts.size(); ++i) converter->blockDefinitions.push_back(levelDefinition(parts[i]));
    }
}

} // namespace

void Level::setValueChildTile(MTile* cell) {
    if (!cell || !tmxMap) return;
    engine::TMXObjectGroup* group = tmxMap->getObjectGroup(GROUP_VALUE);
    if (!group) return;
    int column = static_cast<int>(cell->coord.x);
    int row = static_cast<int>(cell->coord.y);
    for (const engine::Value& entry : group->getObjects()) {
        if (entry.getType() != engine::Value::Type::MAP) continue;
        const engine::ValueMap& object = entry.asValueMap();
        engine::Vec2 at = convertMapPointToCoord({numberIn(object, "x"), numberIn(object, "y")});
        // The loop goes on after a match, so several value objects on one cell are applied in map
        // order.
        if (static_cast<int>(at.x) != column || static_cast<int>(at.y) != row) continue;
        // Newer editors write the object's kind as "class".
        std::string kind = object.count("type") ? textIn(object, "type") : textIn(object, "class");
        applyValue(cell, textIn(object, "name"), kind);
    }
}
