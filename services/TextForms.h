#pragma once
// The one text form of each value type, shared by data files, attribute maps,
// the configuration map and saved progress:
//   int "%d"; float "%.2f"; bool written "yes"/"no", read true only for "true",
//   "True", "yes", "Yes"; point and size "XxY" (each "%.2f"), split at the first
//   "x"; rectangle "point,size"; colours read from hex pairs; blend functions by name.
// Point texts may start with prefixes relative to the design resolution
// ("frame:", "right:", "top:", ...), which nest. All numbers use the "C" locale.

#include "engine/base/Geometry.h"

#include <cstdint>
#include <string>

std::string boolToStr(bool value);
std::string intToStr(int value);
std::string floatToStr(float value);  // "%.2f"
std::string floatToStr2(float value); // "%f"
bool strToBool(const std::string& text);
int strToInt(const std::string& text);
float strToFloat(const std::string& text);

engine::Vec2 strToPoint(const std::string& text);
std::string pointToStr(const engine::Vec2& point);
engine::Size strToSize(const std::string& text);
std::string sizeToStr(const engine::Size& size);
engine::Rect strToRect(const std::string& text);
std::string rectToStr(const engine::Rect& rect);
engine::Rgb strToColor3B(const std::string& text);
engine::Rgba strToColor4B(const std::string& text);
engine::BlendFunc strToBlendFunc(const std::string& text);
std::string blendFuncToStr(const engine::BlendFunc& value);

// strTo<T>(text) and toStr(value): the forms above by type. A type without a text
// form does not compile.
template <typename T>
struct TextFormOf {
    static_assert(sizeof(T) == 0, "no text form for this type");
};

template <typename T>
inline T strTo(const std::string& text) {
    return TextFormOf<T>::read(text);
}

template <typename T>
inline std::string toStr(const T& value) {
    return TextFormOf<T>::write(value);
}
inline std::string toStr(std::string&& value) { return std::move(value); }
inline std::string toStr(const char* value) { return value ? std::string(value) : std::string(); }

template <>
struct TextFormOf<std::string> {
    static std::string read(const std::string& t) { return t; }
    static std::string write(const std::string& v) { return v; }
};
template <>
struct TextFormOf<float> {
    static float read(const std::string& t) { return strToFloat(t); }
    static std::string write(float v) { return floatToStr(v); }
};
template <>
struct TextFormOf<int> {
    static int read(const std::string& t) { return strToInt(t); }
    static std::string write(int v) { return intToStr(v); }
};
template <>
struct TextFormOf<unsigned int> {
    static unsigned int read(const std::string& t) { return static_cast<unsigned int>(strToInt(t)); }
    static std::string write(unsigned int v) { return intToStr(static_cast<int>(v)); }
};
template <>
struct TextFormOf<uint64_t> {
    // Written through the 32-bit form: the low 32 bits as a signed number.
    static uint64_t read(const std::string& t) {
        return static_cast<uint64_t>(static_cast<int64_t>(strToInt(t)));
    }
    static std::string write(uint64_t v) {
        return intToStr(static_cast<int>(static_cast<uint32_t>(v & 0xffffffffu)));
    }
};
template <>
struct TextFormOf<bool> {
    static bool read(const std::string& t) { return strToBool(t); }
    static std::string write(bool v) { return boolToStr(v); }
};
template <>
struct TextFormOf<engine::Vec2> {
    static engine::Vec2 read(const std::string& t) { return strToPoint(t); }
    static std::string write(const engine::Vec2& v) { return pointToStr(v); }
};
template <>
struct TextFormOf<engine::Size> {
    static engine::Size read(const std::string& t) { return strToSize(t); }
    static std::string write(const engine::Size& v) { return sizeToStr(v); }
};
template <>
struct TextFormOf<engine::Rect> {
    static engine::Rect read(const std::string& t) { return strToRect(t); }
    static std::string write(const engine::Rect& v) { return rectToStr(v); }
};
template <>
struct TextFormOf<engine::Rgb> {
    static engine::Rgb read(const std::string& t) { return strToColor3B(t); }
};
template <>
struct TextFormOf<engine::Rgba> {
    static engine::Rgba read(const std::string& t) { return strToColor4B(t); }
};
template <>
struct TextFormOf<engine::BlendFunc> {
    static engine::BlendFunc read(const std::string& t) { return strToBlendFunc(t); }
    static std::string write(const engine::BlendFunc& v) { return blendFuncToStr(v); }
};
