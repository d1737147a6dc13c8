// The save-value codec per value, next to raw zlib level 9 on the same input, so the
// codec's own cost (Base64, pass handling) shows as a ratio of the two.
#include "platform/KvUtils.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <random>
#include <string>

namespace {

// A saved-progress-like text: mostly digits and key-like letter runs.
std::string sampleValue(std::size_t length) {
    // The fixed seed makes the text the same on every run, so the codec and raw zlib are measured
    // on identical bytes and figures can be compared between runs.
    std::mt19937 rng(1234);
    std::uniform_int_distribution<int> pick(0, 35);
    const char* alphabet = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string out;
    out.reserve(length);
    while (out.size() < length) {
        out += alphabet[pick(rng)];
        // The tag is itself seven characters long, so the text repeats in blocks of 14: seven
        // random characters, then the tag. The size goes 7, 14, 21, 28 at these points.
        if (out.size() % 7 == 0) out += ";level=";
    }
    // A tag added near the end can overshoot, and this trims the text to the exact length. For 100
    // the loop already lands on it: 98 after the last tag, then two more characters.
    out.resize(length);
    return out;
}

// Each text is built once, on the first call, and then shared by reference by the four cases. A
// length up to 100 gets the 100-character text and a longer one gets the 10240-character text, so
// a new benchmark size needs its own text here.
const std::string& value(std::size_t length) {
    static const std::string small = sampleValue(100);
    static const std::string large = sampleValue(10 * 1024);
    return length <= 100 ? small : large;
}

void codecCompress(benchmark::State& state) {
    const std::string& input = value(static_cast<std::size_t>(state.range(0)));
    KvUtils* codec = KvUtils::getInstance();
    for (auto _ : state) benchmark::DoNotOptimize(codec->compress(input));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
}

void codecDecompress(benchmark::State& state) {
    const std::string& input = value(static_cast<std::size_t>(state.range(0)));
    KvUtils* codec = KvUtils::getInstance();
    // Compressed once before the loop, so that only the decompression is timed. The byte rate
    // still counts the plain text, as in the compressing cases.
    const std::string stored = codec->compress(input);
    for (auto _ : state) benchmark::DoNotOptimize(codec->deCompress(stored));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
}

void zlibCompress(benchmark::State& state) {
    const std::string& input = value(static_cast<std::size_t>(state.range(0)));
    // compressBound gives zlib's worst-case output size, so the one buffer made here has room for
    // every round.
    std::string out(compressBound(static_cast<uLong>(input.size())), '\0');
    for (auto _ : state) {
        // The size goes in as the room available and comes out as the bytes written, so it must be
        // set again each round.
        uLongf size = static_cast<uLongf>(out.size());
        compress2(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(input.data()),
                  static_cast<uLong>(input.size()), 9);
        benchmark::DoNotOptimize(size);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
}

void zlibDecompress(benchmark::State& state) {
    const std::string& input = value(static_cast<std::size_t>(state.range(0)));
    std::string stream(compressBound(static_cast<uLong>(input.size())), '\0');
    // After the call this holds the true compressed length, which uncompress needs in place of the
    // larger buffer size.
    uLongf streamSize = static_cast<uLongf>(stream.size());
    compress2(reinterpret_cast<Bytef*>(&stream[0]), &streamSize, reinterpret_cast<const Bytef*>(input.data()),
              static_cast<uLong>(input.size()), 9);
    // A raw zlib stream does not tell its plain length up front, so the buffer is sized from the
    // known input.
    std::string out(input.size(), '\0');
    for (auto _ : state) {
        uLongf size = static_cast<uLongf>(out.size());
        uncompress(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(stream.data()), streamSize);
        benchmark::DoNotOptimize(size);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
}

} // namespace

BENCHMARK(codecCompress)->Name("PlatformCodec/compress")->Arg(100)->Arg(10 * 1024);
BENCHMARK(zlibCompress)->Name("PlatformCodec/rawZlib9Compress")->Arg(100)->Arg(10 * 1024);
BENCHMARK(codecDecompress)->Name("PlatformCodec/deCompress")->Arg(100)->Arg(10 * 1024);
BENCHMARK(zlibDecompress)->Name("PlatformCodec/rawZlibUncompress")->Arg(100)->Arg(10 * 1024);
