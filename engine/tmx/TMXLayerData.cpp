/*
 * Turns the text of a layer's data element into one 32-bit gid per cell. The entry point picks the
 * path by encoding: CSV is parsed directly, while base64 is stripped of whitespace, decoded,
 * inflated if compressed, and finally assembled from bytes. The expected cell count is checked on
 * every path, so success means the array matches the layer's size. The first problem found stops
 * the work and is described in the error text.
 */
#include "engine/tmx/TMXLayerData.h"

#include "engine/base/Base64.h"

#include <zlib.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace engine {
namespace tmxdata {

namespace {

std::string withoutWhitespace(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // The cast matters: isspace is undefined for negative char values, which non-ASCII bytes
        // can be.
        if (!std::isspace(static_cast<unsigned char>(c))) out.push_back(c);
    }
    return out;
}

} // namespace

bool decodeCsv(const std::string& text, std::size_t count, std::vector<uint32_t>& gids, std::string& error) {
    gids.clear();
    gids.reserve(count);
    const char* p = text.c_str();
    const char* end = p + text.size();
    bool expectNumber = true;  // a comma must be followed by a number
    while (p < end) {
        if (std::isspace(static_cast<unsigned char>(*p))) {
            ++p;
            continue;
        }
        if (*p == ',') {
            if (expectNumber) {
                error = "empty CSV entry";
                return false;
            }
            expectNumber = true;
            ++p;
            continue;
        }
        // Requiring a digit here rejects signs, which strtoull would accept, turning "-1" into a
        // huge number. It also rejects two numbers without a comma, such as "1 2".
        if (!std::isdigit(static_cast<unsigned char>(*p)) || !expectNumber) {
            error = std::string("unexpected character '") + *p + "' in CSV data";
            return false;
        }
        // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would
        // otherwise be taken for a bad gid.
        errno = 0;
        char* after = nullptr;
        unsigned long long value = std::strtoull(p, &after, 10);
        if (errno == ERANGE || value > 0xFFFFFFFFull) {
            error = "gid out of range in CSV data";
            return false;
        }
        // Checked before storing, so overlong text cannot grow the array past the layer's size.
        if (gids.size() == count) {
            error = "more CSV entries than the layer has cells";
            return false;
        }
        gids.push_back(static_cast<uint32_t>(value));
        p = after;
        expectNumber = false;
    }
    if (gids.size() != count) {
        error = "CSV data has " + std::to_string(gids.size()) + " entries for " + std::to_string(count) + " cells";
        return false;
    }
    return true;
}

bool inflateExact(const std::vector<unsigned char>& in, std::size_t expectedSize, std::vector<unsigned char>& out,
                  std::string& error) {
    // For 4 expected bytes the buffer holds 5. A 5-byte stream ends normally but fails the size
    // comparison below; a longer one fills the buffer without reaching its end and is reported as
    // too large.
    out.assign(expectedSize + 1, 0);  // one spare byte reveals a stream that is too long
    z_stream stream{};
    // 15 window bits + 32: accept both the zlib and the gzip header.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        error = "cannot start inflating";
        return false;
    }
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    int rc = inflate(&stream, Z_FINISH);
    // Taken before the return code is examined, because the error message depends on how much was
    // written.
    std::size_t produced = out.size() - stream.avail_out;
    inflateEnd(&stream);
    if (rc != Z_STREAM_END) {
        error = produced > expectedSize ? "compressed data is larger than the layer" : "compressed data is damaged";
        return false;
    }
    if (produced != expectedSize) {
        error = "compressed data gives " + std::to_string(produced) + " bytes for " + std::to_string(expectedSize);
        return false;
    }
    out.resize(expectedSize);
    return true;
}

bool decode(const std::string& text, const std::string& encoding, const std::string& compression,
            std::size_t count, std::vector<uint32_t>& gids, std::string& error) {
    if (encoding == "csv") {
        if (!compression.empty()) {
            error = "CSV data cannot be compressed";
            return false;
        }
        return decodeCsv(text, count, gids, error);
    }
    if (encoding != "base64") {
        error = "unknown data encoding \"" + encoding + "\"";
        return false;
    }
    std::string compact = withoutWhitespace(text);
    std::vector<unsigned char> bytes;
    // A result of 0 counts as failure, so empty text skips the decoder; it is then valid only for
    // an uncompressed layer with no cells.
    if (!compact.empty() && base64Decode(compact.data(), compact.size(), bytes) == 0) {
        error = "base64 data is damaged";
        return false;
    }
    std::vector<unsigned char> raw;
    if (compression.empty()) {
        raw = std::move(bytes);
    } else if (compression == "zlib" || compression == "gzip") {
        if (!inflateExact(bytes, count * 4, raw, error)) return false;
    } else {
        error = "unsupported compression \"" + compression + "\"";
        return false;
    }
    // For uncompressed data this is the only size check, and the loop below depends on it to stay
    // inside the buffer.
    if (raw.size() != count * 4) {
        error = "base64 data has " + std::to_string(raw.size()) + " bytes for " + std::to_string(count) + " cells";
        return false;
    }
    gids.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Bytes 05 00 00 80 give 0x80000005: gid 5 with the horizontal flip bit, which stays in
        // the result.
        const unsigned char* b = &raw[i * 4];
        // Little-endian 32-bit gids.
        gids[i] = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
    return true;
}

} // namespace tmxdata
} // namespace engine
