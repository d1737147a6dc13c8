#pragma once
// Draws labels: TrueType text glyph by glyph through SDL_ttf (so each letter can have
// its own colour), bitmap-font text from the font's page images. Glyph pictures are
// cached per font file, size and outline for the run of the drawer.
//
// Layout follows the label's measured content size: lines split at line breaks, each
// line aligned horizontally inside the content width, the block aligned vertically.
// A font that cannot be opened falls back to the engine's fallback font, logged once.

#include "engine/base/Geometry.h"
#include "engine/scene/Transform.h"

#include <map>
#include <set>
#include <string>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Label;
class Renderer;
class Texture2D;

namespace desktop {

class TextDrawer {
public:
    TextDrawer();
    ~TextDrawer();
    TextDrawer(const TextDrawer&) = delete;
    TextDrawer& operator=(const TextDrawer&) = delete;

    void draw(const Label& label, const Transform& nodeToWorld, Renderer& renderer);

private:
    struct Glyph {
        Texture2D* texture = nullptr;  // retained; null for blank glyphs
        int advance = 0;
    };
    using FontKey = std::tuple<std::string, int, int>;  // full path, pixel size, outline

    void drawTTF(const Label& label, const Transform& nodeToWorld, Renderer& renderer);
    void drawBMFont(const Label& label, const Transform& nodeToWorld, Renderer& renderer);
    TTF_Font* font(const std::string& file, int size, int outline, std::string& keyPath);
    const Glyph& glyph(TTF_Font* font, const FontKey& key, char32_t cp);

    std::map<FontKey, TTF_Font*> fonts_;
    std::map<std::pair<FontKey, char32_t>, Glyph> glyphs_;
    std::set<std::string> logged_;
};

} // namespace desktop
} // namespace engine
