// The tile catalogue ("data/tile.xml"): per object type its common attributes and its
// entries in document order, looked up by "name". Read once for the whole run.
#include "board/MTile.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "services/GameConstants.h"

#include <tinyxml2.h>

namespace {

std::map<std::string, std::vector<AttrMap>> xmlData;
std::map<std::string, AttrMap> commonAttrData;

AttrMap attributesOf(const tinyxml2::XMLElement* element) {
    AttrMap attrs;
    for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a; a = a->Next()) attrs[a->Name()] = a->Value();
    return attrs;
}

} // namespace

engine::Size MTile::_tileSize;
engine::Size MTile::_tileTMXSize;
float MTile::_tileSpeedFalling = 0;
float MTile::_tileAccelerationFalling = 0;

void MTile::loadXmlData() {
    if (!xmlData.empty()) return;
    auto* files = engine::FileUtils::getInstance();
    // Asked by name, so a relative resource root resolves once.
    if (files->fullPathForFilename(FILE_TILE).empty() || !files->isFileExist(FILE_TILE)) return;
    std::string text = files->getStringFromFile(FILE_TILE);
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        engine::log("tile catalogue %s does not parse: %s", FILE_TILE, doc.ErrorStr());
        return;
    }
    const tinyxml2::XMLElement* root = doc.FirstChildElement();
    if (!root) return;
    for (const tinyxml2::XMLElement* type = root->FirstChildElement(); type; type = type->NextSiblingElement()) {
        std::vector<AttrMap> entries;
        for (const tinyxml2::XMLElement* e = type->FirstChildElement(); e; e = e->NextSiblingElement())
            entries.push_back(attributesOf(e));
        commonAttrData[type->Name()] = attributesOf(type);
        xmlData[type->Name()] = std::move(entries);
    }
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
