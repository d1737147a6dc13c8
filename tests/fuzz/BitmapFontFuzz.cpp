// The .fnt reader on any bytes: a font parses or is refused, and a parsed font
// measures text with its glyphs and kerning.

#include "FuzzSupport.h"

#include "engine/render/BMFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string content = fuzz::text(data, size);
    engine::BMFont font;
    if (font.parse(content, "fonts/fuzz.fnt")) {
        font.measure(engine::utf8ToUtf32("0123456789 +-x\nAbc"));
        font.measure(engine::utf8ToUtf32(content.substr(0, 64)));
    }
    return 0;
}
