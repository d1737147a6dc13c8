#pragma once
// A tile map saved by the Tiled editor (TMX, orthogonal). The map is a node whose
// children are its tile layers in file order; object groups, tilesets and properties
// are plain data read from it. See engine/docs/tmx.md.

#include "engine/base/RefVector.h"
#include "engine/base/Value.h"
#include "engine/scene/Node.h"
#include "engine/tmx/TMXLayer.h"
#include "engine/tmx/TMXMapInfo.h"
#include "engine/tmx/TMXObjectGroup.h"

#include <string>
#include <vector>

namespace engine {

class TMXTiledMap : public Node {
public:
    // Autoreleased map, or nullptr (with a log line) when the file is missing or does
    // not parse.
    static TMXTiledMap* create(const std::string& path);
    // The same from XML text already in memory; `path` places external tilesets.
    static TMXTiledMap* createWithXML(const std::string& xml, const std::string& path);

    bool initWithXML(const std::string& xml, const std::string& path);

    // In tiles, and the tile size in pixels.
    const Size& getMapSize() const { return mapSize_; }
    const Size& getTileSize() const { return tileSize_; }
    const std::string& getOrientation() const { return orientation_; }
    const ValueMap& getProperties() const { return properties_; }
    // Null when the map has no such property.
    const Value& getProperty(const std::string& name) const;

    const RefVector<TMXLayer>& getLayers() const { return layers_; }
    // The first layer with this name, or nullptr.
    TMXLayer* getLayer(const std::string& name) const;
    const RefVector<TMXObjectGroup>& getObjectGroups() const { return groups_; }
    // The first object group with this name, or nullptr.
    TMXObjectGroup* getObjectGroup(const std::string& name) const;
    const std::vector<TMXTilesetInfo>& getTilesets() const { return tilesets_; }

private:
    std::string orientation_;
    Size mapSize_;
    Size tileSize_;
    ValueMap properties_;
    RefVector<TMXLayer> layers_;
    RefVector<TMXObjectGroup> groups_;
    std::vector<TMXTilesetInfo> tilesets_;
};

} // namespace engine
