#pragma once
// The desktop renderer: draws the scene graph's quads through an SDL_Renderer, either a
// window's or a software renderer on a surface (offscreen, no display needed).
//
// World points (design space, y up) map to target pixels through the director's view
// (its scale and viewport for the frame size), stretched to the target's pixel size.
//
// A frame is recorded first and drawn at endFrame(): clipping needs it. A clip's stencil
// is never drawn; the rectangles its quads cover (axis-aligned bounds, exact for
// rectangular stencils) narrow the region the content is drawn in, or are cut out of it
// when the clip is inverted. The content is drawn once per disjoint rectangle of the
// region, so nested and inverted clips compose.
//
// Textures are uploaded on first use and kept in the texture's backend slot, tagged
// with this renderer (a texture drawn by a later renderer is uploaded again).

#include "engine/desktop/ClipRegion.h"
#include "engine/scene/Renderer.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class GLView;

namespace desktop {

struct TextureHandle;

class SdlRenderer : public Renderer {
public:
    // Takes over nothing: the caller keeps (and destroys) the SDL renderer, after this.
    explicit SdlRenderer(SDL_Renderer* sdl);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    SDL_Renderer* sdl() const { return sdl_; }
    // Background of each frame.
    void setClearColor(const Rgba& color) { clear_ = color; }
    // Whether endFrame() presents (windows) or only flushes (surfaces).
    void setPresent(bool present) { present_ = present; }

    void beginFrame() override;
    void endFrame() override;
    void drawSolidRect(const Transform& nodeToWorld, const Rect& rect, const Rgba& color,
                       const BlendFunc& blend) override;
    void drawTexture(const Transform& nodeToWorld, const Texture2D& texture, const Rect& textureRect,
                     bool rotated, const Rect& quad, const Rgba& tint, const BlendFunc& blend) override;
    void beginClipMask(bool inverted, float alphaThreshold) override;
    void beginClippedContent() override;
    void endClip() override;

    // Counters of the last frame (benchmarks, tests).
    std::size_t quadsRecorded() const { return lastQuads_; }

    // World point -> target pixel (x right, y down).
    void worldToPixel(const Vec2& world, float& px, float& py) const;

private:
    struct Vertex {
        float x, y, u, v;
    };
    struct Command {
        enum Kind { QUAD, CLIP_BEGIN, CLIP_CONTENT, CLIP_END } kind = QUAD;
        Vertex v[4]{};
        Rgba color;
        SDL_Texture* texture = nullptr;
        int blendMode = 0;
        bool inverted = false;
    };

    TextureHandle* handleFor(const Texture2D& texture);
    SDL_Texture* uprightFor(TextureHandle& handle, const Texture2D& texture);
    void addQuad(const Transform& nodeToWorld, const Rect& quad, const float uv[4][2], SDL_Texture* texture,
                 const Rgba& color, int blendMode);
    void execute(std::size_t begin, std::size_t end, const ClipRegion& region);
    void drawQuad(const Command& c, const ClipRegion& region);
    bool drawAxisAligned(const Command& c, const ClipRegion& region);
    std::size_t matchingIndex(std::size_t from, Command::Kind kind) const;

    SDL_Renderer* sdl_;
    std::uint64_t id_;
    Rgba clear_{0, 0, 0, 255};
    bool present_ = false;
    std::vector<Command> commands_;
    int openClips_ = 0;
    std::size_t lastQuads_ = 0;
    int outW_ = 0, outH_ = 0;
    float frameW_ = 1, frameH_ = 1;
    const GLView* view_ = nullptr;
    std::set<std::string> missingLogged_;
};

} // namespace desktop
} // namespace engine
