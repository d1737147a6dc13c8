/*
 * Turns the XML text of a map page into lists of attribute maps grouped by section name. A caller
 * takes the file name from fileOf(), hands the text it has read to parse(), and looks up
 * attributes with valueOf().
 */
#include "screens/map/MapPage.h"

#include <tinyxml2.h>

namespace map_page {

std::string fileOf(int page) { return "layermap/" + std::to_string(page) + ".xml"; }

bool parse(const std::string& text, Table& table) {
    table.clear();
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS) return false;
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root) return false;
    for (const tinyxml2::XMLElement* section = root->FirstChildElement(); section;
         section = section->NextSiblingElement()) {
        std::vector<Entry> entries;
        for (const tinyxml2::XMLElement* item = section->FirstChildElement(); item; item = item->NextSiblingElement()) {
            Entry entry;
            for (const tinyxml2::XMLAttribute* a = item->FirstAttribute(); a; a = a->Next())
                entry[a->Name()] = a->Value();
            entries.push_back(std::move(entry));
        }
        // Names and values are copied into strings, as the pointers from doc end with this call. A
        // section without children still gets a key, with an empty list.
        table[section->Name()] = std::move(entries);
    }
    return true;
}

std::string valueOf(const Entry& entry, const std::string& key) {
    auto it = entry.find(key);
    return it == entry.end() ? std::string() : it->second;
}

} // namespace map_page
