// Level object definitions, building a level from its tile map, filling the cells
// from the tile layers, the conveyor paths, the tutorial groups and tearing down.
#include "board/Level.h"

#include "board/BoardXml.h"
#include "board/Factory.h"
#include "board/MTile.h"
#include "engine/base/Log.h"
#include "engine/tmx/TMXTiledMap.h"
#include "services/GameConstants.h"

#include <algorithm>
#include <cstdio>

namespace {

std::map<std::string, AttrMap> xmlTMXData;

engine::ValueVector objectsOf(engine::TMXTiledMap* map, const char* group) {
    if (!map) return {};
    engine::TMXObjectGroup* objects = map->getObjectGroup(group);
    return objects ? objects->getObjects() : engine::ValueVector{};
}

float numberIn(const engine::ValueMap& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? 0.0f : it->second.asFloat();
}

} // namespace

const AttrMap& levelDefinition(const std::string& key) {
    static const AttrMap empty;
    auto it = xmlTMXData.find(key);
    return it == xmlTMXData.end() ? empty : it->second;
}

void Level::loadxmlTMX() {
    if (!xmlTMXData.empty()) return;
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    const tinyxml2::XMLElement* root = readDataRoot(FILE_LEVEL_TMX, doc);
    if (!root) return;
    // A later element of the same name replaces the earlier definition whole.
    for (const tinyxml2::XMLElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement())
        xmlTMXData[e->Name()] = attributesOf(e);
}

void Level::unloadxmlTMX() { xmlTMXData.clear(); }

AttrMap Level::getdataWithGid(const std::string& key) {
    auto it = xmlTMXData.find(key);
    if (it == xmlTMXData.end()) {
        engine::log("level definition \"%s\" does not exist", key.c_str());
        return {};
    }
    return it->second;
}

Level::Level() {
    for (auto& column : tiles)
        for (auto& slot : column) slot = nullptr;
}

Level* Level::create(int levelNumber) {
    auto* level = new Level();
    if (!level->initWithFile(levelNumber)) {
        level->release();
        return nullptr;
    }
    return level;
}

bool Level::initWithFile(int levelNumber) {
    clearDataArray();
    attributes[LEVEL_MAP] = engine::Value(levelNumber);
    char path[64];
    std::snprintf(path, sizeof path, "maps/map_%d.tmx", levelNumber);
    engine::TMXTiledMap* map = engine::TMXTiledMap::create(path);
    if (!map) {
        engine::log("level %d: map %s is missing or unreadable", levelNumber, path);
        return false;
    }
    engine::Size size = map->getMapSize();
    // Compared as floats, so no size is converted before it is known to fit.
    if (!(size.width < kMaxColumns + 1) || !(size.height < kMaxRows + 1)) {
        engine::log("level %d: map %s is %.0fx%.0f, larger than the %dx%d board; refused", levelNumber, path,
                    size.width, size.height, kMaxColumns, kMaxRows);
        return false;
    }
    tmxMap = map;
    tmxMap->retain();
    applyMapSize();
    pushTiles();
    updateAllTilesInScene();
    loadPropertiesMap();
    loadTransformPath();
    loadDataToTilesFormTMXTileMap();
    return true;
}

// The size and window attributes from the map: the window shows the top nine rows.
void Level::applyMapSize() {
    engine::Size size = tmxMap ? tmxMap->getMapSize() : engine::Size{};
    // Whole cells within the grid, clamped before the conversion (NaN counts as none).
    auto cells = [](float count, int most) { return count >= 1 ? static_cast<int>(std::min(count, float(most))) : 0; };
    int width = cells(size.width, kMaxColumns);
    int height = cells(size.height, kMaxRows);
    attributes[LEVEL_NUMBER_COLUMN] = engine::Value(width);
    attributes[LEVEL_NUMBER_ROW] = engine::Value(height);
    attributes[LEVEL_END_COLUMN] = engine::Value(width);
    attributes[LEVEL_END_ROW] = engine::Value(height);
    attributes[LEVEL_START_COLUMN] = engine::Value(0);
    attributes[LEVEL_START_ROW] = engine::Value(height - kWindowRows > 0 ? height - kWindowRows : 0);
}

void Level::loadDataToTilesFormTMXTileMap() {
    if (!tmxMap) return;
    int width = getAttr<int>(LEVEL_NUMBER_COLUMN);
    int height = getAttr<int>(LEVEL_NUMBER_ROW);
    const auto layers = tmxMap->getLayers();
    for (int t = 0; t < height; ++t) {
        for (int c = 0; c < width; ++c) {
            MTile* cell = tileAt(c, height - 1 - t);
            if (!cell) continue;
            for (engine::TMXLayer* layer : layers) {
                if (!layer) continue;
                unsigned gid = layer->getTileGIDAt(engine::Vec2(static_cast<float>(c), static_cast<float>(t)));
                if (gid == 0) continue;
                auto definition = xmlTMXData.find(toStr<int>(static_cast<int>(gid)));
                if (definition != xmlTMXData.end()) cell->addObject(definition->second);
            }
            setValueChildTile(cell);
        }
    }
}

void Level::loadTransformPath() {
    for (const engine::Value& entry : objectsOf(tmxMap, GROUP_PATHS)) {
        if (entry.getType() != engine::Value::Type::MAP) continue;
        const engine::ValueMap& object = entry.asValueMap();
        float x = numberIn(object, "x");
        float y = numberIn(object, "y");
        std::vector<engine::Vec2> path;
        auto points = object.find("polylinePoints");
        if (points != object.end() && points->second.getType() == engine::Value::Type::VECTOR) {
            for (const engine::Value& point : points->second.asValueVector()) {
                if (point.getType() != engine::Value::Type::MAP) continue;
                const engine::ValueMap& offset = point.asValueMap();
                path.push_back(convertMapPointToCoord({x + numberIn(offset, "x"), y - numberIn(offset, "y")}));
            }
        }
        // An object without points (not a polyline) makes no conveyor.
        if (!path.empty()) transformPaths.push_back(std::move(path));
    }
}

engine::ValueVector Level::getTutGame() const { return objectsOf(tmxMap, GROUP_TUTORIAL_GAME); }

engine::ValueVector Level::getTutUseItem() const { return objectsOf(tmxMap, GROUP_TUTORIAL_ITEM); }

Level::~Level() {
    // Every cell the level made goes back to the cell pool, emptied. Walking allTiles
    // rather than the grid also returns cells that conveyor moves left out of it.
    for (MTile* cell : allTiles) {
        cell->reset();
        Factory::pushObject<MTile*>(cell);
    }
    if (tmxMap) tmxMap->release();
    tmxMap = nullptr;
    attributes.clear();
    allTiles.clear();
    tilesInScene.clear();
}
