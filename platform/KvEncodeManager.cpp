/*
 * Turns a text into Base64 of XXTEA cipher bytes and back, with the key given on each call.
 * encryptString goes from text to byte vectors, cipher, Base64 and optional filler; decryptString
 * undoes these steps in reverse order. Both directions meet in runCipher, which packs bytes into
 * words, runs the cipher and unpacks the words again. The byte count travels as an extra last word
 * inside the cipher, and checking it after decrypting is what rejects a bad result. The class
 * keeps no state between calls, but heap buffers pass between its functions and must be freed by
 * whoever receives them.
 */
#include "platform/KvEncodeManager.h"

#include "engine/base/Base64.h"
#include "engine/base/Random.h"

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

// The step of the round sum, the usual constant of the TEA family. Encrypting adds it and
// decrypting subtracts it, so a changed value would make existing cipher texts unreadable.
constexpr std::uint32_t kDelta = 0x9e3779b9u;
constexpr std::size_t kKeyBytes = 16;
// encryptString adds the two filler pieces and decryptString cuts them off by length alone,
// without looking at their characters. Both must therefore use the same two numbers, also for
// texts wrapped earlier.
constexpr std::size_t kFillerBefore = 16;
constexpr std::size_t kFillerAfter = 8;

// XXTEA's mixing function.
inline std::uint32_t mix(std::uint32_t y, std::uint32_t z, std::uint32_t sum, std::uint32_t p, std::uint32_t e,
                         const std::uint32_t* key) {
    // e lies in 0..3, so (p & 3) ^ e does too and the key needs exactly four words. For p = 5 and
    // e = 2 the index is 1 ^ 2 = 3.
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z));
}

// Bytes up to the first zero, the rest of the length zero-filled (as C text would give).
std::vector<unsigned char> zeroAfterTerminator(const std::string& text, std::size_t length) {
    // The result has the full length wherever the zero stands. The five bytes "ab", zero, "cd"
    // give "ab" and three zeros, still five bytes; a key of 3 characters asked for at 16 gets 13
    // zeros, and one of 20 is cut to 16.
    std::vector<unsigned char> bytes(length, 0);
    for (std::size_t i = 0; i < length && i < text.size() && text[i] != '\0'; ++i) {
        bytes[i] = static_cast<unsigned char>(text[i]);
    }
    return bytes;
}

std::string takeBuffer(unsigned char* buffer, std::uint32_t length) {
    // Null is how the cipher functions report failure; here it becomes an empty text.
    if (!buffer) return std::string();
    // Built from pointer and length, so zero bytes inside the buffer survive the copy. The buffer
    // is freed here and must not be used by the caller afterwards.
    std::string out(reinterpret_cast<const char*>(buffer), length);
    std::free(buffer);
    return out;
}

} // namespace

const char* const KvEncodeManager::FILLER =
    "kV7pQz2LmR9xWc4NbT6yHs1GdJ8fUa3EoK5iPl0ZqXv-MnBrCt_YwSgDhFj+AeIuOkLs2Vz9QpRm7XcNb4TyHW";

KvEncodeManager* KvEncodeManager::getInstance() {
    // The language runs this initialisation once, even when several threads make the first call
    // together.
    static KvEncodeManager* instance = new KvEncodeManager();  // never destroyed
    return instance;
}

// ---- words and bytes ----

std::uint32_t* KvEncodeManager::xxtea_to_long_array(const unsigned char* data, std::uint32_t length,
                                                    int includeLength, std::uint32_t* outCount) {
    // Rounds up to whole words: 5 bytes give (5 + 3) / 4 = 2 words, 8 bytes also give 2.
    const std::uint32_t words = (length + 3) / 4;  // length < 2^32 - 3 for any text we get
    const std::uint32_t count = includeLength ? words + 1 : words;
    // The words must start at zero because the loop below only ORs bytes into them, which also
    // zero-fills the last word. At least one word is allocated, so null means failed allocation
    // and not empty input.
    auto* out = static_cast<std::uint32_t*>(std::calloc(count ? count : 1, sizeof(std::uint32_t)));
    if (!out) {
        *outCount = 0;
        return nullptr;
    }
    // Byte i goes to word i / 4, lowest byte first: byte 5 lands in word 1, shifted left by 8.
    for (std::uint32_t i = 0; i < length; ++i) out[i >> 2] |= static_cast<std::uint32_t>(data[i]) << ((i & 3) << 3);
    if (includeLength) out[words] = length;
    *outCount = count;
    return out;
}

unsigned char* KvEncodeManager::xxtea_to_byte_array(const std::uint32_t* words, std::uint32_t count,
                                                    int includeLength, std::uint32_t* outLength) {
    std::uint32_t length = count << 2;
    if (includeLength) {
        if (count == 0) return nullptr;
        // The stored count must need exactly the data words that are there. Three words make
        // length 12, so 5 to 8 pass: those are the byte counts that fill two data words.
        const std::uint32_t stored = words[count - 1];
        // Unsigned on purpose: for one word 4-7 wraps, so a lone length word never passes.
        if (stored < length - 7 || stored > length - 4) return nullptr;
        length = stored;
    }
    // Widened before adding 1, so the room for the terminator cannot wrap. The extra byte also
    // means that a length of 0 still asks for memory.
    auto* out = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(length) + 1));
    if (!out) return nullptr;
    for (std::uint32_t i = 0; i < length; ++i) out[i] = static_cast<unsigned char>(words[i >> 2] >> ((i & 3) << 3));
    out[length] = 0;
    *outLength = length;
    return out;
}

// ---- the cipher ----

void KvEncodeManager::xxtea_long_encrypt(std::uint32_t* v, std::uint32_t count, const std::uint32_t* key) {
    // One word has no neighbour to mix with. This happens when empty data is encrypted: its lone
    // length word, 0, passes through unchanged.
    if (count < 2) return;
    const std::uint32_t last = count - 1;
    // Short data gets more rounds: 2 words give 6 + 26 = 32, and 53 words or more give 6. The
    // decrypting side computes the same number from the same count.
    std::uint32_t rounds = 6 + 52 / count;
    std::uint32_t sum = 0;
    std::uint32_t z = v[last];
    std::uint32_t y;
    while (rounds-- > 0) {
        sum += kDelta;
        const std::uint32_t e = (sum >> 2) & 3;
        std::uint32_t p = 0;
        for (; p < last; ++p) {
            // y is the next word, not yet changed in this round; z is the previous word, already
            // changed. Decrypting relies on this exact order.
            y = v[p + 1];
            z = v[p] += mix(y, z, sum, p, e, key);
        }
        // The last word's next neighbour is word 0, which closes the ring.
        y = v[0];
        z = v[last] += mix(y, z, sum, p, e, key);
    }
}

void KvEncodeManager::xxtea_long_decrypt(std::uint32_t* v, std::uint32_t count, const std::uint32_t* key) {
    if (count < 2) return;
    const std::uint32_t last = count - 1;
    std::uint32_t rounds = 6 + 52 / count;
    // The sum that encrypting ended with, modulo 2^32. From here it steps down, so the rounds are
    // undone last to first.
    std::uint32_t sum = rounds * kDelta;
    std::uint32_t y = v[0];
    std::uint32_t z;
    while (rounds-- > 0) {
        const std::uint32_t e = (sum >> 2) & 3;
        std::uint32_t p = last;
        // Runs from the last word down to 1, then word 0 below. When word p is restored, its
        // neighbours hold the values they had when it was encrypted.
        for (; p > 0; --p) {
            z = v[p - 1];
            y = v[p] -= mix(y, z, sum, p, e, key);
        }
        z = v[last];
        y = v[0] -= mix(y, z, sum, p, e, key);
        sum -= kDelta;
    }
}

unsigned char* KvEncodeManager::fix_key_length(const unsigned char* key, std::uint32_t keyLength) {
    auto* fixed = static_cast<unsigned char*>(std::calloc(kKeyBytes, 1));
    // Longer keys are cut and shorter ones keep the zeros from calloc. A null key gives 16 zero
    // bytes.
    if (fixed && key) std::memcpy(fixed, key, keyLength < kKeyBytes ? keyLength : kKeyBytes);
    return fixed;
}

namespace {

// The data's words through one direction of the cipher and back to bytes. Encrypting
// appends the length word before the cipher; decrypting checks it afterwards.
unsigned char* runCipher(const unsigned char* data, std::uint32_t length, const unsigned char* key,
                         std::uint32_t* outLength, bool encrypting) {
    // Both counts start at 0, and a failed conversion also sets its count to 0. The key must have
    // 16 readable bytes, which the callers provide.
    std::uint32_t count = 0, keyCount = 0;
    std::uint32_t* words = KvEncodeManager::xxtea_to_long_array(data, length, encrypting ? 1 : 0, &count);
    std::uint32_t* keyWords = KvEncodeManager::xxtea_to_long_array(key, kKeyBytes, 0, &keyCount);
    unsigned char* out = nullptr;
    if (words && keyWords) {
        if (encrypting) {
            KvEncodeManager::xxtea_long_encrypt(words, count, keyWords);
        } else {
            KvEncodeManager::xxtea_long_decrypt(words, count, keyWords);
        }
        // Encrypting keeps the length word among the output bytes, so 3 bytes of data become 2
        // words and 8 cipher bytes. Decrypting consumes that word and returns the 3 bytes, or null
        // if the count does not fit.
        out = KvEncodeManager::xxtea_to_byte_array(words, count, encrypting ? 0 : 1, outLength);
    }
    // Reached on success and failure alike; free accepts null, so a half-failed allocation needs
    // no separate path.
    std::free(words);
    std::free(keyWords);
    return out;
}

} // namespace

unsigned char* KvEncodeManager::do_xxtea_encrypt(const unsigned char* data, std::uint32_t length,
                                                 const unsigned char* key, std::uint32_t* outLength) {
    *outLength = 0;
    return runCipher(data, length, key, outLength, true);
}

unsigned char* KvEncodeManager::do_xxtea_decrypt(const unsigned char* data, std::uint32_t length,
                                                 const unsigned char* key, std::uint32_t* outLength) {
    *outLength = 0;
    if (length == 0) return nullptr;
    return runCipher(data, length, key, outLength, false);
}

namespace {

using FixedKeyCipher = unsigned char* (*)(const unsigned char*, std::uint32_t, const unsigned char*, std::uint32_t*);

// Completes or cuts the key to 16 bytes, then runs the cipher with it.
unsigned char* withFixedKey(FixedKeyCipher cipher, const unsigned char* data, std::uint32_t length,
                            const unsigned char* key, std::uint32_t keyLength, std::uint32_t* outLength) {
    *outLength = 0;
    unsigned char* fixed = KvEncodeManager::fix_key_length(key, keyLength);
    if (!fixed) return nullptr;
    // The cipher copies the key into words of its own, so the fixed key can be freed as soon as
    // the call returns.
    unsigned char* out = cipher(data, length, fixed, outLength);
    std::free(fixed);
    return out;
}

} // namespace

unsigned char* KvEncodeManager::xxtea_encrypt(const unsigned char* data, std::uint32_t length,
                                              const unsigned char* key, std::uint32_t keyLength,
                                              std::uint32_t* outLength) {
    return withFixedKey(&KvEncodeManager::do_xxtea_encrypt, data, length, key, keyLength, outLength);
}

unsigned char* KvEncodeManager::xxtea_decrypt(const unsigned char* data, std::uint32_t length,
                                              const unsigned char* key, std::uint32_t keyLength,
                                              std::uint32_t* outLength) {
    return withFixedKey(&KvEncodeManager::do_xxtea_decrypt, data, length, key, keyLength, outLength);
}

// ---- texts ----

std::string KvEncodeManager::encryptString(const std::string& text, const std::string& key, bool withFiller) {
    // An embedded zero ends the text, but the stored length stays text.size(). decryptString gets
    // the zeros back and cuts there.
    const std::vector<unsigned char> data = zeroAfterTerminator(text, text.size());
    const std::vector<unsigned char> keyBytes = zeroAfterTerminator(key, kKeyBytes);
    std::uint32_t length = 0;
    // An empty text still yields 4 bytes, its length word of 0. On decrypting, that lone word
    // fails the range check and the result is again an empty string.
    unsigned char* block = do_xxtea_encrypt(data.data(), static_cast<std::uint32_t>(data.size()), keyBytes.data(), &length);
    std::string encoded;
    engine::base64Encode(block, length, encoded);
    std::free(block);
    if (!withFiller) return encoded;

    const std::string filler(FILLER);
    // The highest start is 20 before the end of FILLER, so the 16-character piece ends at least 4
    // characters inside it and substr never returns a shortened piece. FILLER must stay longer
    // than 20 characters for the draw to have a range.
    const int positions = static_cast<int>(filler.size()) - 20;
    std::uniform_int_distribution<int> draw(1, positions);
    const int before = draw(engine::random::engine());
    const int after = draw(engine::random::engine());
    return filler.substr(static_cast<size_t>(before), kFillerBefore) + encoded +
           filler.substr(static_cast<size_t>(after), kFillerAfter);
}

std::string KvEncodeManager::decryptString(const std::string& cipherText, const std::string& key, bool withFiller) {
    std::string encoded = cipherText;
    // Under 16 + 8 + 2 = 26 characters there is no room for filler around even the smallest Base64
    // group that gives a byte, so a shorter text is decoded whole. A text of 36 characters loses
    // 24 and leaves 12.
    if (withFiller && encoded.size() >= kFillerBefore + kFillerAfter + 2) {
        encoded = encoded.substr(kFillerBefore, encoded.size() - kFillerBefore - kFillerAfter);
    }
    // The whole decoded block: cipher bytes may well be zero.
    std::vector<unsigned char> block;
    const std::size_t length = engine::base64Decode(encoded.data(), encoded.size(), block);
    if (length == 0) return std::string();
    const std::vector<unsigned char> keyBytes = zeroAfterTerminator(key, kKeyBytes);
    std::uint32_t plainLength = 0;
    unsigned char* plain =
        do_xxtea_decrypt(block.data(), static_cast<std::uint32_t>(length), keyBytes.data(), &plainLength);
    std::string text = takeBuffer(plain, plainLength);
    // Texts end at their first zero byte.
    const std::size_t zero = text.find('\0');
    if (zero != std::string::npos) text.resize(zero);
    return text;
}
