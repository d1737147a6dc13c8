#pragma once
// TrueType font metrics through SDL_ttf, which needs no window (only TTF_Init). Fonts
// are opened once per (file, size) and kept for the run.
//
// A font file that is missing or unreadable is logged once and measured with the
// fallback font (DejaVu Sans where installed), so text still gets a real size.

#include "engine/base/Geometry.h"

#include <string>

namespace engine {
namespace ttf {

struct Metrics {
    int height = 0;     // one line, ascent + descent
    int lineSkip = 0;   // distance between base lines
    int ascent = 0;
};

// Size of UTF-8 text in pixels (= points at the design resolution): the widest line by
// one line height plus a line skip for each further line. The empty text is 0 by 0.
// False when neither the font nor the fallback can be opened (size then 0 by 0).
bool measure(const std::string& fontFile, float fontSize, const std::string& text, Size& out);
bool metrics(const std::string& fontFile, float fontSize, Metrics& out);
// True when the file itself opens as a font (no fallback).
bool isFontUsable(const std::string& fontFile);

// "" disables the fallback.
void setFallbackFont(const std::string& fullPath);
const std::string& getFallbackFont();

// Closes every font (tests; the fallback setting stays).
void closeAll();

} // namespace ttf
} // namespace engine
