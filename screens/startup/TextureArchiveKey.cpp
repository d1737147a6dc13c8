/*
 * Turns the build's key text into four 32-bit numbers and passes them to the texture cache, but
 * only once the whole text has parsed.
 */
#include "screens/startup/TextureArchiveKey.h"

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "screens/startup/TextureArchiveKeySetting.h"

#include <cctype>

namespace texture_archive_key {

bool parse(const std::string& text, std::array<std::uint32_t, 4>& parts) {
    if (text.size() != 32) return false;
    for (std::size_t part = 0; part < 4; ++part) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 8; ++i) {
            // The cctype functions need a non-negative value, which a plain char above 127 may not
            // be, hence the cast.
            const unsigned char c = static_cast<unsigned char>(text[part * 8 + i]);
            if (!std::isxdigit(c)) return false;
            const unsigned digit = std::isdigit(c) ? unsigned(c - '0') : unsigned(std::tolower(c) - 'a' + 10);
            // Earlier digits move up four bits, so the first is the most significant: "0000001f"
            // reaches 1, then 1 * 16 + 15 = 31.
            value = (value << 4) | digit;
        }
        parts[part] = value;
    }
    return true;
}

bool apply() {
    const std::string setting = GAME_TEXTURE_ARCHIVE_KEY_TEXT;
    if (setting.empty()) return false;
    std::array<std::uint32_t, 4> parts{};
    if (!parse(setting, parts)) {
        // Says that the setting is unusable, never what it holds.
        engine::log("start-up: the texture archive key of this build is not 32 hex digits; no key is used");
        return false;
    }
    auto* textures = engine::TextureCache::getInstance();
    for (int part = 0; part < 4; ++part) textures->setArchiveKeyPart(part, parts[std::size_t(part)]);
    return true;
}

} // namespace texture_archive_key
