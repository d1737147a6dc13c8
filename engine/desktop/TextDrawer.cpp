/*
 * Turns a label's text into one textured quad per visible character, handed to a renderer in node
 * space with y up. Bitmap fonts and TrueType fonts take separate paths, but both split the text
 * into lines, measure a line before drawing it so that it can be aligned, then move a pen
 * rightwards and step down by a line. The TrueType path opens fonts and rasterises glyphs on first
 * use and keeps both in caches that last until the drawer is destroyed.
 */
#include "engine/desktop/TextDrawer.h"

#include "engine/base/Log.h"
#include "engine/desktop/PictureFiles.h"
#include "engine/render/BMFont.h"
#include "engine/render/Image.h"
#include "engine/render/Label.h"
#include "engine/render/TTFFont.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Renderer.h"
#include "engine/services/FileUtils.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace desktop {

namespace {

// There is at least one line, even for empty text, so callers may subtract one from the count. A
// trailing break adds an empty line: "a\n" gives two.
std::vector<std::u32string> splitLines(const std::u32string& text) {
    std::vector<std::u32string> lines(1);
    for (char32_t c : text) {
        if (c == U'\n')
            lines.emplace_back();
        else
            lines.back().push_back(c);
    }
    return lines;
}

// The result is negative when the line is wider than the content: width 100 and a centred line of
// 120 start at -10, overhanging equally on both sides.
float alignX(TextHAlignment a, float contentWidth, float lineWidth) {
    if (a == TextHAlignment::CENTER) return (contentWidth - lineWidth) / 2;
    if (a == TextHAlignment::RIGHT) return contentWidth - lineWidth;
    return 0;
}

// The top of the text block in node space (y up).
float blockTop(TextVAlignment a, float contentHeight, float blockHeight) {
    // With content 100 high and a block of 40, the top is 100 - 30 = 70 and the block ends at 30.
    if (a == TextVAlignment::CENTER) return contentHeight - (contentHeight - blockHeight) / 2;
    if (a == TextVAlignment::BOTTOM) return blockHeight;
    return contentHeight;
}

// Multiplies two channels as fractions of 255, rounding to nearest; 255 leaves the other value
// unchanged, and 128 times 128 gives 64.
uint8_t mul(uint8_t a, uint8_t b) { return uint8_t((int(a) * int(b) + 127) / 255); }

// The index counts characters over the whole string, line breaks included, so callers must advance
// it even for characters they cannot draw. Alpha comes from the text colour and the node's
// opacity, as a letter colour carries none.
Rgba letterTint(const Label& label, int index) {
    Rgb letter = label.getLetterColor(index);
    Rgb node = label.getDisplayedColor();
    uint8_t alpha = mul(label.getTextColor().a, label.getDisplayedOpacity());
    return Rgba(mul(letter.r, node.r), mul(letter.g, node.g), mul(letter.b, node.b), alpha);
}

} // namespace

TextDrawer::TextDrawer() {
    if (!TTF_WasInit()) TTF_Init();
}

// Entries can hold null, for glyphs without a picture and fonts that failed to open. Each font
// entry was opened separately, even when several use the fallback file, so none is closed twice.
TextDrawer::~TextDrawer() {
    for (auto& g : glyphs_)
        if (g.second.texture) g.second.texture->release();
    for (auto& f : fonts_)
        if (f.second) TTF_CloseFont(f.second);
}

void TextDrawer::draw(const Label& label, const Transform& nodeToWorld, Renderer& renderer) {
    if (label.getString().empty()) return;
    if (label.getFontKind() == Label::FontKind::BMFONT)
        drawBMFont(label, nodeToWorld, renderer);
    else
        drawTTF(label, nodeToWorld, renderer);
}

// Returns the cached or newly opened font, or null. keyPath receives the path used in the cache
// key, which the caller needs to build the matching glyph key.
TTF_Font* TextDrawer::font(const std::string& file, int size, int outline, std::string& keyPath) {
    std::string path = file.empty() ? "" : FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        // System-font labels name no file: they draw with the fallback font unannounced.
        if (!file.empty() && logged_.insert("font:" + file).second)
            log("desktop: font %s not found, drawing with the fallback font", file.c_str());
        path = ttf::getFallbackFont();
    }
    keyPath = path;
    FontKey key(path, size, outline);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), size);
    // The fallback is stored under the requested path, so later calls find it without trying the
    // bad file again.
    if (!f && path != ttf::getFallbackFont() && !ttf::getFallbackFont().empty()) {
        if (logged_.insert("open:" + path).second) log("desktop: cannot open font %s", path.c_str());
        f = TTF_OpenFont(ttf::getFallbackFont().c_str(), size);
    }
    // The outline is a setting of the open font itself, which is why it is part of the key: plain
    // and outlined text need separate handles.
    if (f && outline > 0) TTF_SetFontOutline(f, outline);
    if (!f && logged_.insert("none:" + file).second) log("desktop: no font to draw %s", file.c_str());
    // A null result is cached too, so a failure is not retried on every draw.
    fonts_[key] = f;
    return f;
}

const TextDrawer::Glyph& TextDrawer::glyph(TTF_Font* f, const FontKey& key, char32_t cp) {
    auto k = std::make_pair(key, cp);
    auto it = glyphs_.find(k);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    int minx, maxx, miny, maxy, advance = 0;
    if (TTF_GlyphMetrics32(f, Uint32(cp), &minx, &maxx, &miny, &maxy, &advance) == 0) g.advance = advance;
    // Rendered in white so that one cached texture can be tinted to any letter colour.
    SDL_Surface* s = TTF_RenderGlyph32_Blended(f, Uint32(cp), SDL_Color{255, 255, 255, 255});
    if (s) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        if (rgba && rgba->w > 0 && rgba->h > 0) {
            Image image;
            image.width = rgba->w;
            image.height = rgba->h;
            image.rgba.resize(std::size_t(rgba->w) * rgba->h * 4);
            // Rows are copied one by one because the surface's pitch may exceed width * 4, while
            // the image is tightly packed.
            for (int y = 0; y < rgba->h; ++y)
                std::copy_n(static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch, rgba->w * 4,
                            image.rgba.begin() + std::size_t(y) * rgba->w * 4);
            auto* t = new Texture2D();
            if (t->initWithImage(std::move(image), std::get<0>(key)))
                g.texture = t;
            else
                t->release();
        }
        if (rgba) SDL_FreeSurface(rgba);
    }
    // A glyph without a texture is kept as well: its advance still spaces the line and the
    // rendering is not repeated.
    return glyphs_[k] = g;
}

void TextDrawer::drawTTF(const Label& label, const Transform& nodeToWorld, Renderer& renderer) {
    int size = std::max(1, int(std::lround(label.getFontSize())));
    std::string path;
    TTF_Font* f = font(label.getFontFile(), size, 0, path);
    if (!f) return;
    const int outline = label.getOutlineSize();
    std::string outlinePath;
    TTF_Font* of = outline > 0 ? font(label.getFontFile(), size, outline, outlinePath) : nullptr;
    const FontKey key(path, size, 0), outlineKey(outlinePath, size, outline);

    const std::u32string text = utf8ToUtf32(label.getString());
    const std::vector<std::u32string> lines = splitLines(text);
    const float lineSkip = float(TTF_FontLineSkip(f));
    const float height = float(TTF_FontHeight(f));
    const Size content = label.getContentSize();
    // The last line counts its full height, the others only the line skip: three lines with height
    // 20 and skip 24 make 68.
    const float blockH = height + lineSkip * float(lines.size() - 1);
    float top = blockTop(label.getVerticalAlignment(), content.height, blockH);

    Rgba outlineTint = label.getOutlineColor();
    outlineTint.a = mul(outlineTint.a, label.getDisplayedOpacity());
    int index = 0;
    for (const std::u32string& line : lines) {
        float width = 0;
        for (char32_t c : line) width += float(glyph(f, key, c).advance);
        float pen = alignX(label.getHorizontalAlignment(), content.width, width);
        for (char32_t c : line) {
            const Glyph& g = glyph(f, key, c);
            if (of) {
                // This call may insert into the glyph cache while g is still in use, so the cache
                // must be a container whose references survive insertion.
                const Glyph& o = glyph(of, outlineKey, c);
                if (o.texture) {
                    Size s = o.texture->getContentSize();
                    // The outlined picture is larger by the outline on each side, so it shifts
                    // left and up to surround the fill. With outline 2, pen 5 and top 50, its left
                    // edge is 3 and its top edge 52. It is drawn first so that the fill covers its
                    // middle.
                    renderer.drawTexture(nodeToWorld, *o.texture, Rect(Vec2(), s), false,
                                         Rect(pen - outline, top - s.height + outline, s.width, s.height),
                                         outlineTint, BlendFunc::alphaNonPremultiplied());
                }
            }
            if (g.texture) {
                Size s = g.texture->getContentSize();
                renderer.drawTexture(nodeToWorld, *g.texture, Rect(Vec2(), s), false,
                                     Rect(pen, top - s.height, s.width, s.height), letterTint(label, index),
                                     BlendFunc::alphaNonPremultiplied());
            }
            pen += float(g.advance);
            ++index;
        }
        ++index;  // the line break has an index of its own
        top -= lineSkip;
    }
}

void TextDrawer::drawBMFont(const Label& label, const Transform& nodeToWorld, Renderer& renderer) {
    std::shared_ptr<const BMFont> bm = label.getBMFont();
    if (!bm || bm->getPages().empty()) return;  // the label already logged the missing font
    std::vector<Texture2D*> pages;
    // Null entries stay in the list so that a glyph's page number still indexes it correctly.
    for (const std::string& page : bm->getPages()) pages.push_back(pictureFile(page));  // a missing page draws nothing
    const std::u32string text = utf8ToUtf32(label.getString());
    const std::vector<std::u32string> lines = splitLines(text);
    const float lineH = float(bm->getLineHeight());
    const Size content = label.getContentSize();
    float top = blockTop(label.getVerticalAlignment(), content.height, lineH * float(lines.size()));
    int index = 0;
    for (const std::u32string& line : lines) {
        float width = 0;
        char32_t prev = 0;
        for (char32_t c : line) {
            const BMFontGlyph* g = bm->glyph(c);
            // A character the font lacks takes no width and leaves prev alone, so kerning applies
            // across it. The drawing loop must follow the same rule, or the alignment would drift.
            if (!g) continue;
            width += float(g->xAdvance + (prev ? bm->kerning(prev, c) : 0));
            prev = c;
        }
        float pen = alignX(label.getHorizontalAlignment(), content.width, width);
        prev = 0;
        for (char32_t c : line) {
            const BMFontGlyph* g = bm->glyph(c);
            if (g) {
                if (prev) pen += float(bm->kerning(prev, c));
                Texture2D* page = g->page >= 0 && std::size_t(g->page) < pages.size() ? pages[g->page] : nullptr;
                if (page && g->rect.size.width > 0 && g->rect.size.height > 0) {
                    // yOffset runs down from the line's top: top 50, offset 4 and height 20 put
                    // the quad between 26 and 46.
                    Rect quad(pen + float(g->xOffset), top - float(g->yOffset) - g->rect.size.height,
                              g->rect.size.width, g->rect.size.height);
                    renderer.drawTexture(nodeToWorld, *page, g->rect, false, quad, letterTint(label, index),
                                         BlendFunc::alphaNonPremultiplied());
                }
                pen += float(g->xAdvance);
                prev = c;
            }
            // Counted outside the glyph check, so a missing character does not shift the colours
            // of later letters.
            ++index;
        }
        ++index;
        top -= lineH;
    }
}

} // namespace desktop
} // namespace engine
