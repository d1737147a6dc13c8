#pragma once
// A bitmap font in the AngelCode text format (.fnt): glyph rectangles on one or more
// page images, line height, base line and kerning pairs. Parsed once per file and
// shared through `BMFont::get`.

#include "engine/base/Geometry.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct BMFontGlyph {
    uint32_t id = 0;
    Rect rect;  // in the page image, pixels, y down
    int xOffset = 0;
    int yOffset = 0;
    int xAdvance = 0;
    int page = 0;
};

class BMFont {
public:
    // The id BMFont writes as "char id=-1": the glyph it draws for characters the font
    // lacks. Kept under this id (`invalidGlyph()`); the labels do not substitute it.
    static constexpr uint32_t INVALID_GLYPH_ID = 0xFFFFFFFFu;

    // Parses .fnt text. False (font left empty, the reason in `error` when given) when
    // a required line ("common", a page, the glyphs) or number is missing, or any
    // number written does not parse. Fractional numbers are read rounded.
    bool parse(const std::string& text, const std::string& fntPath, std::string* error = nullptr);

    // The parsed font of a file, cached by name; nullptr (and one log line the first
    // time) for a missing or malformed file.
    static std::shared_ptr<const BMFont> get(const std::string& fntFile);
    static void clearCache();

    const std::string& getFace() const { return face_; }
    int getSize() const { return size_; }
    int getLineHeight() const { return lineHeight_; }
    int getBase() const { return base_; }
    // Page image paths, resolved beside the .fnt file.
    const std::vector<std::string>& getPages() const { return pages_; }
    const BMFontGlyph* glyph(uint32_t id) const;
    // The "char id=-1" glyph, or nullptr when the font has none.
    const BMFontGlyph* invalidGlyph() const { return glyph(INVALID_GLYPH_ID); }
    int kerning(uint32_t first, uint32_t second) const;
    std::size_t glyphCount() const { return glyphs_.size(); }

    // Size of a text set in this font: the widest line's pen advance (kerning included)
    // by the line count times the line height. Characters without a glyph take no room.
    Size measure(const std::u32string& text) const;

private:
    std::string face_;
    int size_ = 0;
    int lineHeight_ = 0;
    int base_ = 0;
    std::vector<std::string> pages_;
    std::map<uint32_t, BMFontGlyph> glyphs_;
    std::map<uint64_t, int> kernings_;
};

// Decodes UTF-8 to code points (malformed bytes become U+FFFD).
std::u32string utf8ToUtf32(const std::string& text);

} // namespace engine
