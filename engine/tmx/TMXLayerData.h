#pragma once
// Decoding of a tile layer's <data> text into gids: CSV, base64, and base64 of a
// zlib or gzip stream. Every form must yield exactly `count` gids.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
namespace tmxdata {

// encoding: "csv" or "base64"; compression: "", "zlib" or "gzip". On failure answers
// false and says why in `error`; `gids` is then unspecified.
bool decode(const std::string& text, const std::string& encoding, const std::string& compression,
            std::size_t count, std::vector<uint32_t>& gids, std::string& error);

// The single forms, exposed for tests and for the XML <tile gid> form.
bool decodeCsv(const std::string& text, std::size_t count, std::vector<uint32_t>& gids, std::string& error);
// Inflates a zlib or gzip stream that must give exactly `expectedSize` bytes.
bool inflateExact(const std::vector<unsigned char>& in, std::size_t expectedSize, std::vector<unsigned char>& out,
                  std::string& error);

} // namespace tmxdata
} // namespace engine
