/*
 * Turns .fnt text into glyph, kerning and page tables and answers lookups and text measurements
 * from them. Parsing goes line by line: each line is split into a tag and its key=value fields,
 * and the tag decides which numbers are required and which have defaults. The first bad line
 * empties the font and ends the parse. Fonts fetched by file name stay in one shared map, failed
 * ones as null entries, until the cache is cleared. The UTF-8 decoder yields the UTF-32 strings
 * that measuring works on.
 */
#include "engine/render/BMFont.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace engine {
namespace {

// A number as generators write it: an integer, or a decimal fraction (some write
// "xadvance=12.76171875"), read rounded to the nearest whole number. Anything else -
// empty, words, exponents, beyond the int range - does not parse.
bool parseNumber(const std::string& text, int& out) {
    // The characters are checked before strtod sees them, because strtod would also take
    // exponents, hexadecimal, "inf" and leading spaces, and would stop quietly at trailing text.
    size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    size_t digits = 0, point = 0;
    for (size_t k = i; k < text.size(); ++k) {
        if (std::isdigit(static_cast<unsigned char>(text[k]))) ++digits;
        else if (text[k] == '.' && ++point == 1) continue;
        else return false;
    }
    // Refuses "", "-" and ".", which strtod would turn into 0.
    if (digits == 0) return false;
    double v = std::strtod(text.c_str(), nullptr);
    // Halves round away from zero: 12.5 gives 13 and -12.5 gives -13. The range is tested after
    // rounding, so the cast below always fits an int.
    v = std::round(v);
    if (!(v >= -2147483648.0 && v <= 2147483647.0)) return false;
    out = static_cast<int>(v);
    return true;
}

// One line "tag key=value key="quoted value" ..." of the format.
struct Line {
    std::string tag;
    std::map<std::string, std::string> fields;

    // A required number: false when it is missing or does not parse.
    bool number(const char* key, int& out) const {
        auto it = fields.find(key);
        return it != fields.end() && parseNumber(it->second, out);
    }
    // An optional number: the fallback when it is missing; false when it is written
    // but does not parse (the font is then malformed, not quietly defaulted).
    bool optional(const char* key, int fallback, int& out) const {
        auto it = fields.find(key);
        if (it == fields.end()) {
            out = fallback;
            return true;
        }
        return parseNumber(it->second, out);
    }
    std::string text(const char* key) const {
        auto it = fields.find(key);
        return it == fields.end() ? "" : it->second;
    }
};

// Carriage returns count as spaces because getline leaves them on lines ending in CRLF. A word
// without '=' becomes a key with an empty value, and a repeated key keeps its last value.
Line splitLine(const std::string& raw) {
    Line line;
    size_t i = 0, n = raw.size();
    auto skipSpace = [&]() {
        while (i < n && (raw[i] == ' ' || raw[i] == '\t' || raw[i] == '\r')) ++i;
    };
    skipSpace();
    while (i < n && raw[i] != ' ' && raw[i] != '\t' && raw[i] != '\r') line.tag += raw[i++];
    while (true) {
        skipSpace();
        if (i >= n) break;
        std::string key;
        while (i < n && raw[i] != '=' && raw[i] != ' ' && raw[i] != '\t') key += raw[i++];
        std::string value;
        if (i < n && raw[i] == '=') {
            ++i;
            // Inside quotes, spaces and '=' belong to the value, so face="My Font" stays one
            // field. A missing closing quote lets the value run to the end of the line.
            if (i < n && raw[i] == '"') {
                ++i;
                while (i < n && raw[i] != '"') value += raw[i++];
                if (i < n) ++i;
            } else {
                while (i < n && raw[i] != ' ' && raw[i] != '\t' && raw[i] != '\r') value += raw[i++];
            }
        }
        line.fields[key] = value;
    }
    return line;
}

// Keeps the slash so a file name can be appended directly: "fonts/a.fnt" gives "fonts/". A path
// without a slash gives "", leaving the name as it is.
std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::map<std::string, std::shared_ptr<const BMFont>>& cache() {
    static std::map<std::string, std::shared_ptr<const BMFont>> fonts;
    return fonts;
}

} // namespace

// The high bits of the lead byte tell how many continuation bytes follow, and each of those adds
// six bits. E2 82 AC starts as 2, becomes 2 * 64 + 2 = 130, then 130 * 64 + 44 = 8364, which is
// U+20AC.
std::u32string utf8ToUtf32(const std::string& text) {
    std::u32string out;
    size_t i = 0, n = text.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        uint32_t cp;
        int extra;
        if (c < 0x80) { cp = c; extra = 0; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
        else { out.push_back(0xFFFD); ++i; continue; }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= n || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) { ok = false; break; }
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        // Only the lead byte is consumed, so the bytes after it are looked at afresh: E2 41 gives
        // U+FFFD followed by 'A'.
        if (!ok) { out.push_back(0xFFFD); ++i; continue; }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// Fields are filled in directly while reading, so the font is reset at the start, to keep nothing
// of an earlier parse, and again on failure. Lines with a tag not handled below, such as "chars"
// or "kernings", are ignored.
bool BMFont::parse(const std::string& text, const std::string& fntPath, std::string* error) {
    *this = BMFont();
    auto fail = [&](const std::string& why) {
        *this = BMFont();
        if (error) *error = why;
        return false;
    };
    bool haveCommon = false;
    int pageCount = 0;
    std::map<int, std::string> pages;
    std::istringstream stream(text);
    std::string raw;
    int lineNumber = 0;
    while (std::getline(stream, raw)) {
        ++lineNumber;
        Line line = splitLine(raw);
        // The line's place is put into words only when the line is at fault.
        auto failHere = [&](const char* why) {
            return fail("line " + std::to_string(lineNumber) + " (" + line.tag + "): " + why);
        };
        if (line.tag == "info") {
            face_ = line.text("face");
            if (!line.optional("size", 0, size_)) return failHere("size does not parse");
            // INT_MIN is handled apart because its absolute value does not fit an int; -32 simply
            // becomes 32.
            size_ = size_ == INT_MIN ? INT_MAX : std::abs(size_);  // negative sizes ask for pixel heights
        } else if (line.tag == "common") {
            if (!line.number("lineHeight", lineHeight_) || lineHeight_ <= 0)
                return failHere("lineHeight is missing, does not parse or is not positive");
            // lineHeight must already be read here, as it is the fallback for base.
            if (!line.optional("base", lineHeight_, base_) || !line.optional("pages", 1, pageCount))
                return failHere("a number does not parse");
            haveCommon = true;
        } else if (line.tag == "page") {
            int id;
            std::string file = line.text("file");
            if (!line.number("id", id) || file.empty()) return failHere("id or file missing");
            pages[id] = directoryOf(fntPath) + file;
        } else if (line.tag == "char") {
            BMFontGlyph g;
            int id, x, y, w, h;
            if (!line.number("id", id) || !line.number("x", x) || !line.number("y", y) || !line.number("width", w) ||
                !line.number("height", h))
                return failHere("id, x, y, width or height is missing or does not parse");
            // -1 is the glyph BMFont writes to stand for characters the font lacks.
            if (id < -1 || w < 0 || h < 0) return failHere("negative id or size");
            // The cast turns -1 into 0xFFFFFFFF, which is INVALID_GLYPH_ID, so invalidGlyph()
            // finds this entry.
            g.id = static_cast<uint32_t>(id);
            g.rect = Rect(float(x), float(y), float(w), float(h));
            if (!line.optional("xoffset", 0, g.xOffset) || !line.optional("yoffset", 0, g.yOffset) ||
                !line.optional("xadvance", w, g.xAdvance) || !line.optional("page", 0, g.page))
                return failHere("a number does not parse");
            glyphs_[g.id] = g;
        } else if (line.tag == "kerning") {
            int first, second, amount;
            if (!line.number("first", first) || !line.number("second", second) || !line.number("amount", amount))
                return failHere("first, second or amount is missing or does not parse");
            // The first id takes the upper 32 bits and the second the lower; kerning() must build
            // its key the same way. Going through uint32_t stops a negative second id from
            // spreading its sign bits over the first.
            kernings_[(uint64_t(uint32_t(first)) << 32) | uint32_t(second)] = amount;
        }
    }
    if (!haveCommon) return fail("no common line");
    if (glyphs_.empty()) return fail("no glyphs");
    if (pages.empty() || int(pages.size()) < std::min(pageCount, 1)) return fail("no page");
    // The map runs in ascending id order, so pages_ follows the page ids and not the order of the
    // lines.
    for (auto& entry : pages) pages_.push_back(entry.second);
    return true;
}

std::shared_ptr<const BMFont> BMFont::get(const std::string& fntFile) {
    auto& fonts = cache();
    auto it = fonts.find(fntFile);
    if (it != fonts.end()) return it->second;
    std::shared_ptr<BMFont> font;
    std::string text = FileUtils::getInstance()->getStringFromFile(fntFile);
    if (text.empty()) {
        log("BMFont: font file \"%s\" not found", fntFile.c_str());
    } else {
        font = std::make_shared<BMFont>();
        std::string why;
        if (!font->parse(text, fntFile, &why)) {
            log("BMFont: font file \"%s\" is malformed: %s", fntFile.c_str(), why.c_str());
            // Callers get nullptr for a malformed file instead of an empty font.
            font.reset();
        }
    }
    fonts[fntFile] = font;  // failures are remembered too, so they log once
    return font;
}

// Fonts already handed out live on through their shared pointers. The next get() reads its file
// again, including one that failed before.
void BMFont::clearCache() { cache().clear(); }

// The pointer leads into this font's own map, so it holds only while the font lives and is not
// parsed again.
const BMFontGlyph* BMFont::glyph(uint32_t id) const {
    auto it = glyphs_.find(id);
    return it == glyphs_.end() ? nullptr : &it->second;
}

int BMFont::kerning(uint32_t first, uint32_t second) const {
    auto it = kernings_.find((uint64_t(first) << 32) | second);
    return it == kernings_.end() ? 0 : it->second;
}

Size BMFont::measure(const std::u32string& text) const {
    // Summed wide: a font may give any advance or kerning the int range holds.
    long long lines = 1;
    long long widest = 0, pen = 0;
    // 0 means no previous glyph, so the first glyph of a line gets no kerning.
    uint32_t previous = 0;
    for (char32_t c : text) {
        if (c == U'\n') {
            widest = std::max(widest, pen);
            pen = 0;
            previous = 0;
            ++lines;
            continue;
        }
        const BMFontGlyph* g = glyph(c);
        // previous stays as it was, so the glyphs on either side of a missing character are kerned
        // as neighbours.
        if (!g) continue;
        // Kerning moves the pen before the advance is added: advances 10 and 12 with a kerning of
        // -1 give 10, then 9, then 21.
        if (previous) pen += kerning(previous, c);
        pen += g->xAdvance;
        previous = c;
    }
    // The last line has no newline to close it, so it is compared here. Empty text measures 0 wide
    // and one line high.
    widest = std::max(widest, pen);
    return Size(float(widest), float(lines * lineHeight_));
}

} // namespace engine
