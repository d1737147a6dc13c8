#include "engine/desktop/SdlRenderer.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/render/Texture2D.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>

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

struct TextureHandle {
    std::uint64_t rendererId = 0;
    SDL_Texture* texture = nullptr;
    ~TextureHandle() {
        if (texture && aliveRenderers().count(rendererId)) SDL_DestroyTexture(texture);
    }
};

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

SDL_Texture* SdlRenderer::textureFor(const Texture2D& texture) {
    auto* handle = static_cast<TextureHandle*>(texture.getBackendHandle().get());
    if (handle && handle->rendererId == id_) return handle->texture;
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
    return t;
}

void SdlRenderer::addQuad(const Transform& nodeToWorld, const Rect& quad, const float uv[4][2],
                          SDL_Texture* texture, const Rgba& color, const BlendFunc& blend) {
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
    c.blendMode = int(sdlBlend(blend));
    commands_.push_back(c);
}

void SdlRenderer::drawSolidRect(const Transform& nodeToWorld, const Rect& rect, const Rgba& color,
                                const BlendFunc& blend) {
    if (color.a == 0 && sdlBlend(blend) != SDL_BLENDMODE_NONE && openClips_ == 0) return;
    const float uv[4][2] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
    addQuad(nodeToWorld, rect, uv, nullptr, color, blend);
}

void SdlRenderer::drawTexture(const Transform& nodeToWorld, const Texture2D& texture, const Rect& textureRect,
                              bool rotated, const Rect& quad, const Rgba& tint, const BlendFunc& blend) {
    SDL_Texture* t = textureFor(texture);
    if (!t) return;
    const float tw = float(texture.getPixelsWide()), th = float(texture.getPixelsHigh());
    const float x = textureRect.origin.x, y = textureRect.origin.y;
    const float w = textureRect.size.width, h = textureRect.size.height;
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
    addQuad(nodeToWorld, quad, uv, t, tint, blend);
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

bool SdlRenderer::drawAxisAligned(const Command& c, const ClipRegion& region) {
    const Vertex* v = c.v;  // bottom left, bottom right, top right, top left
    if (!same(v[0].y, v[1].y) || !same(v[2].y, v[3].y) || !same(v[0].x, v[3].x) || !same(v[1].x, v[2].x))
        return false;
    if (!same(v[0].u, v[3].u) || !same(v[1].u, v[2].u) || !same(v[0].v, v[1].v) || !same(v[2].v, v[3].v))
        return false;  // rotated pictures take the geometry path
    const SDL_FRect dst{std::min(v[0].x, v[1].x), std::min(v[3].y, v[0].y), std::fabs(v[1].x - v[0].x),
                        std::fabs(v[0].y - v[3].y)};
    if (dst.w <= 0 || dst.h <= 0) return true;
    if (!c.texture) {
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
    const float uLeft = v[3].u * float(tw), uRight = v[1].u * float(tw);
    const float vTop = v[3].v * float(th), vBottom = v[0].v * float(th);
    const SDL_Rect src{int(std::lround(std::min(uLeft, uRight))), int(std::lround(std::min(vTop, vBottom))),
                       int(std::lround(std::fabs(uRight - uLeft))), int(std::lround(std::fabs(vBottom - vTop)))};
    if (src.w <= 0 || src.h <= 0) return true;
    // Mirrored when the screen and the texture run opposite ways along an axis.
    int flip = SDL_FLIP_NONE;
    if ((v[1].x < v[0].x) != (uRight < uLeft)) flip |= SDL_FLIP_HORIZONTAL;
    if ((v[0].y < v[3].y) != (vBottom < vTop)) flip |= SDL_FLIP_VERTICAL;
    SDL_SetTextureBlendMode(c.texture, SDL_BlendMode(c.blendMode));
    SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
    SDL_SetTextureAlphaMod(c.texture, c.color.a);
    for (const PixelRect& r : region) {
        SDL_Rect clip{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
        SDL_RenderSetClipRect(sdl_, &clip);
        SDL_RenderCopyExF(sdl_, c.texture, &src, &dst, 0.0, nullptr, SDL_RendererFlip(flip));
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
