// The save-value codec: byte-exact stored form, lenient reading, any length.
#include "platform/KvBase64.h"
#include "platform/KvUtils.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <stdexcept>

namespace {

// Reference stream made by zlib's one-shot call. compressBound gives the largest size needed,
// compress2 replaces it with the real one, and the buffer is then trimmed to that.
std::string rawZlib(const std::string& value, int level = 9) {
    uLongf size = compressBound(static_cast<uLong>(value.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(value.data()),
              static_cast<uLong>(value.size()), level);
    out.resize(size);
    return out;
}

std::string randomBytes(std::mt19937& rng, size_t length, bool withZeros) {
    std::uniform_int_distribution<int> byte(withZeros ? 0 : 1, 255);
    std::string out(length, '\0');
    for (char& c : out) c = static_cast<char>(byte(rng));
    // Random draws may contain no zero, so one is forced into the middle to show that the codec
    // does not stop there.
    if (withZeros && length > 2) out[length / 2] = '\0';
    return out;
}

KvUtils* codec() { return KvUtils::getInstance(); }

} // namespace

TEST(PlatformCodec, StoredFormIsByteExact) {
    EXPECT_EQ(codec()->compress(""), "eNoDAAAAAAE=");
    EXPECT_EQ(codec()->compress("abc"), "eNpLTEoGAAJNASc=");
    EXPECT_EQ(codec()->deCompress("eNoDAAAAAAE="), "");
    EXPECT_EQ(codec()->deCompress("eNpLTEoGAAJNASc="), "abc");
    // Same bytes as zlib's own level-9 stream with the default window and memory level.
    const std::string value = "level_12_score=34567;stars=3";
    // Both temporary strings live until the end of the full expression, so the data pointer stays
    // valid during the call.
    std::string expected = base64_encode(reinterpret_cast<const unsigned char*>(rawZlib(value).data()),
                                         static_cast<std::uint32_t>(rawZlib(value).size()));
    EXPECT_EQ(codec()->compress(value), expected);
}

TEST(PlatformCodec, LenientReadingNeverFails) {
    struct Case {
        const char* text;
        const char* value;
    };
    // Decoding stops at the first character outside the alphabet, and what was read so far must be
    // a complete zlib stream. The stream of "abc" has 11 bytes: 15 characters without padding
    // still hold all of them, while 14 characters give only 10 and cut the checksum. Every failure
    // reads as the empty string, just like a stored empty value.
    const Case cases[] = {
        {"", ""},
        {"5", ""},                                 // one character gives no byte
        {"abc", ""},                               // two bytes that are no zlib header
        {"123", ""},                               // a plain saved number
        {"eNpLTEoGAAJNASc", "abc"},                // padding left off
        {"eNpLTEoGAAJNASc=garbage", "abc"},        // anything after the padding
        {"eNpLTEoGAAJNASc=\n", "abc"},
        {"eNpLTEo GAAJNASc=", ""},                 // a space ends decoding: the stream is cut
        {"eNpLTEoG\nAAJNASc=", ""},
        {"eNpLTEoGAAJNAS", ""},                    // cut before the checksum
        {"eNpLTEoGAAJNBSc=", ""},                  // damaged checksum
        {"H4sIAAAAAAAAA0tMSgYAwkEkNQMAAAA=", ""},  // gzip, not zlib
        {"====", ""},
        {"\xff\xfe", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(codec()->deCompress(c.text), c.value) << "text: " << c.text;
}

TEST(PlatformCodec, Base64DecoderReadsTheReadablePrefix) {
    struct Case {
        const char* text;
        std::string bytes;
    };
    // Each character adds six bits and only full bytes come out: "QUJDR" holds 30 bits, so three
    // bytes and six unused bits. In "QR==" the first eight of twelve bits form "A" and the last
    // four are ignored.
    const Case cases[] = {
        {"", ""},       {"QQ==", "A"},   {"QUI=", "AB"}, {"QUJD", "ABC"}, {"QUJDRA", "ABCD"},
        {"QUJDR", "ABC"}, {"QUJD RA==", "ABC"}, {"QUJD=RA==", "ABC"}, {"QR==", "A"},  // low bits dropped
        {"+/+/", "\xfb\xff\xbf"}, {"QUJD\xc3\xa9RA", "ABC"},  // bytes above 127 are foreign too
    };
    for (const Case& c : cases) EXPECT_EQ(base64_decode(c.text), c.bytes) << "text: " << c.text;
    EXPECT_EQ(codec()->base64_decompress_string(""), "");
    EXPECT_EQ(codec()->base64_compress_string(std::string("\0\1\2", 3)), "AAEC");
}

TEST(PlatformCodec, RandomBytesWithZerosRoundTrip) {
    std::mt19937 rng(20261227);
    std::uniform_int_distribution<int> length(0, 600);
    for (int i = 0; i < 200; ++i) {
        const std::string value = randomBytes(rng, static_cast<size_t>(length(rng)), true);
        const std::string stored = codec()->compress(value);
        ASSERT_EQ(codec()->deCompress(stored), value) << "length " << value.size();
        // The plain Base64 pair is checked without zlib as well, since it has no checksum that
        // would reveal a wrong byte.
        ASSERT_EQ(codec()->base64_decompress_string(codec()->base64_compress_string(value)), value);
    }
}

TEST(PlatformCodec, StreamLongerThanTenKilobytesIsEncodedWhole) {
    std::mt19937 rng(7);
    const std::string value = randomBytes(rng, 30000, true);  // incompressible
    const std::string stream = codec()->zLib_compress_string(value, 9);
    // Makes sure the sample really is longer than the size this test is about; otherwise the
    // checks below would prove little.
    ASSERT_GT(stream.size(), 10240u);
    const std::string stored = codec()->compress(value);
    // Base64 writes four characters for each started group of three bytes: 11 bytes would give (11
    // + 2) / 3 * 4 = 16.
    EXPECT_EQ(stored.size(), (stream.size() + 2) / 3 * 4);
    EXPECT_EQ(base64_decode(stored), stream);
    EXPECT_EQ(codec()->deCompress(stored), value);

    const std::string twin = codec()->base64_compress_string(value);
    EXPECT_EQ(codec()->base64_decompress_string(twin), value);
}

TEST(PlatformCodec, LongValuesComeBackThroughSeveralPasses) {
    std::string value;
    while (value.size() < 200000) value += "the cross-promotion document repeats itself; ";
    const std::string stored = codec()->compress(value);
    // The stored text is short although the value exceeds 200000 bytes, so the output size cannot
    // be estimated from the input and has to grow while reading.
    EXPECT_LT(stored.size(), 10240u);
    EXPECT_EQ(codec()->deCompress(stored), value);
    // A stream bigger than one 32 KiB output pass, too.
    std::mt19937 rng(11);
    const std::string noise = randomBytes(rng, 100000, true);
    EXPECT_EQ(codec()->deCompress(codec()->compress(noise)), noise);
}

TEST(PlatformCodec, BytesAfterTheStreamAreIgnored) {
    const std::string stream = rawZlib("abc") + std::string("\0trailing", 9);
    EXPECT_EQ(codec()->zLib_decompress_string(stream), "abc");
    EXPECT_EQ(codec()->zLib_decompress_string(""), "");
    // Five of the eleven bytes are an unfinished stream, and no partial text may come back for it.
    EXPECT_EQ(codec()->zLib_decompress_string(rawZlib("abc").substr(0, 5)), "");
}

TEST(PlatformCodec, ZlibFailureThrowsWithItsMessage) {
    try {
        codec()->zLib_compress_string("abc", 42);  // no such level
        // FAIL returns from the test and throws nothing, so the handler below cannot swallow it.
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "deflateInit failed while compressing.");
    }
    // Every level zlib knows gives a stream that reads back.
    for (int level = -1; level <= 9; ++level) {
        // Level -1 is zlib's default and 0 stores the data uncompressed; reading back does not
        // need to know the level.
        EXPECT_EQ(codec()->zLib_decompress_string(codec()->zLib_compress_string("value", level)), "value");
    }
}

namespace {

// The decoding rule spelt out character by character, to hold the fast decoder to.
std::string referenceBase64Decode(const std::string& text) {
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned bits = 0;
    int count = 0;
    for (char c : text) {
        const size_t at = alphabet.find(c);
        if (c == '\0' || at == std::string::npos) break;
        // Old bits fall off the top of the unsigned value harmlessly, since only the lowest count
        // bits are still needed.
        bits = (bits << 6) | static_cast<unsigned>(at);
        count += 6;
        // At most six bits wait before a character is added, so there are never more than twelve
        // here and one byte per character is enough.
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return out;
}

} // namespace

TEST(PlatformCodec, OnePassBase64DecodingFollowsTheRuleForAnyText) {
    std::mt19937 rng(424242);
    const std::string foreign = "= \n\r\t-_.\xc3\x80";
    std::uniform_int_distribution<int> length(0, 90);
    for (int i = 0; i < 2000; ++i) {
        const std::string bytes = randomBytes(rng, static_cast<size_t>(length(rng)), true);
        std::string text = base64_encode(reinterpret_cast<const unsigned char*>(bytes.data()),
                                         static_cast<std::uint32_t>(bytes.size()));
        // Odd rounds overwrite one character, so the text may break off anywhere, even at its
        // start.
        if (i % 2 && !text.empty()) {  // a foreign character somewhere
            std::uniform_int_distribution<size_t> at(0, text.size() - 1), which(0, foreign.size() - 1);
            text[at(rng)] = foreign[which(rng)];
        }
        // Encoded text that is not empty has at least four characters, so removing up to three
        // cannot go below zero.
        if (i % 3 == 0 && !text.empty()) text.resize(text.size() - static_cast<size_t>(i % 4));  // cut
        ASSERT_EQ(base64_decode(text), referenceBase64Decode(text)) << "text: " << text;
    }
}

TEST(PlatformCodec, ReusedStreamStatesGiveTheBytesOfFreshOnes) {
    // Values of many sizes, with damaged texts read in between: each stored form must
    // equal zlib's fresh level-9 stream of the value, and read back whole.
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> length(0, 3000);
    for (int i = 0; i < 150; ++i) {
        std::string value = randomBytes(rng, static_cast<size_t>(length(rng)), true);
        // Every third value is mostly one repeated letter, so strongly compressible and nearly
        // incompressible data take turns on the same stream state.
        if (i % 3 == 0) value = std::string(value.size(), 'a') + value.substr(0, value.size() / 4);
        const std::string fresh = rawZlib(value);
        const std::string stored = codec()->compress(value);
        ASSERT_EQ(stored, base64_encode(reinterpret_cast<const unsigned char*>(fresh.data()),
                                        static_cast<std::uint32_t>(fresh.size())))
            << "length " << value.size();
        ASSERT_EQ(codec()->deCompress(stored), value);
        // Half a stream leaves the decoder waiting for more input. The next round only succeeds if
        // that state is cleared before it is used again.
        EXPECT_EQ(codec()->deCompress(stored.substr(0, stored.size() / 2)), "");  // cut: left mid-stream
        // The first two bytes are a valid zlib header, but the next one announces a reserved block
        // type, so the failure happens inside the deflate data and not at the header.
        EXPECT_EQ(codec()->zLib_decompress_string("\x78\x9c\xff\xff"), "");         // damaged deflate data
    }
    // After all those rounds the two shortest known values must still give exactly the bytes of a
    // first use.
    EXPECT_EQ(codec()->compress("abc"), "eNpLTEoGAAJNASc=");
    EXPECT_EQ(codec()->compress(""), "eNoDAAAAAAE=");
}
