#pragma once
// The key of encrypted texture archives as the build gives it: 32 hex digits, four 32-bit
// parts (the first eight digits are part 0). The default build has none.

#include <array>
#include <cstdint>
#include <string>

namespace texture_archive_key {

// The four parts of `text`; false for an empty text or anything but 32 hex digits.
bool parse(const std::string& text, std::array<std::uint32_t, 4>& parts);

// Hands the build's key to the engine, one part per call; nothing without a key. Never
// logs the key. Answers whether a key was handed over.
bool apply();

} // namespace texture_archive_key
