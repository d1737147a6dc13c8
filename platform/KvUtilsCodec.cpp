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

// One deflate state at level 9 and one inflate state per thread, reset for every
// value instead of made afresh: a fresh level-9 state costs a few hundred kilobytes
// of allocation and clearing per value. A reset state starts exactly like a new one,
// so each value is still a stream of its own and its bytes do not change.
class ReusedStreams {
public:
    ~ReusedStreams() {
        if (deflateReady_) deflateEnd(&deflate_);
        if (inflateReady_) inflateEnd(&inflate_);
    }

    // A level-9 deflate state ready for a new stream, or null when zlib cannot make one.
    z_stream* deflater() {
        if (deflateReady_) {
            if (deflateReset(&deflate_) == Z_OK) return &deflate_;
            deflateEnd(&deflate_);
            deflateReady_ = false;
        }
        std::memset(&deflate_, 0, sizeof(deflate_));
        if (deflateInit(&deflate_, Z_BEST_COMPRESSION) != Z_OK) return nullptr;
        deflateReady_ = true;
        return &deflate_;
    }

    // An inflate state ready for a new stream, or null when zlib cannot make one.
    z_stream* inflater() {
        if (inflateReady_) {
            if (inflateReset(&inflate_) == Z_OK) return &inflate_;
            inflateEnd(&inflate_);
            inflateReady_ = false;
        }
        std::memset(&inflate_, 0, sizeof(inflate_));
        if (inflateInit(&inflate_) != Z_OK) return nullptr;
        inflateReady_ = true;
        return &inflate_;
    }

private:
    z_stream deflate_{};
    z_stream inflate_{};
    bool deflateReady_ = false;
    bool inflateReady_ = false;
};

ReusedStreams& reusedStreams() {
    thread_local ReusedStreams streams;
    return streams;
}

// Runs deflate to the end of the stream in passes; answers the last return code.
int deflateAll(z_stream& stream, const std::string& bytes, std::string& result) {
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    unsigned char pass[kPassSize];  // uninitialised on purpose: deflate writes before we read
    int code;
    do {
        stream.next_out = pass;
        stream.avail_out = static_cast<uInt>(kPassSize);
        code = deflate(&stream, Z_FINISH);
        // This pass's share: the stream's total output minus what we already hold.
        result.append(reinterpret_cast<const char*>(pass), static_cast<std::size_t>(stream.total_out) - result.size());
    } while (code == Z_OK);
    return code;
}

[[noreturn]] void throwCompressionError(int code, const z_stream& stream) {
    std::string message = "Exception during zlib compression: (" + std::to_string(code) + ") ";
    if (stream.msg) message += stream.msg;
    throw std::runtime_error(message);
}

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
    std::string result;
    if (level == Z_BEST_COMPRESSION) {
        z_stream* stream = reusedStreams().deflater();
        if (!stream) throw std::runtime_error("deflateInit failed while compressing.");
        const int code = deflateAll(*stream, bytes, result);
        if (code != Z_STREAM_END) throwCompressionError(code, *stream);
        return result;
    }
    // Other levels are rare (tools, tests): a state of their own.
    z_stream stream;
    std::memset(&stream, 0, sizeof(stream));
    if (deflateInit(&stream, level) != Z_OK) throw std::runtime_error("deflateInit failed while compressing.");
    const int code = deflateAll(stream, bytes, result);
    deflateEnd(&stream);
    if (code != Z_STREAM_END) throwCompressionError(code, stream);
    return result;
}

std::string KvUtils::zLib_decompress_string(const std::string& bytes) {
    if (bytes.empty()) return std::string();
    z_stream* stream = reusedStreams().inflater();
    if (!stream) return std::string();

    stream->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream->avail_in = static_cast<uInt>(bytes.size() > UINT_MAX ? UINT_MAX : bytes.size());

    std::string result;
    unsigned char pass[kPassSize];
    int code;
    do {
        stream->next_out = pass;
        stream->avail_out = static_cast<uInt>(kPassSize);
        code = inflate(stream, Z_NO_FLUSH);
        result.append(reinterpret_cast<const char*>(pass), kPassSize - stream->avail_out);
    } while (code == Z_OK);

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
