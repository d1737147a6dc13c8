#pragma once
// Level-map page files ("layermap/" + page + ".xml"): the root's children are sections,
// each section's children are entries whose attributes form a text map. Element names of
// the root and of the entries are not used; a section that occurs twice keeps its last
// occurrence.

#include <map>
#include <string>
#include <vector>

namespace map_page {

using Entry = std::map<std::string, std::string>;
using Table = std::map<std::string, std::vector<Entry>>;

// "layermap/3.xml" for page 3.
std::string fileOf(int page);

// Fills `table` (emptied first) from the page text; false (table left empty) when the
// text is not a well-formed XML document with a root element.
bool parse(const std::string& text, Table& table);

// The attribute of an entry, "" when missing.
std::string valueOf(const Entry& entry, const std::string& key);

} // namespace map_page
