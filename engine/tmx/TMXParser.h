#pragma once
// Reads the XML of a TMX map (orthogonal, finite) as the Tiled editor saves it.

#include "engine/tmx/TMXMapInfo.h"

#include <string>

namespace engine {
namespace tmxparser {

// `mapPath` is the map's file name, used to find external tilesets next to it. On
// failure answers false with the reason in `error`.
bool parse(const std::string& xml, const std::string& mapPath, TMXMapInfo& info, std::string& error);

// Parses Tiled's "x1,y1 x2,y2 ..." point list into {x, y} maps (floats, as written).
ValueVector parsePoints(const char* text);

} // namespace tmxparser
} // namespace engine
