/*
 * Moves pictures between encoded files and tightly packed RGBA bytes through SDL surfaces. Loading
 * goes from file name to bytes to decodeWithSdl, and initWithBytes clears the picture before
 * decoding and again after a failure, so a failed load leaves 0 by 0 without pixels.
 */
#include "engine/render/Image.h"

#include "engine/services/FileUtils.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

namespace engine {
namespace {

bool decodeWithSdl(const std::vector<unsigned char>& bytes, Image& image) {
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream) return false;
    // The 1 makes SDL_image close the stream, even on failure, so it is not closed here.
    SDL_Surface* loaded = IMG_Load_RW(stream, 1);
    if (!loaded) return false;
    // RGBA32 means R, G, B, A in memory on either endianness, so rows can be copied unchanged.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int row = 0; row < rgba->h; ++row) {
        // SDL may pad rows: pitch can exceed w * 4, so each row is copied separately and its
        // padding dropped.
        const auto* src = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(row) * rgba->pitch;
        std::copy(src, src + rgba->w * 4, image.rgba.begin() + static_cast<std::ptrdiff_t>(row) * rgba->w * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image.width > 0 && image.height > 0;
}

} // namespace

bool Image::initWithBytes(const std::vector<unsigned char>& bytes) {
    width = height = 0;
    rgba.clear();
    if (bytes.empty()) return false;
    if (decodeWithSdl(bytes, *this)) return true;
    // The decoder refused the bytes: the file is damaged or of an unknown kind.
    width = height = 0;
    rgba.clear();
    return false;
}

bool Image::initWithFile(const std::string& filename) {
    return initWithBytes(FileUtils::getInstance()->getDataFromFile(filename));
}

bool writePng(const std::string& fullPath, int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * height * 4)
        return false;
    // The surface borrows the caller's pixels, and freeing it leaves them alone. The size check
    // above matters because SDL trusts these dimensions: 2 by 3 needs 24 bytes.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    bool ok = IMG_SavePNG(surface, fullPath.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

} // namespace engine
