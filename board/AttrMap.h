#pragma once
// AttrMap: the text attributes of catalogue entries, level definitions and board
// objects. Ordered by key (std::string's order, see KeyOrder), so copies and walks are
// deterministic; read with a literal key, a lookup builds no string. Values are text in
// the game's text forms and are converted on every read.

#include "board/BoardText.h"
#include "board/KeyOrder.h"

#include <map>
#include <string>
#include <string_view>

using AttrMap = std::map<std::string, std::string, KeyOrder>;

// The attribute converted to T, or `fallback` when the key is absent. Never inserts.
template <typename T>
T readAttr(const AttrMap& attrs, std::string_view key, const T& fallback) {
    auto it = attrs.find(key);
    if (it == attrs.end()) return fallback;
    return strTo<T>(it->second);
}

inline bool hasAttr(const AttrMap& attrs, std::string_view key) { return attrs.find(key) != attrs.end(); }
