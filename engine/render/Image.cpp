#include "engine/render/Image.h"

#include "engine/services/FileUtils.h"

#include <SDL.h>

#include <algorithm>

namespace engine {
namespace {

using LoadFn = SDL_Surface* (*)(SDL_RWops*, int);
using SavePngFn = int (*)(SDL_Surface*, const char*);

// SDL2_image entry points, looked up once.
struct ImageLibrary {
    LoadFn load = nullptr;
    SavePngFn savePng = nullptr;

    ImageLibrary() {
        static const char* const names[] = {"libSDL2_image-2.0.so.0", "libSDL2_image.so", "libSDL2_image-2.0.dylib",
                                            "SDL2_image.dll"};
        for (const char* name : names) {
            void* handle = SDL_LoadObject(name);
            if (!handle) continue;
            load = reinterpret_cast<LoadFn>(SDL_LoadFunction(handle, "IMG_Load_RW"));
            savePng = reinterpret_cast<SavePngFn>(SDL_LoadFunction(handle, "IMG_SavePNG"));
            if (load) break;
        }
        SDL_ClearError();
    }
};

const ImageLibrary& imageLibrary() {
    static ImageLibrary library;
    return library;
}

uint32_t bigEndian32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

bool decodeWithSdl(const std::vector<unsigned char>& bytes, Image& image) {
    const ImageLibrary& library = imageLibrary();
    if (!library.load) return false;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream) return false;
    SDL_Surface* loaded = library.load(stream, 1);
    if (!loaded) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int row = 0; row < rgba->h; ++row) {
        const auto* src = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(row) * rgba->pitch;
        std::copy(src, src + rgba->w * 4, image.rgba.begin() + static_cast<std::ptrdiff_t>(row) * rgba->w * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image.width > 0 && image.height > 0;
}

} // namespace

bool readImageSize(const std::vector<unsigned char>& bytes, int& width, int& height) {
    width = height = 0;
    static const unsigned char pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() >= 24 && std::equal(pngSignature, pngSignature + 8, bytes.begin())) {
        if (!std::equal(bytes.begin() + 12, bytes.begin() + 16, "IHDR")) return false;
        uint32_t w = bigEndian32(&bytes[16]);
        uint32_t h = bigEndian32(&bytes[20]);
        if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return false;
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        return true;
    }
    if (bytes.size() >= 4 && bytes[0] == 0xFF && bytes[1] == 0xD8) {
        // Walk the JPEG segments to the first start-of-frame marker.
        size_t pos = 2;
        while (pos + 4 <= bytes.size()) {
            if (bytes[pos] != 0xFF) return false;
            unsigned char marker = bytes[pos + 1];
            if (marker == 0xFF) {
                ++pos;
                continue;
            }
            size_t length = (size_t(bytes[pos + 2]) << 8) | bytes[pos + 3];
            bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (startOfFrame) {
                if (pos + 9 > bytes.size()) return false;
                height = (bytes[pos + 5] << 8) | bytes[pos + 6];
                width = (bytes[pos + 7] << 8) | bytes[pos + 8];
                return width > 0 && height > 0;
            }
            if (length < 2) return false;
            pos += 2 + length;
        }
    }
    return false;
}

bool Image::initWithBytes(const std::vector<unsigned char>& bytes) {
    width = height = 0;
    rgba.clear();
    if (bytes.empty()) return false;
    if (decodeWithSdl(bytes, *this)) return true;
    rgba.clear();
    if (imageLibrary().load) {
        // A decoder was at hand and refused the bytes: the file is damaged.
        width = height = 0;
        return false;
    }
    return readImageSize(bytes, width, height);
}

bool Image::initWithFile(const std::string& filename) {
    return initWithBytes(FileUtils::getInstance()->getDataFromFile(filename));
}

bool writePng(const std::string& fullPath, int width, int height, const std::vector<uint8_t>& rgba) {
    const ImageLibrary& library = imageLibrary();
    if (!library.savePng || width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * height * 4)
        return false;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    bool ok = library.savePng(surface, fullPath.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

} // namespace engine
