#pragma once
// The plain content of a TMX file, as the parser reads it: no nodes, no references.
// TMXTiledMap turns it into its layer nodes and object groups.

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Bits Tiled sets in the top of a gid for flipped or rotated tiles.
namespace tmxflags {
constexpr uint32_t FLIPPED_HORIZONTALLY = 0x80000000u;
constexpr uint32_t FLIPPED_VERTICALLY = 0x40000000u;
constexpr uint32_t FLIPPED_DIAGONALLY = 0x20000000u;
constexpr uint32_t ROTATED_HEXAGONAL_120 = 0x10000000u;
constexpr uint32_t ALL = FLIPPED_HORIZONTALLY | FLIPPED_VERTICALLY | FLIPPED_DIAGONALLY | ROTATED_HEXAGONAL_120;
} // namespace tmxflags

struct TMXTilesetInfo {
    std::string name;
    uint32_t firstGid = 0;
    Size tileSize;
    int spacing = 0;
    int margin = 0;
    int tileCount = 0;
    int columns = 0;
    std::string imageSource;  // as written in the tileset
    Size imageSize;
    std::string sourceFile;   // the .tsx path of an external tileset, "" when embedded
};

struct TMXLayerInfo {
    std::string name;
    int width = 0;
    int height = 0;
    // With the group layers around it applied: visible only when every group is,
    // opacity multiplied, offset added (pixels, x right and y down as written).
    bool visible = true;
    float opacity = 1;
    Vec2 offset;
    ValueMap properties;
    std::vector<uint32_t> gids;  // row by row from the top, flip bits kept
};

struct TMXObjectGroupInfo {
    std::string name;
    // As for tile layers, with the group layers around it applied.
    bool visible = true;
    float opacity = 1;
    Vec2 offset;
    ValueMap properties;
    ValueVector objects;  // each a ValueMap, see engine/docs/tmx.md
};

struct TMXMapInfo {
    std::string orientation;
    Size mapSize;   // in tiles
    int columns = 0;  // the same as whole numbers (saturated at the int range)
    int rows = 0;
    Size tileSize;  // in pixels
    ValueMap properties;
    std::vector<TMXTilesetInfo> tilesets;
    std::vector<TMXLayerInfo> layers;        // file order (group layers flattened)
    std::vector<TMXObjectGroupInfo> groups;  // file order (group layers flattened)
};

} // namespace engine
