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

} // namespace

std::string base64_decode(const std::string& text) {
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    // The readable prefix ends at "=" or at the first character outside the alphabet.
    std::size_t readable = 0;
    while (readable < text.size() && kSextets[in[readable]] != kNoSextet) ++readable;

    const std::size_t groups = readable / 4;
    const std::size_t rest = readable % 4;  // 1 gives no byte, 2 one byte, 3 two bytes
    std::string out(groups * 3 + (rest > 1 ? rest - 1 : 0), '\0');
    char* dst = &out[0];
    for (const unsigned char* end = in + groups * 4; in != end; in += 4) {
        const unsigned v = (unsigned{kSextets[in[0]]} << 18) | (unsigned{kSextets[in[1]]} << 12) |
                           (unsigned{kSextets[in[2]]} << 6) | unsigned{kSextets[in[3]]};
        *dst++ = static_cast<char>(v >> 16);
        *dst++ = static_cast<char>(v >> 8);
        *dst++ = static_cast<char>(v);
    }
    // A trailing partial group: its left-over low bits are dropped.
    if (rest >= 2) {
        const unsigned v = (unsigned{kSextets[in[0]]} << 18) | (unsigned{kSextets[in[1]]} << 12) |
                           (rest == 3 ? unsigned{kSextets[in[2]]} << 6 : 0u);
        *dst++ = static_cast<char>(v >> 16);
        if (rest == 3) *dst = static_cast<char>(v >> 8);
    }
    return out;
}
