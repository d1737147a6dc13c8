#pragma once
// One level: the grid of cells built from its tile map "maps/map_%d.tmx" and the
// shared level object definitions ("data/leveltmx.xml"), its properties (new-piece
// table, missions, limit, stars, scrolling, booster tutorial, bomb range), conveyor
// paths, per-cell values and the shown window of at most nine rows.
//
// Board coordinates are (column, row) floats, row 0 at the bottom; (-1, -1) is no cell.

#include "board/AttrMap.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefVector.h"
#include "engine/base/Value.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class TMXTiledMap;
}
class MTile;

class Level : public engine::Ref {
public:
    static constexpr int kMaxColumns = 8;
    static constexpr int kMaxRows = 50;
    static constexpr int kWindowRows = 9;

    using RandomGroup = std::map<std::string, std::pair<float, float>>;
    using RandomTable = std::map<std::string, RandomGroup>;

    MTile* tiles[kMaxColumns][kMaxRows];
    float totalRandom = 0;
    RandomTable randomTable;
    engine::ValueMap missions;
    std::pair<std::string, int> typeMap{"", 0};
    std::pair<std::string, std::string> scrollMap{"", ""};
    std::pair<std::string, std::string> tutBooster{"", ""};
    std::vector<int> stars;
    std::vector<std::vector<engine::Vec2>> transformPaths;
    engine::RefVector<MTile> tilesInScene;
    engine::RefVector<MTile> allTiles;
    engine::ValueMap attributes;
    engine::TMXTiledMap* tmxMap = nullptr;
    engine::Vec2 bombInfo;

    // --- definitions and loading ---
    static void loadxmlTMX();
    // Forgets the definitions, so the next loadxmlTMX reads the file again (fuzzing).
    static void unloadxmlTMX();
    // A copy of the definition, or an empty one (with a log line) for an unknown key.
    static AttrMap getdataWithGid(const std::string& key);
    // The level with its creation reference (not autoreleased), or null when the map
    // is missing, unreadable or larger than the 8 by 50 grid.
    static Level* create(int levelNumber);
    bool initWithFile(int levelNumber);
    void loadDataToTilesFormTMXTileMap();
    void loadTransformPath();
    engine::ValueVector getTutGame() const;
    engine::ValueVector getTutUseItem() const;
    ~Level() override;

    // --- properties ---
    void loadPropertiesMap();
    RandomTable getDataRandom(const std::string& text);
    engine::ValueMap getDataMission(const std::string& text) const;
    std::pair<std::string, int> getDataTypeMap(const std::string& text) const;
    std::string getDataScrollMap(const std::string& text) const;
    std::vector<int> getDataStars(const std::string& text) const;

    // --- per-cell values ---
    void setValueChildTile(MTile* cell);

    // --- grid and window ---
    template <typename T>
    T getAttr(const std::string& name) const;
    template <typename T>
    void setAttr(const std::string& name, const T& value);
    void pushTiles();
    void updateAllTilesInScene();
    void reset();
    void clearDataArray();
    void addTile(MTile* cell, const engine::Vec2& coord);
    bool canSelectTileAtCoord(const engine::Vec2& coord) const;
    // The one checked way to a cell: null outside the 8 by 50 grid or on an empty slot.
    // Inline: the rules ask it for every cell a line or a chain crosses.
    MTile* tileAt(int column, int row) const {
        if (column < 0 || column >= kMaxColumns || row < 0 || row >= kMaxRows) return nullptr;
        return tiles[column][row];
    }
    MTile* tileAt(const engine::Vec2& coord) const {
        // Compared as floats first: NaN and values too large for an int never reach the cast.
        if (!(coord.x >= 0 && coord.x < kMaxColumns) || !(coord.y >= 0 && coord.y < kMaxRows)) return nullptr;
        return tileAt(static_cast<int>(coord.x), static_cast<int>(coord.y));
    }
    engine::RefVector<MTile> getTilesHaveObjectName(const std::string& key) const;
    engine::RefVector<MTile> getTilesHaveObjectName_AllMap(const std::string& key) const;
    void removeAllObject(const std::string& key);

    static engine::Vec2 convertPointToCoord(const engine::Vec2& point, const engine::Size& cellSize);
    // The map-object rule: a point in map pixels (y up) to a cell, by MTile::_tileTMXSize.
    static engine::Vec2 convertMapPointToCoord(const engine::Vec2& point);
    static engine::Vec2 pointForCoord(int column, int row, const engine::Vec2& anchor);

    // --- new pieces and shuffles ---
    std::pair<std::string, std::string> randomChild() const;
    std::string randomOnlyName(const std::string& group) const;
    // The draws without the random number: the entry whose range holds v.
    static std::pair<std::string, std::string> pickChild(const RandomTable& table, float v);
    static std::string pickInGroup(const RandomGroup& group, float v);
    void addNewChild(MTile* cell, const engine::Vec2& start);
    void addNewChildOnlyGem(MTile* cell);
    void shuffleAllGem();
    void shuffleGemOnScene();

private:
    Level();
    void applyMapSize();
    // A random key of group "gem" whose definition is a normal gem; empty when the
    // group has none (a data error, logged).
    std::string drawNormalGemKey() const;
};

template <>
int Level::getAttr<int>(const std::string& name) const;
template <>
float Level::getAttr<float>(const std::string& name) const;
template <>
std::string Level::getAttr<std::string>(const std::string& name) const;
template <>
void Level::setAttr<int>(const std::string& name, const int& value);

// The definitions table, by key; an unknown key gives an empty definition.
const AttrMap& levelDefinition(const std::string& key);
