/*
 * Converts between bytes and Base64 text by packing three bytes or four characters into one 24-bit
 * number and taking it apart again in the other unit. Both directions replace the output and
 * return its size. Decoding stops at the first bad character and discards what it had produced, so
 * a caller does not see partial data.
 */
#include "engine/base/Base64.h"

namespace engine {

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives the 6-bit value of a character, or -1 for one outside the alphabet, which includes '='.
int decodeChar(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

} // namespace

std::size_t base64Encode(const unsigned char* in, std::size_t len, std::string& out) {
    if (!in) len = 0;
    // Written in place into a buffer of the final size: the saved values go through here.
    out.assign((len + 2) / 3 * 4, '=');
    char* dst = &out[0];
    std::size_t i = 0;
    // Written as i + 2 < len because len - 2 would wrap around for lengths below 2.
    for (; i + 2 < len; i += 3) {
        // The bytes 77, 97, 110 form 0x4D616E, whose 6-bit groups 19, 22, 5, 46 give "TWFu".
        const unsigned v = (unsigned(in[i]) << 16) | (unsigned(in[i + 1]) << 8) | in[i + 2];
        *dst++ = kAlphabet[(v >> 18) & 63];
        *dst++ = kAlphabet[(v >> 12) & 63];
        *dst++ = kAlphabet[(v >> 6) & 63];
        *dst++ = kAlphabet[v & 63];
    }
    // A trailing one or two bytes; the padding is already in place.
    if (len - i >= 1) {
        // The absent bytes count as zero bits: the single byte 77 gives groups 19 and 16, so
        // "TQ==".
        const unsigned v = (unsigned(in[i]) << 16) | (len - i == 2 ? unsigned(in[i + 1]) << 8 : 0u);
        *dst++ = kAlphabet[(v >> 18) & 63];
        *dst++ = kAlphabet[(v >> 12) & 63];
        if (len - i == 2) *dst = kAlphabet[(v >> 6) & 63];
    }
    return out.size();
}

std::size_t base64Decode(const char* in, std::size_t len, std::vector<unsigned char>& out) {
    out.clear();
    // Empty input also returns 0, so the result alone does not tell it from invalid input.
    if (!in || len % 4 != 0) return 0;
    out.reserve(len / 4 * 3);
    for (std::size_t i = 0; i < len; i += 4) {
        const bool last = i + 4 == len;
        int padding = 0;
        // Padding is recognised only in the last group, and a lone '=' in third place is left for
        // decodeChar to reject.
        if (last && in[i + 3] == '=') padding = in[i + 2] == '=' ? 2 : 1;
        unsigned v = 0;
        for (int k = 0; k < 4; ++k) {
            if (k >= 4 - padding) {
                // Shifts in zeros so that the real bytes stay in their usual places: "TQ=="
                // becomes 0x4D0000, of which only the top byte is kept.
                v <<= 6;
                continue;
            }
            int d = decodeChar(in[i + static_cast<std::size_t>(k)]);
            if (d < 0) {  // also catches '=' anywhere but the end
                out.clear();
                return 0;
            }
            v = (v << 6) | static_cast<unsigned>(d);
        }
        out.push_back(static_cast<unsigned char>(v >> 16));
        if (padding < 2) out.push_back(static_cast<unsigned char>(v >> 8));
        if (padding < 1) out.push_back(static_cast<unsigned char>(v));
    }
    return out.size();
}

} // namespace engine
