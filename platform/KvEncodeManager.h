#pragma once
// A text cipher with a caller-supplied key: XXTEA (Corrected Block TEA) over the
// text's bytes plus a length word, then Base64, optionally wrapped in filler cut at
// random places from a fixed text (16 characters before, 8 after).
//
// The byte-level functions return buffers allocated with malloc, zero-terminated (the
// terminator is not counted); the caller frees them with free().

#include <cstdint>
#include <string>

class KvEncodeManager {
public:
    static KvEncodeManager* getInstance();

    std::string encryptString(const std::string& text, const std::string& key, bool withFiller);
    // "" when the text cannot be decrypted (wrong key, damaged or cut text).
    std::string decryptString(const std::string& cipherText, const std::string& key, bool withFiller);

    // Keys shorter than 16 bytes are completed with zeros; longer ones give their first 16.
    static unsigned char* xxtea_encrypt(const unsigned char* data, std::uint32_t length, const unsigned char* key,
                                        std::uint32_t keyLength, std::uint32_t* outLength);
    static unsigned char* xxtea_decrypt(const unsigned char* data, std::uint32_t length, const unsigned char* key,
                                        std::uint32_t keyLength, std::uint32_t* outLength);
    // With a key of exactly 16 bytes.
    static unsigned char* do_xxtea_encrypt(const unsigned char* data, std::uint32_t length, const unsigned char* key,
                                           std::uint32_t* outLength);
    static unsigned char* do_xxtea_decrypt(const unsigned char* data, std::uint32_t length, const unsigned char* key,
                                           std::uint32_t* outLength);
    // A new 16-byte key: the given bytes (fewer than 16), then zeros.
    static unsigned char* fix_key_length(const unsigned char* key, std::uint32_t keyLength);
    // Little-endian words of the bytes (last word zero-filled), plus the byte count as
    // an extra word when includeLength is set.
    static std::uint32_t* xxtea_to_long_array(const unsigned char* data, std::uint32_t length, int includeLength,
                                              std::uint32_t* outCount);
    // Bytes of the words. With includeLength the last word is the byte count, which
    // must lie between 4*count-7 and 4*count-4 (unsigned), else nullptr.
    static unsigned char* xxtea_to_byte_array(const std::uint32_t* words, std::uint32_t count, int includeLength,
                                              std::uint32_t* outLength);
    // In place; fewer than two words are left as they are.
    static void xxtea_long_encrypt(std::uint32_t* words, std::uint32_t count, const std::uint32_t* key);
    static void xxtea_long_decrypt(std::uint32_t* words, std::uint32_t count, const std::uint32_t* key);

    // The fixed text the filler is cut from.
    static const char* const FILLER;

private:
    KvEncodeManager() = default;
};
