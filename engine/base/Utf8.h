#pragma once
// UTF-8 <-> UTF-16 conversion (standard UTF-8, characters beyond the basic plane as
// four bytes / surrogate pairs). Malformed input becomes U+FFFD, never a failure.

#include <string>

namespace engine {

std::u16string utf8ToUtf16(const std::string& text);
std::string utf16ToUtf8(const std::u16string& text);
std::string utf16ToUtf8(const char16_t* text, std::size_t length);

} // namespace engine
