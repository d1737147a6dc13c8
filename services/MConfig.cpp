/*
 * Fills one process-wide map from the child elements of an XML root, name to text. Loading must
 * come before the first read: getInstance only creates an empty map, and indexing a missing key
 * adds an entry, after which loadFromFile returns at once.
 */
#include "services/MConfig.h"

#include "engine/services/FileUtils.h"
#include "services/GameConstants.h"

#include <tinyxml2.h>

MConfig* MConfig::getInstance() {
    static MConfig* instance = new MConfig();
    return instance;
}

void MConfig::loadXmlFile() { getInstance()->loadFromFile(FILE_CONFIG); }

void MConfig::loadFromFile(const std::string& path) {
    if (!empty()) return;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string full = files->fullPathForFilename(path);
    if (full.empty() || !files->isFileExist(full)) return;
    const std::string text = files->getStringFromFile(full);

    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS) return;
    const tinyxml2::XMLElement* root = doc.FirstChildElement();
    if (!root) return;
    for (const tinyxml2::XMLElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        // GetText is null for an element without text, and a std::string can't be built from null.
        // A repeated name keeps its last value.
        const char* value = e->GetText();
        (*this)[e->Name()] = value ? value : "";
    }
}
