#include "platform/KvBase64.h"

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The 6-bit value of an alphabet character, or -1.
int sextet(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

} // namespace

std::string base64_encode(const unsigned char* bytes, std::uint32_t length) {
    std::string out;
    if (!bytes || length == 0) return out;
    out.reserve((static_cast<std::size_t>(length) + 2) / 3 * 4);
    std::uint32_t i = 0;
    for (; i + 3 <= length; i += 3) {
        const unsigned b0 = bytes[i], b1 = bytes[i + 1], b2 = bytes[i + 2];
        out += kAlphabet[b0 >> 2];
        out += kAlphabet[((b0 & 0x03) << 4) | (b1 >> 4)];
        out += kAlphabet[((b1 & 0x0f) << 2) | (b2 >> 6)];
        out += kAlphabet[b2 & 0x3f];
    }
    const std::uint32_t rest = length - i;
    if (rest == 1) {
        const unsigned b0 = bytes[i];
        out += kAlphabet[b0 >> 2];
        out += kAlphabet[(b0 & 0x03) << 4];
        out += "==";
    } else if (rest == 2) {
        const unsigned b0 = bytes[i], b1 = bytes[i + 1];
        out += kAlphabet[b0 >> 2];
        out += kAlphabet[((b0 & 0x03) << 4) | (b1 >> 4)];
        out += kAlphabet[(b1 & 0x0f) << 2];
        out += '=';
    }
    return out;
}

std::string base64_decode(const std::string& text) {
    std::string out;
    out.reserve(text.size() / 4 * 3 + 2);
    int group[4];
    int count = 0;
    for (unsigned char c : text) {
        const int v = sextet(c);
        if (v < 0) break;  // "=" or any foreign character ends the readable prefix
        group[count++] = v;
        if (count == 4) {
            out += static_cast<char>((group[0] << 2) | (group[1] >> 4));
            out += static_cast<char>(((group[1] & 0x0f) << 4) | (group[2] >> 2));
            out += static_cast<char>(((group[2] & 0x03) << 6) | group[3]);
            count = 0;
        }
    }
    // A trailing partial group: its left-over low bits are dropped.
    if (count >= 2) out += static_cast<char>((group[0] << 2) | (group[1] >> 4));
    if (count == 3) out += static_cast<char>(((group[1] & 0x0f) << 4) | (group[2] >> 2));
    return out;
}
