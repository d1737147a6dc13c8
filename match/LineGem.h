#pragma once
// A row or column gem: the specials that a chain's end and the line clears fire as lines.

#include "board/Gem.h"

#include <string_view>

// Views compare the length first, and most gems are plain.
inline bool isLineGem(const Gem* gem) {
    return gem && (std::string_view(gem->state) == "row" || std::string_view(gem->state) == "column");
}
