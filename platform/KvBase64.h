#pragma once
// The Base64 of saved values: standard alphabet, "=" padding, no line breaks. The
// encoder is the engine's one (engine/base/Base64.h). The decoder here is lenient on
// purpose - it reads the longest readable prefix and never fails - so a damaged saved
// value decodes to some bytes that zlib then rejects.

#include "engine/base/Base64.h"

#include <cstdint>
#include <string>

// Base64 text of bytes[0..length), by the engine's one encoder.
inline std::string base64_encode(const unsigned char* bytes, std::uint32_t length) {
    std::string text;
    engine::base64Encode(bytes, length, text);
    return text;
}

// Decodes up to the first "=" or the first character outside the alphabet. Each full
// group of four gives three bytes; a trailing group of two or three characters gives
// one or two bytes; a single trailing character gives nothing.
std::string base64_decode(const std::string& text);
