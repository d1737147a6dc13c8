// The string cipher: XXTEA + Base64 with optional filler.
#include "engine/base/Base64.h"
#include "engine/base/Random.h"
#include "platform/KvEncodeManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

namespace {

KvEncodeManager* cipher() { return KvEncodeManager::getInstance(); }

// Without allowZero the bytes lie in 1 to 255. The round trips need that, because the cipher ends
// texts and keys at their first zero byte. The distribution draws int since the standard does not
// allow character types there.
std::string randomText(std::mt19937& rng, size_t length, bool allowZero) {
    std::uniform_int_distribution<int> byte(allowZero ? 0 : 1, 255);
    std::string out(length, '\0');
    for (char& c : out) c = static_cast<char>(byte(rng));
    return out;
}

// The cipher draws its filler from a shared random engine, so it is reset on both sides of each
// test to keep a seed from leaking into another one.
class PlatformCipher : public ::testing::Test {
protected:
    void SetUp() override { engine::random::reset(); }
    void TearDown() override { engine::random::reset(); }
};

} // namespace

// Fixed results pin the format itself; a round trip would still pass if both directions changed
// together. The second key has 19 characters, of which the first 16 count.
TEST_F(PlatformCipher, KnownCipherTexts) {
    // Little-endian words, the byte count as an extra word, key padded or cut to 16 bytes.
    EXPECT_EQ(cipher()->encryptString("abc", "key", false), "EpnQVCMygwI=");
    EXPECT_EQ(cipher()->encryptString("Zumi Bramble", "0123456789abcdefXYZ", false), "ZjyYNXe+J+H9mtNoCfZWlw==");
    EXPECT_EQ(cipher()->encryptString("hello world!", "", false), "U/IRYfPCjVLv1Ye9IAoGwA==");
    // The empty text is the lone, unencrypted length word.
    EXPECT_EQ(cipher()->encryptString("", "any key", false), "AAAAAA==");
    EXPECT_EQ(cipher()->decryptString("AAAAAA==", "any key", false), "");
}

TEST_F(PlatformCipher, SeededRoundTripsOfTextsAndKeys) {
    std::mt19937 rng(424242);
    std::uniform_int_distribution<int> textLength(1, 300);
    // Key lengths from 0 to 24 cover empty, padded, exact and cut keys. Odd rounds use filler, and
    // decryption must be given the same flag as encryption.
    std::uniform_int_distribution<int> keyLength(0, 24);
    for (int i = 0; i < 400; ++i) {
        const std::string text = randomText(rng, static_cast<size_t>(textLength(rng)), false);
        const std::string key = randomText(rng, static_cast<size_t>(keyLength(rng)), false);
        const bool filler = (i % 2) == 1;
        const std::string encrypted = cipher()->encryptString(text, key, filler);
        ASSERT_EQ(cipher()->decryptString(encrypted, key, filler), text) << "case " << i << ", length " << text.size();
    }
}

TEST_F(PlatformCipher, CipherTextLengths) {
    for (const char* text : {"a", "ab", "abc", "abcd"}) {
        // One to four bytes fill one data word, and the length word makes it 8 bytes, or 12 Base64
        // characters. Filler adds 16 characters in front and 8 behind, giving 36. A fifth byte
        // needs another word: 12 bytes, 16 characters.
        EXPECT_EQ(cipher()->encryptString(text, "k", false).size(), 12u) << text;
        EXPECT_EQ(cipher()->encryptString(text, "k", true).size(), 36u) << text;
    }
    EXPECT_EQ(cipher()->encryptString("abcde", "k", false).size(), 16u);
}

TEST_F(PlatformCipher, FillerComesFromTheSharedRandomEngine) {
    engine::random::seed(5);
    const std::string first = cipher()->encryptString("secret", "key", true);
    const std::string second = cipher()->encryptString("secret", "key", true);
    const std::string plain = cipher()->encryptString("secret", "key", false);
    ASSERT_EQ(first.size(), plain.size() + 24);
    EXPECT_EQ(first.substr(16, plain.size()), plain);
    EXPECT_EQ(second.substr(16, plain.size()), plain);
    const std::string filler = KvEncodeManager::FILLER;
    ASSERT_EQ(filler.size(), 86u);

    // The two draws, i then j, each uniform on [1, 66].
    engine::random::seed(5);
    // Seeding again replays the draws of the first encryption. Range and order must match the
    // cipher's own, or the positions differ. The largest draw still fits, as 66 + 16 = 82 stays
    // within the 86 filler characters.
    std::uniform_int_distribution<int> draw(1, 66);
    const int i = draw(engine::random::engine());
    const int j = draw(engine::random::engine());
    EXPECT_EQ(first.substr(0, 16), filler.substr(static_cast<size_t>(i), 16));
    EXPECT_EQ(first.substr(first.size() - 8), filler.substr(static_cast<size_t>(j), 8));
    EXPECT_EQ(cipher()->decryptString(first, "key", true), "secret");
    EXPECT_EQ(cipher()->decryptString(second, "key", true), "secret");
}

TEST_F(PlatformCipher, KeysAndTextsEndAtTheirFirstZeroByte) {
    const std::string key16 = "0123456789abcdef";
    const std::string encrypted = cipher()->encryptString("text", key16 + "tail", false);
    EXPECT_EQ(encrypted, cipher()->encryptString("text", key16, false));
    EXPECT_EQ(cipher()->decryptString(encrypted, key16 + "other", false), "text");
    // The explicit length 5 keeps the zero byte in the string; a plain literal would already end
    // at "ab" and prove nothing.
    EXPECT_EQ(cipher()->encryptString("text", std::string("ab\0cd", 5), false),
              cipher()->encryptString("text", "ab", false));
    // A zero byte inside the text ends it.
    const std::string withZero = cipher()->encryptString(std::string("ab\0cd", 5), "k", false);
    EXPECT_EQ(cipher()->decryptString(withZero, "k", false), "ab");
}

TEST_F(PlatformCipher, WrongKeysAndDamagedTextsGiveNothing) {
    std::mt19937 rng(99);
    int wrong = 0;
    for (int i = 0; i < 100; ++i) {
        const std::string text = randomText(rng, 40, false);
        const std::string encrypted = cipher()->encryptString(text, "right key", false);
        if (!cipher()->decryptString(encrypted, "wrong key", false).empty()) ++wrong;
        // Forty bytes make 11 words with the length, so 44 bytes. Cutting the last four characters
        // leaves 42 bytes, which is no whole number of words.
        EXPECT_EQ(cipher()->decryptString(encrypted.substr(0, encrypted.size() - 4), "right key", false), "");
    }
    EXPECT_LE(wrong, 2);  // the length check lets about 1 in 10^9 through
    // Each text is read in both modes. The first four are shorter than the 24 filler characters,
    // so there is not even room for the filler.
    for (const char* text : {"", "!", "AAAA", "not base64 at all", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"}) {
        EXPECT_EQ(cipher()->decryptString(text, "key", false), "") << text;
        EXPECT_EQ(cipher()->decryptString(text, "key", true), "") << text;
    }
}

TEST_F(PlatformCipher, ByteLevelFunctions) {
    std::uint32_t count = 0;
    const unsigned char bytes[] = {1, 2, 3, 4, 5};
    // The third argument asks for the extra length word: five bytes fill two words, zero-padded,
    // and the third holds 5.
    std::uint32_t* words = KvEncodeManager::xxtea_to_long_array(bytes, 5, 1, &count);
    ASSERT_EQ(count, 3u);
    EXPECT_EQ(words[0], 0x04030201u);
    EXPECT_EQ(words[1], 0x05u);
    EXPECT_EQ(words[2], 5u);
    std::uint32_t length = 0;
    unsigned char* back = KvEncodeManager::xxtea_to_byte_array(words, count, 1, &length);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(length, 5u);
    // A zero byte follows the data but is not counted in length.
    EXPECT_EQ(back[5], 0);
    std::free(back);
    // A stored length outside 4c-7..4c-4 is refused, a lone length word always.
    words[2] = 9;
    EXPECT_EQ(KvEncodeManager::xxtea_to_byte_array(words, count, 1, &length), nullptr);
    words[2] = 4;
    EXPECT_EQ(KvEncodeManager::xxtea_to_byte_array(words, count, 1, &length), nullptr);
    std::uint32_t lone = 0;
    EXPECT_EQ(KvEncodeManager::xxtea_to_byte_array(&lone, 1, 1, &length), nullptr);
    std::free(words);

    unsigned char* key = KvEncodeManager::fix_key_length(reinterpret_cast<const unsigned char*>("abc"), 3);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(key), 16), std::string("abc") + std::string(13, '\0'));
    std::free(key);

    std::uint32_t outLength = 99;
    unsigned char* encrypted =
        KvEncodeManager::xxtea_encrypt(bytes, 5, reinterpret_cast<const unsigned char*>("k"), 1, &outLength);
    ASSERT_EQ(outLength, 12u);
    std::uint32_t plainLength = 99;
    unsigned char* plain =
        KvEncodeManager::xxtea_decrypt(encrypted, outLength, reinterpret_cast<const unsigned char*>("k"), 1, &plainLength);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(plain), plainLength), std::string("\1\2\3\4\5", 5));
    std::free(encrypted);
    std::free(plain);
    // plainLength still holds 5 from the call above, so the 0 below shows that it is written even
    // when nothing is returned.
    EXPECT_EQ(KvEncodeManager::xxtea_decrypt(bytes, 0, bytes, 1, &plainLength), nullptr);
    EXPECT_EQ(plainLength, 0u);

    std::uint32_t one = 7;
    const std::uint32_t k[4] = {1, 2, 3, 4};
    // XXTEA mixes each word with its neighbours and needs at least two, so a single word stays as
    // it is. This is why the empty text's length word is stored in the clear.
    KvEncodeManager::xxtea_long_encrypt(&one, 1, k);
    EXPECT_EQ(one, 7u);
}
