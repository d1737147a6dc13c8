#pragma once
// Decoded picture: size and, when a decoder is at hand, RGBA pixels (8 bits a channel,
// rows top to bottom). Decoding goes through SDL2_image, which needs no window.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, or empty

    bool hasPixels() const { return !rgba.empty(); }

    // Decodes encoded file bytes. False for an empty, unknown or damaged image.
    bool initWithBytes(const std::vector<unsigned char>& bytes);
    // Reads the file through FileUtils, then decodes it.
    bool initWithFile(const std::string& filename);
};

// Writes RGBA pixels as a PNG file (through SDL2_image). False when the write fails.
bool writePng(const std::string& fullPath, int width, int height, const std::vector<uint8_t>& rgba);

} // namespace engine
