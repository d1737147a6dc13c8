/*
 * Converts numbers, points, sizes, rectangles, colours and blend functions to and from text. Sizes
 * and rectangles are built on the point form, so they accept the same prefixes, and points are
 * built on the float form. Reading does not report errors: text that cannot be used gives a
 * default such as 0, false, white or the disabled blend. Prefixes are resolved against the design
 * resolution at the moment of reading, and writing produces the resulting plain numbers.
 */
#include "services/TextForms.h"

#include "services/CLocale.h"
#include "services/Helpers.h"
#include "services/ScreenMetrics.h"

#include <cstdlib>
#include <list>

std::string boolToStr(bool value) { return value ? "yes" : "no"; }

std::string intToStr(int value) { return clocale_text::format("%d", value); }

// Two decimals are kept, so 1.2345 is written "1.23" and reads back as 1.23.
std::string floatToStr(float value) { return clocale_text::format("%.2f", static_cast<double>(value)); }

std::string floatToStr2(float value) { return clocale_text::format("%f", static_cast<double>(value)); }

// The match is exact: "TRUE" and "1" read as false.
bool strToBool(const std::string& text) {
    return text == "true" || text == "True" || text == "yes" || text == "Yes";
}

int strToInt(const std::string& text) {
    // atoi: leading blanks, sign, digits; anything else ends the number.
    return static_cast<int>(clocale_text::toLongLong(text.c_str(), nullptr, 10));
}

float strToFloat(const std::string& text) {
    return static_cast<float>(clocale_text::toDouble(text.c_str(), nullptr));
}

namespace {

// A position prefix: the point behind it is moved by (addW * W, addH * H) of the
// design resolution, or for "frame:" scaled by (W, H).
struct PointPrefix {
    const char* prefix;
    bool scale;
    // The two factors are ignored when scale is set.
    float addW;
    float addH;
};

// Order does not matter: the closing colon keeps "right:" from matching "righttop:", so at most
// one entry fits.
const PointPrefix kPrefixes[] = {
    {"frame:", true, 0.f, 0.f},
    {"right:", false, 1.f, 0.f},
    {"top:", false, 0.f, 1.f},
    {"righttop:", false, 1.f, 1.f},
    {"halfbottom:", false, 0.5f, 0.f},
    {"halftop:", false, 0.5f, 1.f},
    {"lefthalf:", false, 0.f, 0.5f},
    {"righthalf:", false, 1.f, 0.5f},
};

bool startsWith(const std::string& text, const char* prefix, size_t& length) {
    length = std::char_traits<char>::length(prefix);
    return text.compare(0, length, prefix) == 0;
}

} // namespace

// Each call strips one prefix and applies it to the point read from the rest, so the innermost
// works first. With a design of 800 by 600, "right:frame:-0.5x0.5" gives (-400, 300) inside and
// (400, 300) in the end. Without a view the design is 0 by 0, so "frame:" yields (0, 0) and the
// others add nothing.
engine::Vec2 strToPoint(const std::string& text) {
    for (const PointPrefix& p : kPrefixes) {
        size_t length = 0;
        if (!startsWith(text, p.prefix, length)) continue;
        const engine::Size design = screen_metrics::designResolution();
        const engine::Vec2 inner = strToPoint(text.substr(length));
        if (p.scale) return {inner.x * design.width, inner.y * design.height};
        return {inner.x + design.width * p.addW, inner.y + design.height * p.addH};
    }
    // Splitting comes before number reading, so "0x10" is the point (0, 10) and not a hexadecimal
    // number. A text without "x" gives (0, 0).
    const size_t x = text.find('x');
    if (x == std::string::npos) return {0.f, 0.f};
    return {strToFloat(text.substr(0, x)), strToFloat(text.substr(x + 1))};
}

std::string pointToStr(const engine::Vec2& point) {
    return floatToStr(point.x) + "x" + floatToStr(point.y);
}

// Prefixes count here too: "frame:1x1" is the whole design size.
engine::Size strToSize(const std::string& text) {
    const engine::Vec2 p = strToPoint(text);
    return {p.x, p.y};
}

std::string sizeToStr(const engine::Size& size) {
    return floatToStr(size.width) + "x" + floatToStr(size.height);
}

engine::Rect strToRect(const std::string& text) {
    std::list<std::string> pieces;
    split(pieces, text, ',');
    auto it = pieces.begin();
    const std::string first = it != pieces.end() ? *it++ : std::string();
    // A missing second piece gives a size of 0 by 0; pieces after the second are ignored.
    const std::string second = it != pieces.end() ? *it : std::string();
    const engine::Vec2 origin = strToPoint(first);
    const engine::Vec2 size = strToPoint(second);
    return {origin.x, origin.y, size.x, size.y};
}

std::string rectToStr(const engine::Rect& rect) {
    return pointToStr(rect.origin) + "," + pointToStr({rect.size.width, rect.size.height});
}

namespace {

// One colour channel from the two characters at `at`; a missing or unreadable
// pair gives 0.
uint8_t hexPair(const std::string& text, size_t at) {
    if (at >= text.size()) return 0;
    const std::string pair = text.substr(at, 2);
    char* end = nullptr;
    long v = std::strtol(pair.c_str(), &end, 16);
    // Two characters can still hold a sign: "-1" parses as -1 and becomes 0. A lone last digit
    // counts by itself, "f" giving 15.
    if (v < 0 || v > 255) return 0;
    return static_cast<uint8_t>(v);
}

} // namespace

engine::Rgb strToColor3B(const std::string& text) {
    // Only an empty text means white; a short one leaves the other channels 0, so "ff" is pure
    // red. A leading "#" is not skipped and shifts the pairs.
    if (text.empty()) return engine::Rgb(255, 255, 255);
    return {hexPair(text, 0), hexPair(text, 2), hexPair(text, 4)};
}

engine::Rgba strToColor4B(const std::string& text) {
    if (text.empty()) return engine::Rgba(255, 255, 255, 255);
    // Six digits have no alpha pair, so "ff8000" gets alpha 0; opaque needs "ff8000ff".
    return {hexPair(text, 0), hexPair(text, 2), hexPair(text, 4), hexPair(text, 6)};
}

engine::BlendFunc strToBlendFunc(const std::string& text) {
    if (text == "additive") return engine::BlendFunc::additive();
    if (text == "alphapremultiplied") return engine::BlendFunc::alphaPremultiplied();
    if (text == "alphanonpremultiplied") return engine::BlendFunc::alphaNonPremultiplied();
    return engine::BlendFunc::disable();
}

std::string blendFuncToStr(const engine::BlendFunc& value) {
    if (value == engine::BlendFunc::additive()) return "additive";
    if (value == engine::BlendFunc::disable()) return "disable";
    if (value == engine::BlendFunc::alphaPremultiplied()) return "alphapremultiplied";
    if (value == engine::BlendFunc::alphaNonPremultiplied()) return "alphanonpremultiplied";
    // A blend function without a name is written as "", which strToBlendFunc reads as disabled.
    return "";
}
