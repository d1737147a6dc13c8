#include "platform/KvBase64.h"

#include <array>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The 6-bit value of every byte, kNoSextet for bytes outside the alphabet ("=" too).
// A table rather than range tests: the ranges of random-looking text defeat branch
// prediction, and decoding runs for every saved value at start-up.
constexpr unsigned char kNoSextet = 0xFF;

constexpr std::array<unsigned char, 256> makeSextets() {
    std::array<unsigned char, 256> table{};
    for (unsigned char& entry : table) entry = kNoSextet;
    for (unsigned char i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i;
    return table;
}

constexpr std::array<unsigned char, 256> kSextets = makeSextets();

// The decoder's tables: for each of a group's four places, every byte's sextet
// already shifted into its place of the 24-bit group, or kForeign for a byte outside
// the alphabet. One OR of four lookups gives a group and says whether it is whole.
constexpr std::uint32_t kForeign = 0x80000000u;

constexpr std::array<std::uint32_t, 256> makePlaced(int shift) {
    std::array<std::uint32_t, 256> table{};
    for (int c = 0; c < 256; ++c) {
        table[c] = kSextets[c] == kNoSextet ? kForeign : std::uint32_t{kSextets[c]} << shift;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kPlaced0 = makePlaced(18);
constexpr std::array<std::uint32_t, 256> kPlaced1 = makePlaced(12);
constexpr std::array<std::uint32_t, 256> kPlaced2 = makePlaced(6);
constexpr std::array<std::uint32_t, 256> kPlaced3 = makePlaced(0);

} // namespace

std::string base64_decode(const std::string& text) {
    // One pass: groups of four are decoded while they are read, and the first
    // character outside the alphabet ("=" too) ends the readable prefix.
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::string out(size / 4 * 3 + 2, '\0');
    auto* dst = reinterpret_cast<unsigned char*>(&out[0]);
    std::size_t i = 0;
    for (; i + 4 <= size; i += 4) {
        const std::uint32_t v = kPlaced0[in[i]] | kPlaced1[in[i + 1]] | kPlaced2[in[i + 2]] | kPlaced3[in[i + 3]];
        if (v & kForeign) break;  // a character outside the alphabet ends the prefix
        dst[0] = static_cast<unsigned char>(v >> 16);
        dst[1] = static_cast<unsigned char>(v >> 8);
        dst[2] = static_cast<unsigned char>(v);
        dst += 3;
    }
    // The last, partial group: up to three readable characters give one or two bytes;
    // its left-over low bits are dropped.
    unsigned sextets[3] = {0, 0, 0};
    std::size_t rest = 0;
    while (rest < 3 && i + rest < size && kSextets[in[i + rest]] != kNoSextet) {
        sextets[rest] = kSextets[in[i + rest]];
        ++rest;
    }
    if (rest >= 2) {
        const unsigned v = (sextets[0] << 18) | (sextets[1] << 12) | (sextets[2] << 6);
        *dst++ = static_cast<unsigned char>(v >> 16);
        if (rest == 3) *dst++ = static_cast<unsigned char>(v >> 8);
    }
    out.resize(static_cast<std::size_t>(dst - reinterpret_cast<unsigned char*>(&out[0])));
    return out;
}
