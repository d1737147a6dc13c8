#pragma once
// AttrMap: the text attributes of catalogue entries, level definitions and board
// objects. Ordered by key, so copies and walks are deterministic. Values are text in
// the game's text forms and are converted on every read.

#include "board/BoardText.h"

#include <map>
#include <string>

using AttrMap = std::map<std::string, std::string>;

// The attribute converted to T, or `fallback` when the key is absent. Never inserts.
template <typename T>
T readAttr(const AttrMap& attrs, const std::string& key, const T& fallback) {
    auto it = attrs.find(key);
    if (it == attrs.end()) return fallback;
    return strTo<T>(it->second);
}

inline bool hasAttr(const AttrMap& attrs, const std::string& key) { return attrs.find(key) != attrs.end(); }
