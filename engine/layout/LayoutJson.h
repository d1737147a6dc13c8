/*
 * Looks up members by name and turns them into plain C++ values, testing the JSON type first
 * because rapidjson's typed getters require a matching value. Lookups go through member(), which
 * answers null for a non-object or an absent name, and the scalar readers answer their fallback in
 * that case. The pair and color readers return false instead and leave their outputs alone, so
 * callers keep what they had. Nothing here holds state, and a pointer from member() points into
 * the document, which must outlive it.
 */
#pragma once
// Type-checked reads of layout JSON members: a missing member or one of the wrong
// kind gives the caller's default, so a hand-written layout with a slip still loads.

#include "engine/base/Geometry.h"

#include <rapidjson/document.h>

#include <string>

namespace engine {
namespace layoutjson {

using Json = rapidjson::Value;

inline const Json* member(const Json& object, const char* name) {
    if (!object.IsObject()) return nullptr;
    auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// A member that is present but of the wrong kind, even a JSON null, counts as present here.
inline bool has(const Json& object, const char* name) { return member(object, name) != nullptr; }

inline std::string getString(const Json& object, const char* name, const std::string& fallback = "") {
    const Json* v = member(object, name);
    // The explicit length keeps text that contains a NUL character whole.
    return (v && v->IsString()) ? std::string(v->GetString(), v->GetStringLength()) : fallback;
}

inline float getFloat(const Json& object, const char* name, float fallback = 0) {
    const Json* v = member(object, name);
    return (v && v->IsNumber()) ? static_cast<float>(v->GetDouble()) : fallback;
}

inline int getInt(const Json& object, const char* name, int fallback = 0) {
    const Json* v = member(object, name);
    if (!v || !v->IsNumber()) return fallback;
    double d = v->GetDouble();
    // Converting an out-of-range double to int is undefined, so such values take the fallback. The
    // negated form also catches NaN, which fails both comparisons. Fractions are cut: 2.9 gives 2.
    if (!(d > -2147483648.0 && d < 2147483648.0)) return fallback;
    return static_cast<int>(d);
}

inline bool getBool(const Json& object, const char* name, bool fallback = false) {
    const Json* v = member(object, name);
    if (!v) return fallback;
    if (v->IsBool()) return v->GetBool();
    if (v->IsNumber()) return v->GetDouble() != 0;
    return fallback;
}

// [x, y]; answers false (out untouched) unless the member is a list of two numbers.
inline bool getPair(const Json& object, const char* name, float& x, float& y) {
    const Json* v = member(object, name);
    if (!v || !v->IsArray() || v->Size() != 2 || !(*v)[0].IsNumber() || !(*v)[1].IsNumber()) return false;
    x = static_cast<float>((*v)[0].GetDouble());
    y = static_cast<float>((*v)[1].GetDouble());
    return true;
}

// Clamps and rounds to the nearest byte: -3 and NaN give 0, 127.5 gives 128, 300 gives 255.
inline uint8_t toByte(double d) {
    if (!(d > 0)) return 0;
    if (d >= 255) return 255;
    return static_cast<uint8_t>(d + 0.5);
}

// "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] (0-255). Alpha defaults to 255.
inline bool getColor(const Json& object, const char* name, Rgba& out) {
    const Json* v = member(object, name);
    if (!v) return false;
    if (v->IsString()) {
        std::string text = v->GetString();
        if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) return false;
        unsigned long bits = 0;
        for (std::size_t i = 1; i < text.size(); ++i) {
            char c = text[i];
            int digit = (c >= '0' && c <= '9') ? c - '0'
                        : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                        : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                 : -1;
            if (digit < 0) return false;
            bits = bits << 4 | static_cast<unsigned long>(digit);
        }
        // Makes the short form look like the long one: FF8000 becomes FF8000FF, so one set of
        // shifts unpacks both.
        if (text.size() == 7) bits = bits << 8 | 0xFF;
        out = Rgba(uint8_t(bits >> 24), uint8_t(bits >> 16), uint8_t(bits >> 8), uint8_t(bits));
        return true;
    }
    if (!v->IsArray() || (v->Size() != 3 && v->Size() != 4)) return false;
    // Each entry is checked before out is written, so a bad list leaves it unchanged.
    for (const Json& c : v->GetArray()) {
        if (!c.IsNumber()) return false;
    }
    out = Rgba(toByte((*v)[0].GetDouble()), toByte((*v)[1].GetDouble()), toByte((*v)[2].GetDouble()),
               v->Size() == 4 ? toByte((*v)[3].GetDouble()) : 255);
    return true;
}

} // namespace layoutjson
} // namespace engine
