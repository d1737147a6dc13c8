// The tile catalogue ("data/tile.xml"): per object type its common attributes and its
// entries in document order, looked up by "name". Read once for the whole run.
#include "board/MTile.h"

#include "board/BoardXml.h"
#include "services/GameConstants.h"

namespace {

std::map<std::string, std::vector<AttrMap>> xmlData;
std::map<std::string, AttrMap> commonAttrData;

} // namespace

engine::Size MTile::_tileSize;
engine::Size MTile::_tileTMXSize;
float MTile::_tileSpeedFalling = 0;
float MTile::_tileAccelerationFalling = 0;

void MTile::loadXmlData() {
    if (!xmlData.empty()) return;
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    const tinyxml2::XMLElement* root = readDataRoot(FILE_TILE, doc);
    if (!root) return;
    for (const tinyxml2::XMLElement* type = root->FirstChildElement(); type; type = type->NextSiblingElement()) {
        std::vector<AttrMap> entries;
        for (const tinyxml2::XMLElement* e = type->FirstChildElement(); e; e = e->NextSiblingElement())
            entries.push_back(attributesOf(e));
        commonAttrData[type->Name()] = attributesOf(type);
        xmlData[type->Name()] = std::move(entries);
    }
}

void MTile::unloadXmlData() {
    xmlData.clear();
    commonAttrData.clear();
}

std::vector<AttrMap> MTile::getParamTileByName(const std::string& type) {
    auto it = xmlData.find(type);
    return it == xmlData.end() ? std::vector<AttrMap>{} : it->second;
}

AttrMap MTile::getParamTileAtIndex(const std::string& type, std::size_t index) {
    auto it = xmlData.find(type);
    if (it == xmlData.end() || index >= it->second.size()) return {};
    return it->second[index];
}

AttrMap MTile::getParamTileByName(const std::string& type, const std::string& name) {
    auto it = xmlData.find(type);
    if (it == xmlData.end()) return {};
    for (AttrMap& entry : it->second) {
        // An unnamed entry counts as named "" and keeps that name from now on.
        if (entry["name"] == name) return entry;
    }
    return {};
}

std::string MTile::getCommonParamTileByName(const std::string& type, const std::string& key) {
    auto it = commonAttrData.find(type);
    if (it == commonAttrData.end()) return "";
    return readAttr<std::string>(it->second, key, "");
}
