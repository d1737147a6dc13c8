/*
 * Turns a TMX map into a node tree. create reads the file and hands its text to createWithXML,
 * which builds the map through initWithXML. The parser fills a temporary TMXMapInfo whose contents
 * then move into the map: tile layers become children, while object groups are held in a list
 * beside them. The lookups by name search what was stored and change nothing.
 */
#include "engine/tmx/TMXTiledMap.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "engine/tmx/TMXParser.h"

#include <utility>

namespace engine {

TMXTiledMap* TMXTiledMap::create(const std::string& path) {
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(path)) {
        log("TMX %s: file not found", path.c_str());
        return nullptr;
    }
    return createWithXML(files->getStringFromFile(path), path);
}

TMXTiledMap* TMXTiledMap::createWithXML(const std::string& xml, const std::string& path) {
    auto* map = new TMXTiledMap();
    if (!map->initWithXML(xml, path)) {
        // autorelease has not run yet, so a map that failed to load is deleted directly.
        delete map;
        return nullptr;
    }
    map->autorelease();
    return map;
}

bool TMXTiledMap::initWithXML(const std::string& xml, const std::string& path) {
    if (!Node::init()) return false;
    TMXMapInfo info;
    std::string error;
    if (!tmxparser::parse(xml, path, info, error)) {
        log("TMX %s: %s", path.c_str(), error.c_str());
        return false;
    }
    orientation_ = info.orientation;
    mapSize_ = info.mapSize;
    tileSize_ = info.tileSize;
    properties_ = std::move(info.properties);
    tilesets_ = std::move(info.tilesets);
    // A map of 20 by 15 tiles, each 32 by 32 pixels, gets a content size of 640 by 480.
    setContentSize(Size(mapSize_.width * tileSize_.width, mapSize_.height * tileSize_.height));
    int z = 0;
    for (TMXLayerInfo& layerInfo : info.layers) {
        TMXLayer* layer = TMXLayer::create(std::move(layerInfo), tileSize_);
        layers_.pushBack(layer);
        // The name comes from the layer because layerInfo has been moved from. z counts up from 0,
        // so later layers lie over earlier ones.
        addChild(layer, z++, layer->getLayerName());
    }
    for (TMXObjectGroupInfo& groupInfo : info.groups) groups_.pushBack(TMXObjectGroup::create(std::move(groupInfo)));
    return true;
}

const Value& TMXTiledMap::getProperty(const std::string& name) const {
    auto it = properties_.find(name);
    return it == properties_.end() ? Value::Null : it->second;
}

TMXLayer* TMXTiledMap::getLayer(const std::string& name) const {
    for (TMXLayer* layer : layers_) {
        if (layer->getLayerName() == name) return layer;
    }
    return nullptr;
}

TMXObjectGroup* TMXTiledMap::getObjectGroup(const std::string& name) const {
    for (TMXObjectGroup* group : groups_) {
        if (group->getGroupName() == name) return group;
    }
    return nullptr;
}

} // namespace engine
