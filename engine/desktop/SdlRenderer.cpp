#include "engine/desktop/SdlRenderer.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/render/Texture2D.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

namespace engine {
namespace desktop {

namespace {

// Renderers alive now: a texture handle only destroys its SDL texture while the
// renderer that made it exists (destroying a renderer frees its textures).
std::set<std::uint64_t>& aliveRenderers() {
    static std::set<std::uint64_t> ids;
    return ids;
}
std::uint64_t nextRendererId = 1;

} // namespace

// The backend slot of a texture: its upload for one renderer and what is known of it.
struct TextureHandle {
    std::uint64_t rendererId = 0;
    SDL_Texture* texture = nullptr;
    // The whole picture turned a quarter turn counter-clockwise, made on the first draw
    // of a region stored rotated in its sheet: such regions are drawn upright from it,
    // through the blit path, instead of through SDL's far slower triangles.
    SDL_Texture* upright = nullptr;
    bool uprightFailed = false;
    // Whether a region (its stored pixel rectangle, rounded outward) is fully opaque.
    std::unordered_map<std::uint64_t, bool> opaqueRegions;
    ~TextureHandle() {
        if (!aliveRenderers().count(rendererId)) return;
        if (texture) SDL_DestroyTexture(texture);
        if (upright) SDL_DestroyTexture(upright);
    }
};

namespace {

// Regions remembered per texture before the table starts over (a loading bar's cut
// makes a new region for every share it shows).
constexpr std::size_t kMaxOpaqueRegions = 4096;

// Every pixel of the stored rectangle has alpha 255 (an empty region, or one reaching
// past the texture's edge: no).
bool regionOpaque(const Texture2D& texture, int x0, int y0, int x1, int y1) {
    const int tw = texture.getPixelsWide(), th = texture.getPixelsHigh();
    if (x0 < 0 || y0 < 0 || x1 > tw || y1 > th || x0 >= x1 || y0 >= y1) return false;
    const std::vector<uint8_t>& rgba = texture.getPixels();
    for (int y = y0; y < y1; ++y) {
        const uint8_t* p = &rgba[(std::size_t(y) * tw + x0) * 4 + 3];
        for (int x = x0; x < x1; ++x, p += 4)
            if (*p != 255) return false;
    }
    return true;
}

bool isOpaque(TextureHandle& handle, const Texture2D& texture, float x, float y, float w, float h) {
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const int x1 = int(std::ceil(x + w)), y1 = int(std::ceil(y + h));
    const std::uint64_t key = (std::uint64_t(std::uint16_t(x0)) << 48) | (std::uint64_t(std::uint16_t(y0)) << 32) |
                              (std::uint64_t(std::uint16_t(x1)) << 16) | std::uint64_t(std::uint16_t(y1));
    auto it = handle.opaqueRegions.find(key);
    if (it != handle.opaqueRegions.end()) return it->second;
    if (handle.opaqueRegions.size() >= kMaxOpaqueRegions) handle.opaqueRegions.clear();
    const bool opaque = regionOpaque(texture, x0, y0, x1, y1);
    handle.opaqueRegions.emplace(key, opaque);
    return opaque;
}

SDL_BlendMode sdlBlend(const BlendFunc& blend) {
    if (blend.dst == blend::ONE) return SDL_BLENDMODE_ADD;
    if (blend.src == blend::ONE && blend.dst == blend::ZERO) return SDL_BLENDMODE_NONE;
    return SDL_BLENDMODE_BLEND;
}

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* sdl) : sdl_(sdl), id_(nextRendererId++) {
    aliveRenderers().insert(id_);
}

SdlRenderer::~SdlRenderer() {
    aliveRenderers().erase(id_);
}

void SdlRenderer::worldToPixel(const Vec2& world, float& px, float& py) const {
    Vec2 f = view_ ? view_->worldToFramePoint(world) : Vec2(world.x, frameH_ - world.y);
    px = f.x * float(outW_) / frameW_;
    py = f.y * float(outH_) / frameH_;
}

void SdlRenderer::beginFrame() {
    commands_.clear();
    openClips_ = 0;
    view_ = Director::getInstance()->getOpenGLView();
    SDL_GetRendererOutputSize(sdl_, &outW_, &outH_);
    Size frame = view_ ? view_->getFrameSize() : Size(float(outW_), float(outH_));
    frameW_ = frame.width > 0 ? frame.width : 1;
    frameH_ = frame.height > 0 ? frame.height : 1;
}

TextureHandle* SdlRenderer::handleFor(const Texture2D& texture) {
    auto* handle = static_cast<TextureHandle*>(texture.getBackendHandle().get());
    if (handle && handle->rendererId == id_) return handle;
    if (!texture.hasPixels() || texture.getPixelsWide() <= 0 || texture.getPixelsHigh() <= 0) {
        if (missingLogged_.insert(texture.getPath()).second)
            log("desktop: texture without pixels, not drawn: %s", texture.getPath().c_str());
        return nullptr;
    }
    SDL_Texture* t = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       texture.getPixelsWide(), texture.getPixelsHigh());
    if (!t) {
        if (missingLogged_.insert(texture.getPath()).second)
            log("desktop: cannot upload %s: %s", texture.getPath().c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, texture.getPixels().data(), texture.getPixelsWide() * 4);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    auto fresh = std::make_shared<TextureHandle>();
    fresh->rendererId = id_;
    fresh->texture = t;
    // The backend slot is a cache beside the picture; filling it changes no texture state.
    const_cast<Texture2D&>(texture).setBackendHandle(std::static_pointer_cast<void>(fresh));
    return fresh.get();
}

SDL_Texture* SdlRenderer::uprightFor(TextureHandle& handle, const Texture2D& texture) {
    if (handle.upright || handle.uprightFailed) return handle.upright;
    // Turned counter-clockwise: stored pixel (x, y) lands at (y, width - 1 - x).
    const int tw = texture.getPixelsWide(), th = texture.getPixelsHigh();
    const std::uint32_t* from = reinterpret_cast<const std::uint32_t*>(texture.getPixels().data());
    std::vector<std::uint32_t> turned(std::size_t(tw) * th);
    for (int y = 0; y < tw; ++y)
        for (int x = 0; x < th; ++x) turned[std::size_t(y) * th + x] = from[std::size_t(x) * tw + (tw - 1 - y)];
    SDL_Texture* t = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, th, tw);
    if (!t) {
        handle.uprightFailed = true;  // rotated regions keep the triangle path
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, turned.data(), th * 4);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    handle.upright = t;
    return t;
}

void SdlRenderer::addQuad(const Transform& nodeToWorld, const Rect& quad, const float uv[4][2],
                          SDL_Texture* texture, const Rgba& color, int blendMode) {
    // Corners in node space: bottom left, bottom right, top right, top left.
    const Vec2 corners[4] = {quad.origin, Vec2(quad.getMaxX(), quad.getMinY()),
                             Vec2(quad.getMaxX(), quad.getMaxY()), Vec2(quad.getMinX(), quad.getMaxY())};
    Command c;
    c.kind = Command::QUAD;
    for (int i = 0; i < 4; ++i) {
        worldToPixel(nodeToWorld.apply(corners[i]), c.v[i].x, c.v[i].y);
        c.v[i].u = uv[i][0];
        c.v[i].v = uv[i][1];
    }
    c.color = color;
    c.texture = texture;
    c.blendMode = blendMode;
    commands_.push_back(c);
}

void SdlRenderer::drawSolidRect(const Transform& nodeToWorld, const Rect& rect, const Rgba& color,
                                const BlendFunc& blend) {
    SDL_BlendMode mode = sdlBlend(blend);
    if (color.a == 0 && mode != SDL_BLENDMODE_NONE && openClips_ == 0) return;
    // An opaque colour covers what is below: blending it would only cost time.
    if (mode == SDL_BLENDMODE_BLEND && color.a == 255) mode = SDL_BLENDMODE_NONE;
    const float uv[4][2] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
    addQuad(nodeToWorld, rect, uv, nullptr, color, int(mode));
}

void SdlRenderer::drawTexture(const Transform& nodeToWorld, const Texture2D& texture, const Rect& textureRect,
                              bool rotated, const Rect& quad, const Rgba& tint, const BlendFunc& blend) {
    TextureHandle* handle = handleFor(texture);
    if (!handle) return;
    float tw = float(texture.getPixelsWide()), th = float(texture.getPixelsHigh());
    float x = textureRect.origin.x, y = textureRect.origin.y;
    const float w = textureRect.size.width, h = textureRect.size.height;
    // The stored region: a rotated one is h wide and w high.
    const float storedW = rotated ? h : w, storedH = rotated ? w : h;
    SDL_BlendMode mode = sdlBlend(blend);
    // Opaque pictures drawn at full alpha replace what is below: no blending needed.
    if (mode == SDL_BLENDMODE_BLEND && tint.a == 255 && isOpaque(*handle, texture, x, y, storedW, storedH))
        mode = SDL_BLENDMODE_NONE;
    SDL_Texture* t = handle->texture;
    if (rotated) {
        if (SDL_Texture* upright = uprightFor(*handle, texture)) {
            // The region stored clockwise at (x, y) stands upright at (y, width - x - h)
            // in the counter-clockwise copy, which is th wide and tw high.
            const float ux = y, uy = tw - x - h;
            x = ux, y = uy;
            std::swap(tw, th);
            t = upright;
            rotated = false;
        }
    }
    float uv[4][2];
    if (!rotated) {
        // bottom left, bottom right, top right, top left of the upright picture
        const float px[4][2] = {{x, y + h}, {x + w, y + h}, {x + w, y}, {x, y}};
        for (int i = 0; i < 4; ++i) uv[i][0] = px[i][0] / tw, uv[i][1] = px[i][1] / th;
    } else {
        // Stored 90 degrees clockwise in an h-wide, w-high region: the picture's bottom
        // left is the region's top left, its top left the region's top right.
        const float px[4][2] = {{x, y}, {x, y + w}, {x + h, y + w}, {x + h, y}};
        for (int i = 0; i < 4; ++i) uv[i][0] = px[i][0] / tw, uv[i][1] = px[i][1] / th;
    }
    addQuad(nodeToWorld, quad, uv, t, tint, int(mode));
}

void SdlRenderer::beginClipMask(bool inverted, float /*alphaThreshold*/) {
    Command c;
    c.kind = Command::CLIP_BEGIN;
    c.inverted = inverted;
    commands_.push_back(c);
    ++openClips_;
}

void SdlRenderer::beginClippedContent() {
    Command c;
    c.kind = Command::CLIP_CONTENT;
    commands_.push_back(c);
}

void SdlRenderer::endClip() {
    Command c;
    c.kind = Command::CLIP_END;
    commands_.push_back(c);
    if (openClips_ > 0) --openClips_;
}

std::size_t SdlRenderer::matchingIndex(std::size_t from, Command::Kind kind) const {
    int depth = 0;
    for (std::size_t i = from + 1; i < commands_.size(); ++i) {
        Command::Kind k = commands_[i].kind;
        if (k == Command::CLIP_BEGIN) ++depth;
        if (depth == 0 && k == kind) return i;
        if (k == Command::CLIP_END) {
            if (depth == 0) return commands_.size();  // malformed: no such marker
            --depth;
        }
    }
    return commands_.size();
}

namespace {

bool same(float a, float b) { return std::fabs(a - b) < 0.01f; }

} // namespace

namespace {

// A screen direction along an axis: (1, 0) right, (0, 1) down, and their opposites.
struct AxisStep {
    int x = 0, y = 0;
    bool operator==(const AxisStep& o) const { return x == o.x && y == o.y; }
};

AxisStep axisStep(float dx, float dy, float sign) {
    if (std::fabs(dx) >= std::fabs(dy)) return {dx * sign > 0 ? 1 : -1, 0};
    return {0, dy * sign > 0 ? 1 : -1};
}

// SDL_RenderCopyEx flips the picture, then turns it clockwise about the target's centre.
AxisStep flipped(AxisStep d, int flip) {
    if (flip & SDL_FLIP_HORIZONTAL) d.x = -d.x;
    if (flip & SDL_FLIP_VERTICAL) d.y = -d.y;
    return d;
}
AxisStep turned(AxisStep d, int degrees) {
    for (int i = 0; i < degrees / 90; ++i) d = {-d.y, d.x};  // a quarter turn clockwise (y down)
    return d;
}

} // namespace

bool SdlRenderer::drawAxisAligned(const Command& c, const ClipRegion& region) {
    const Vertex* v = c.v;  // bottom left, bottom right, top right, top left of the quad
    // Its width (v0 -> v1) and height (v0 -> v3) must run along the screen's axes, either
    // way round: quarter turns are blits too.
    const bool widthAcross =
        same(v[0].y, v[1].y) && same(v[3].y, v[2].y) && same(v[0].x, v[3].x) && same(v[1].x, v[2].x);
    const bool widthUpright =
        same(v[0].x, v[1].x) && same(v[3].x, v[2].x) && same(v[0].y, v[3].y) && same(v[1].y, v[2].y);
    if (!widthAcross && !widthUpright) return false;
    if (!same(v[0].u, v[3].u) || !same(v[1].u, v[2].u) || !same(v[0].v, v[1].v) || !same(v[2].v, v[3].v))
        return false;  // pictures mapped rotated take the geometry path
    float minX = v[0].x, maxX = v[0].x, minY = v[0].y, maxY = v[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, v[i].x), maxX = std::max(maxX, v[i].x);
        minY = std::min(minY, v[i].y), maxY = std::max(maxY, v[i].y);
    }
    if (maxX - minX <= 0 || maxY - minY <= 0) return true;
    if (!c.texture) {
        const SDL_FRect dst{minX, minY, maxX - minX, maxY - minY};
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BlendMode(c.blendMode));
        SDL_SetRenderDrawColor(sdl_, c.color.r, c.color.g, c.color.b, c.color.a);
        for (const PixelRect& r : region) {
            SDL_Rect clip{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
            SDL_RenderSetClipRect(sdl_, &clip);
            SDL_RenderFillRectF(sdl_, &dst);
        }
        return true;
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(c.texture, nullptr, nullptr, &tw, &th);
    const float u0 = v[0].u * float(tw), u1 = v[1].u * float(tw);
    const float t0 = v[0].v * float(th), t3 = v[3].v * float(th);
    const SDL_Rect src{int(std::lround(std::min(u0, u1))), int(std::lround(std::min(t0, t3))),
                       int(std::lround(std::fabs(u1 - u0))), int(std::lround(std::fabs(t3 - t0)))};
    if (src.w <= 0 || src.h <= 0) return true;
    // Where the picture's right (+u) and down (+v) point on screen, and the flip and
    // quarter turn of SDL's copy that sends them there.
    const AxisStep right = axisStep(v[1].x - v[0].x, v[1].y - v[0].y, u1 - u0);
    const AxisStep down = axisStep(v[3].x - v[0].x, v[3].y - v[0].y, t3 - t0);
    static const struct {
        int degrees, flip;
    } kTurns[] = {{0, SDL_FLIP_NONE},  {0, SDL_FLIP_HORIZONTAL},  {0, SDL_FLIP_VERTICAL},
                  {0, SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL},   {90, SDL_FLIP_NONE},
                  {90, SDL_FLIP_HORIZONTAL}, {270, SDL_FLIP_NONE}, {270, SDL_FLIP_HORIZONTAL}};
    int degrees = -1, flip = SDL_FLIP_NONE;
    for (const auto& t : kTurns)
        if (turned(flipped({1, 0}, t.flip), t.degrees) == right && turned(flipped({0, 1}, t.flip), t.degrees) == down) {
            degrees = t.degrees, flip = t.flip;
            break;
        }
    if (degrees < 0) return false;
    // The target before the turn: the picture's width and height on screen, about the
    // quad's centre.
    const float w = std::hypot(v[1].x - v[0].x, v[1].y - v[0].y), h = std::hypot(v[3].x - v[0].x, v[3].y - v[0].y);
    const float cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
    const SDL_FRect dst{cx - w / 2, cy - h / 2, w, h};
    SDL_SetTextureBlendMode(c.texture, SDL_BlendMode(c.blendMode));
    SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
    SDL_SetTextureAlphaMod(c.texture, c.color.a);
    // A clip rectangle that cuts into a much magnified picture makes the software copy crop
    // its source to whole texels: a one-point picture stretched over the screen would
    // vanish from every piece that does not start at its corner. Such a quad is drawn as
    // geometry, which clips per pixel.
    const bool magnified = w > 4.0f * float(src.w) || h > 4.0f * float(src.h);
    if (magnified)
        for (const PixelRect& r : region) {
            const bool meets = float(r.x0) < dst.x + dst.w && dst.x < float(r.x1) && float(r.y0) < dst.y + dst.h &&
                               dst.y < float(r.y1);
            const bool holds = float(r.x0) <= dst.x + 0.5f && float(r.y0) <= dst.y + 0.5f &&
                               dst.x + dst.w - 0.5f <= float(r.x1) && dst.y + dst.h - 0.5f <= float(r.y1);
            if (meets && !holds) return false;
        }
    for (const PixelRect& r : region) {
        SDL_Rect clip{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
        SDL_RenderSetClipRect(sdl_, &clip);
        // The plain copy skips the software renderer's work for flips and turns.
        if (degrees == 0 && flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(sdl_, c.texture, &src, &dst);
        else
            SDL_RenderCopyExF(sdl_, c.texture, &src, &dst, double(degrees), nullptr, SDL_RendererFlip(flip));
    }
    return true;
}

void SdlRenderer::drawQuad(const Command& c, const ClipRegion& region) {
    // Unrotated rectangles (most of a frame) go through the renderer's blit path, which
    // the software renderer does much faster than triangles.
    if (drawAxisAligned(c, region)) return;
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = SDL_FPoint{c.v[i].x, c.v[i].y};
        v[i].color = SDL_Color{c.color.r, c.color.g, c.color.b, c.color.a};
        v[i].tex_coord = SDL_FPoint{c.v[i].u, c.v[i].v};
    }
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    if (c.texture) {
        SDL_SetTextureBlendMode(c.texture, SDL_BlendMode(c.blendMode));
        SDL_SetTextureColorMod(c.texture, 255, 255, 255);  // the vertices carry the tint
        SDL_SetTextureAlphaMod(c.texture, 255);
    }
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BlendMode(c.blendMode));
    for (const PixelRect& r : region) {
        SDL_Rect clip{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
        SDL_RenderSetClipRect(sdl_, &clip);
        SDL_RenderGeometry(sdl_, c.texture, v, 4, indices, 6);
    }
}

void SdlRenderer::execute(std::size_t begin, std::size_t end, const ClipRegion& region) {
    for (std::size_t i = begin; i < end; ++i) {
        const Command& c = commands_[i];
        if (c.kind == Command::QUAD) {
            if (!region.empty()) drawQuad(c, region);
            continue;
        }
        if (c.kind != Command::CLIP_BEGIN) continue;  // stray markers are ignored
        std::size_t content = matchingIndex(i, Command::CLIP_CONTENT);
        std::size_t close = matchingIndex(i, Command::CLIP_END);
        if (content >= end || close > end || content > close) {
            i = std::min(close, end);  // unbalanced: skip the clip altogether
            continue;
        }
        std::vector<PixelRect> stencil;
        for (std::size_t k = i + 1; k < content; ++k) {
            const Command& s = commands_[k];
            if (s.kind != Command::QUAD) continue;
            float minX = s.v[0].x, maxX = s.v[0].x, minY = s.v[0].y, maxY = s.v[0].y;
            for (const Vertex& p : s.v) {
                minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
            }
            stencil.push_back({int(std::lround(minX)), int(std::lround(minY)), int(std::lround(maxX)),
                               int(std::lround(maxY))});
        }
        ClipRegion mask = disjointUnion(stencil);
        ClipRegion inner = c.inverted ? subtract(region, mask) : intersect(region, mask);
        execute(content + 1, close, inner);
        i = close;
    }
}

void SdlRenderer::endFrame() {
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl_, clear_.r, clear_.g, clear_.b, clear_.a);
    SDL_RenderClear(sdl_);
    ClipRegion whole{{0, 0, outW_, outH_}};
    execute(0, commands_.size(), whole);
    lastQuads_ = 0;
    for (const Command& c : commands_)
        if (c.kind == Command::QUAD) ++lastQuads_;
    commands_.clear();
    SDL_RenderSetClipRect(sdl_, nullptr);
    if (present_)
        SDL_RenderPresent(sdl_);
    else
        SDL_RenderFlush(sdl_);
}

} // namespace desktop
} // namespace engine
