#pragma once
// Reading members of a host answer with the variant value's own conversions: a
// missing member reads as false, 0 or "".

#include "engine/base/Value.h"

#include <string>

namespace kvads {

inline const engine::Value& member(const engine::ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? engine::Value::Null : it->second;
}
inline bool readBool(const engine::ValueMap& map, const char* key) { return member(map, key).asBool(); }
inline int readInt(const engine::ValueMap& map, const char* key) { return member(map, key).asInt(); }
inline std::string readString(const engine::ValueMap& map, const char* key) { return member(map, key).asString(); }

} // namespace kvads
