#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks) that reports lengths.

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// Replaces out with the Base64 text of in[0..len); returns its length.
std::size_t base64Encode(const unsigned char* in, std::size_t len, std::string& out);

// Replaces out with the decoded bytes; returns their count. Invalid input (a length
// that is not a multiple of four, a character outside the alphabet, misplaced
// padding) gives 0 and an empty out.
std::size_t base64Decode(const char* in, std::size_t len, std::vector<unsigned char>& out);

} // namespace engine
