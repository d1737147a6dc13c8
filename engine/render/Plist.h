#pragma once
// Reader for XML property lists, the format sprite-packing tools and particle editors
// export. The document becomes the engine's variant values: dict -> ValueMap,
// array -> ValueVector, string/date/data -> text, integer -> int, real -> double,
// true/false -> bool.

#include "engine/base/Value.h"

#include <string>

namespace engine {
namespace plist {

// Parses plist text. Answers false (and leaves `out` null) when the text is not XML,
// has no <plist> root or its top element is not a known kind.
bool parse(const std::string& text, Value& out);

// Reads a file through FileUtils and parses it; the top element must be a dict.
// A missing or malformed file gives an empty map and false.
bool readDictionary(const std::string& filename, ValueMap& out);

// "{1,2}" -> (1, 2); "{{1,2},{3,4}}" -> rectangle. Malformed text gives zeros and false.
bool parsePoint(const std::string& text, float& x, float& y);
bool parseRect(const std::string& text, float& x, float& y, float& w, float& h);

} // namespace plist
} // namespace engine
