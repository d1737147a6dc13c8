// The save-value codec: any stored text decodes (to "" when damaged), and any value
// reads back exactly after encoding.

#include "FuzzSupport.h"

#include "platform/KvUtils.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KvUtils* codec = KvUtils::getInstance();
    const std::string input = fuzz::text(data, size);
    codec->deCompress(input);
    codec->base64_decompress_string(input);
    codec->zLib_decompress_string(input);
    if (codec->deCompress(codec->compress(input)) != input) std::abort();
    return 0;
}
