#pragma once
// Fields of the tutorial objects of a level map (one text-keyed map per object): a field
// the object lacks reads as 0 or "".

#include "engine/base/Value.h"

#include <string>

namespace map_object {

inline float numberIn(const engine::ValueMap& object, const char* key) {
    auto found = object.find(key);
    return found == object.end() ? 0.0f : found->second.asFloat();
}

inline std::string textIn(const engine::ValueMap& object, const char* key) {
    auto found = object.find(key);
    return found == object.end() ? std::string() : found->second.asString();
}

} // namespace map_object
