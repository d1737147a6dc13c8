#pragma once
// One tile layer of a TMX map: a node (named after the layer, sized in pixels) that
// answers the gid at a cell. Rows count from the top, as the editor shows them.

#include "engine/base/Value.h"
#include "engine/scene/Node.h"
#include "engine/tmx/TMXMapInfo.h"

#include <cstdint>
#include <vector>

namespace engine {

class TMXLayer : public Node {
public:
    // Autoreleased; never fails.
    static TMXLayer* create(TMXLayerInfo info, const Size& tileSize);
    bool initWithInfo(TMXLayerInfo info, const Size& tileSize);

    const std::string& getLayerName() const { return layerName_; }
    // In tiles.
    Size getLayerSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    // The layer's drawing offset in pixels as the editor writes it (y downward), group
    // layers' offsets included; the node is placed at (x, -y).
    const Vec2& getOffset() const { return offset_; }
    const ValueMap& getProperties() const { return properties_; }
    // Null when the layer has no such property.
    const Value& getProperty(const std::string& name) const;

    // The gid at (column, row), row 0 at the top, flip bits masked off; 0 for an empty
    // cell or a position outside the layer. `flags` (optional) receives the flip bits.
    uint32_t getTileGIDAt(const Vec2& position, uint32_t* flags = nullptr) const;
    // Every cell row by row from the top, as stored (flip bits kept).
    const std::vector<uint32_t>& getRawTiles() const { return gids_; }

private:
    std::string layerName_;
    int width_ = 0;
    int height_ = 0;
    Vec2 offset_;
    ValueMap properties_;
    std::vector<uint32_t> gids_;
};

} // namespace engine
