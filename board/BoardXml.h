#pragma once
// Reading the board's XML data files (the tile catalogue and the level object
// definitions): entities processed, whitespace preserved, the first element as root.

#include "board/AttrMap.h"

#include <tinyxml2.h>

// The document's root element, or null: silently when the file does not exist, with a
// log line when it does not parse. `doc` keeps the parsed tree alive for the caller.
const tinyxml2::XMLElement* readDataRoot(const char* path, tinyxml2::XMLDocument& doc);

// The element's attributes, name to value.
AttrMap attributesOf(const tinyxml2::XMLElement* element);
