// fontgen: renders the printable ASCII glyphs of a TrueType font into one page image
// and writes the AngelCode text description (.fnt) beside it.
//
//   fontgen FONT.ttf SIZE OUTLINE TOP_RGB BOTTOM_RGB OUTLINE_RGB OUT.fnt
//
// The fill runs as a vertical gradient from TOP to BOTTOM; OUTLINE pixels of outline
// colour surround each glyph (0 for none). Colours are six hex digits.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Rgb {
    Uint8 r, g, b;
};

// Splits a number of the form RRGGBB by shifting, and each Uint8 cast keeps the low eight bits.
// FF8000 gives r = 0xFF = 255, g = 0xFF80 cut to 0x80 = 128, and b = 0.
Rgb parseRgb(const char* hex) {
    unsigned v = static_cast<unsigned>(std::strtoul(hex, nullptr, 16));
    return Rgb{Uint8(v >> 16), Uint8(v >> 8), Uint8(v)};
}

// One character on its way to the page. A null image means nothing to draw, as for the space; the
// entry is kept because its advance still moves the pen. x and y are the place on the page, set by
// the packing loop.
struct Glyph {
    int id = 0;
    SDL_Surface* image = nullptr;  // trimmed, RGBA
    int xoffset = 0, yoffset = 0, advance = 0;
    int x = 0, y = 0;
};

// Takes ownership of s and frees it, so callers must go on with the returned surface only. The
// fixed 32-bit format is what pixelAt() relies on.
SDL_Surface* toRgba(SDL_Surface* s) {
    SDL_Surface* out = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return out;
}

// The pitch is the row length in bytes and may include padding, so the row offset is added to a
// byte pointer before the cast to pixels.
Uint32* pixelAt(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch) + x;
}

// Renders one glyph: outline colour underneath, gradient fill on top.
SDL_Surface* renderGlyph(TTF_Font* fill, TTF_Font* outlineFont, int outline, Uint16 ch,
                         Rgb top, Rgb bottom, Rgb edge) {
    const SDL_Color white{255, 255, 255, 255};
    // Rendered in white because only the alpha, the glyph's coverage, is used; the loop below
    // replaces the colour and keeps the alpha, so edges stay smooth.
    SDL_Surface* face = TTF_RenderGlyph_Blended(fill, ch, white);
    if (!face) return nullptr;
    face = toRgba(face);
    // The gradient spans the font's line height, not each glyph's own height. With lineH = 41, row
    // 20 gives t = 20 / 40 = 0.5, halfway between the two colours. The inner max avoids a division
    // by zero, and the clamp holds rows beyond the line height at the bottom colour.
    const int lineH = TTF_FontHeight(fill);
    for (int y = 0; y < face->h; ++y) {
        float t = std::min(1.0f, std::max(0.0f, float(y) / float(std::max(1, lineH - 1))));
        Uint8 r = Uint8(top.r + (bottom.r - top.r) * t);
        Uint8 g = Uint8(top.g + (bottom.g - top.g) * t);
        Uint8 b = Uint8(top.b + (bottom.b - top.b) * t);
        for (int x = 0; x < face->w; ++x) {
            Uint8 pr, pg, pb, pa;
            SDL_GetRGBA(*pixelAt(face, x, y), face->format, &pr, &pg, &pb, &pa);
            *pixelAt(face, x, y) = SDL_MapRGBA(face->format, r, g, b, pa);
        }
    }
    if (outline <= 0) return face;
    SDL_Color ec{edge.r, edge.g, edge.b, 255};
    SDL_Surface* back = TTF_RenderGlyph_Blended(outlineFont, ch, ec);
    if (!back) return face;
    back = toRgba(back);
    // Blending lets the outline colour show through the half-transparent edge pixels of the fill.
    SDL_SetSurfaceBlendMode(face, SDL_BLENDMODE_BLEND);
    // The outlined glyph extends by the outline width on each side, so the plain one is shifted by
    // that much right and down to sit centred in it.
    SDL_Rect dst{outline, outline, face->w, face->h};
    SDL_BlitSurface(face, nullptr, back, &dst);
    SDL_FreeSurface(face);
    return back;
}

// Crops to the opaque pixels; reports the crop's origin.
SDL_Surface* trim(SDL_Surface* s, int& ox, int& oy) {
    // Starts with an inverted box, so the first pixel found sets all four edges, and x1 stays -1
    // if there is none.
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(*pixelAt(s, x, y), s->format, &r, &g, &b, &a);
            if (a > 0) {
                x0 = std::min(x0, x); y0 = std::min(y0, y);
                x1 = std::max(x1, x); y1 = std::max(y1, y);
            }
        }
    // A fully transparent glyph has no box to crop. The null result tells the caller to keep the
    // character without a picture; the input is freed on this path as well.
    if (x1 < 0) {
        ox = oy = 0;
        SDL_FreeSurface(s);
        return nullptr;
    }
    // Both edges are inclusive, hence the + 1: columns 3 to 12 make a picture 10 pixels wide.
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, x1 - x0 + 1, y1 - y0 + 1, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Rect src{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    // Copies the pixels with their alpha unchanged; blending onto the empty target would darken
    // the soft edges.
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(s, &src, out, nullptr);
    SDL_FreeSurface(s);
    ox = x0;
    oy = y0;
    return out;
}

std::string baseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 8) {
        std::fprintf(stderr, "usage: fontgen FONT.ttf SIZE OUTLINE TOP_RGB BOTTOM_RGB OUTLINE_RGB OUT.fnt\n");
        return 2;
    }
    const std::string fontPath = argv[1];
    const int size = std::atoi(argv[2]);
    const int outline = std::atoi(argv[3]);
    const Rgb top = parseRgb(argv[4]), bottom = parseRgb(argv[5]), edge = parseRgb(argv[6]);
    const std::string fntPath = argv[7];
    // Swaps the last four characters for the image extension: out/title.fnt gives out/title.png.
    std::string pngPath = fntPath.substr(0, fntPath.size() - 4) + ".png";

    if (TTF_Init() != 0) {
        std::fprintf(stderr, "fontgen: %s\n", TTF_GetError());
        return 1;
    }
    TTF_Font* fill = TTF_OpenFont(fontPath.c_str(), size);
    // The outline width is a setting of the font object, so a second one is opened to leave the
    // fill font plain.
    TTF_Font* outer = TTF_OpenFont(fontPath.c_str(), size);
    if (!fill || !outer) {
        std::fprintf(stderr, "fontgen: cannot open %s: %s\n", fontPath.c_str(), TTF_GetError());
        return 1;
    }
    if (outline > 0) TTF_SetFontOutline(outer, outline);

    std::vector<Glyph> glyphs;
    for (int ch = 32; ch < 127; ++ch) {
        Glyph g;
        g.id = ch;
        int minx, maxx, miny, maxy;
        TTF_GlyphMetrics(fill, Uint16(ch), &minx, &maxx, &miny, &maxy, &g.advance);
        SDL_Surface* s = renderGlyph(fill, outer, outline, Uint16(ch), top, bottom, edge);
        if (s) g.image = trim(s, g.xoffset, g.yoffset);
        // trim() measured the offset inside the outlined picture, which begins one outline width
        // left of and above the plain glyph. With an outline of 2 and a crop starting at column 3,
        // xoffset becomes 1. The advance stays that of the plain font.
        g.xoffset -= outline;
        g.yoffset -= outline;
        glyphs.push_back(g);
    }

    // Shelf packing into a square power-of-two page.
    int page = 128;
    // Each attempt places the glyphs again from the top left corner, overwriting earlier
    // positions, and doubles the page until they fit.
    for (;; page *= 2) {
        int x = 1, y = 1, shelf = 0;
        bool fits = true;
        for (Glyph& g : glyphs) {
            if (!g.image) continue;
            // Starts a new shelf below the tallest glyph of the current one, leaving a one pixel
            // gap. On a 128 page, glyphs 40 wide go to x = 1, 42 and 83; the fourth would need 124
            // + 40 + 1 = 165, so it wraps to x = 1. If the shelf was 30 high, y goes from 1 to 32.
            if (x + g.image->w + 1 > page) { x = 1; y += shelf + 1; shelf = 0; }
            g.x = x; g.y = y;
            x += g.image->w + 1;
            shelf = std::max(shelf, g.image->h);
            if (y + shelf + 1 > page) { fits = false; break; }
        }
        if (fits) break;
    }
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, page, page, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 0, 0, 0, 0));
    for (Glyph& g : glyphs) {
        if (!g.image) continue;
        // A plain copy again, so the page receives the glyph's exact colour and alpha.
        SDL_SetSurfaceBlendMode(g.image, SDL_BLENDMODE_NONE);
        SDL_Rect dst{g.x, g.y, g.image->w, g.image->h};
        SDL_BlitSurface(g.image, nullptr, sheet, &dst);
    }
    if (IMG_SavePNG(sheet, pngPath.c_str()) != 0) {
        std::fprintf(stderr, "fontgen: cannot write %s\n", pngPath.c_str());
        return 1;
    }

    FILE* out = std::fopen(fntPath.c_str(), "w");
    if (!out) {
        std::fprintf(stderr, "fontgen: cannot write %s\n", fntPath.c_str());
        return 1;
    }
    std::fprintf(out, "info face=\"%s\" size=%d bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1 outline=%d\n",
                 TTF_FontFaceFamilyName(fill), size, outline);
    std::fprintf(out, "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0\n",
                 TTF_FontHeight(fill), TTF_FontAscent(fill), page, page);
    // Only the bare file name is written, since the image lies in the same directory as the
    // description.
    std::fprintf(out, "page id=0 file=\"%s\"\n", baseName(pngPath).c_str());
    std::fprintf(out, "chars count=%zu\n", glyphs.size());
    for (const Glyph& g : glyphs) {
        // Characters without a picture are still listed, with an empty rectangle and their
        // advance, which keeps the lines in step with the count above.
        int w = g.image ? g.image->w : 0, h = g.image ? g.image->h : 0;
        std::fprintf(out, "char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 chnl=15\n",
                     g.id, g.image ? g.x : 0, g.image ? g.y : 0, w, h, g.xoffset, g.yoffset, g.advance);
    }
    std::fprintf(out, "kernings count=0\n");
    std::fclose(out);
    std::printf("fontgen: %s (%dx%d page)\n", fntPath.c_str(), page, page);
    return 0;
}
