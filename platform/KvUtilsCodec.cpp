// The save-value codec of KvUtils.
#include "platform/KvUtils.h"

#include "platform/KvBase64.h"

#include <zlib.h>

#include <climits>
#include <cstring>
#include <stdexcept>

namespace {

// Output comes in passes of at most this many bytes, appended to the result.
constexpr std::size_t kPassSize = 32768;

} // namespace

std::string KvUtils::compress(const std::string& value) {
    // The whole stream is encoded, however long it is.
    const std::string stream = zLib_compress_string(value, Z_BEST_COMPRESSION);
    return base64_encode(reinterpret_cast<const unsigned char*>(stream.data()),
                         static_cast<std::uint32_t>(stream.size()));
}

std::string KvUtils::deCompress(const std::string& text) {
    if (text.empty()) return std::string();
    return zLib_decompress_string(base64_decode(text));
}

std::string KvUtils::zLib_compress_string(const std::string& bytes, int level) {
    z_stream stream;
    std::memset(&stream, 0, sizeof(stream));
    if (deflateInit(&stream, level) != Z_OK) throw std::runtime_error("deflateInit failed while compressing.");

    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());

    std::string result;
    unsigned char pass[kPassSize];  // uninitialised on purpose: deflate writes before we read
    int code;
    do {
        stream.next_out = pass;
        stream.avail_out = static_cast<uInt>(kPassSize);
        code = deflate(&stream, Z_FINISH);
        // This pass's share: the stream's total output minus what we already hold.
        result.append(reinterpret_cast<const char*>(pass), static_cast<std::size_t>(stream.total_out) - result.size());
    } while (code == Z_OK);
    deflateEnd(&stream);

    if (code != Z_STREAM_END) {
        std::string message = "Exception during zlib compression: (" + std::to_string(code) + ") ";
        if (stream.msg) message += stream.msg;
        throw std::runtime_error(message);
    }
    return result;
}

std::string KvUtils::zLib_decompress_string(const std::string& bytes) {
    if (bytes.empty()) return std::string();
    z_stream stream;
    std::memset(&stream, 0, sizeof(stream));
    if (inflateInit(&stream) != Z_OK) return std::string();

    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size() > UINT_MAX ? UINT_MAX : bytes.size());

    std::string result;
    unsigned char pass[kPassSize];
    int code;
    do {
        stream.next_out = pass;
        stream.avail_out = static_cast<uInt>(kPassSize);
        code = inflate(&stream, Z_NO_FLUSH);
        result.append(reinterpret_cast<const char*>(pass), kPassSize - stream.avail_out);
    } while (code == Z_OK);
    inflateEnd(&stream);

    // Only a stream that reached its end counts; a cut or damaged one reads as "".
    if (code != Z_STREAM_END) return std::string();
    return result;
}

std::string KvUtils::base64_compress_string(const std::string& bytes) {
    return base64_encode(reinterpret_cast<const unsigned char*>(bytes.data()),
                         static_cast<std::uint32_t>(bytes.size()));
}

std::string KvUtils::base64_decompress_string(const std::string& text) {
    if (text.empty()) return std::string();
    return base64_decode(text);
}
