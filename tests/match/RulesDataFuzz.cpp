// Fuzz entry of the three rules data readers: any bytes, read as each of the three files,
// must give tables (possibly empty) and never crash, assert or recurse without bound.
//
// Built only by a libFuzzer build that defines GAME_RULES_FUZZER (clang), e.g. against the
// libraries of a normal build in build/ (one command, its parts on the lines below):
//   B=build; clang++ -std=c++17 -g -O1 -fsanitize=fuzzer -DGAME_RULES_FUZZER -I.
//       tests/match/RulesDataFuzz.cpp $B/match/libmatch.a $B/board/libboard.a
//       $B/services/libservices.a $B/board/libboard.a $B/services/libservices.a
//       $B/platform/libplatform.a $B/engine/libengine.a $B/libtinyxml2_patched.a
//       -ljansson -lz -lSDL2_ttf -lSDL2_image -lSDL2 -o rules-data-fuzz
//   ./rules-data-fuzz -max_total_time=60 CORPUS   (seed it with the shipped Resources/data/*.json)
// In every other build this file is empty.
#ifdef GAME_RULES_FUZZER

#include "engine/base/Log.h"
#include "match/RulesData.h"
#include "services/TextForms.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (int threshold : RulesData::parseSpecialGemThresholds(text))
        if (threshold < 1) __builtin_trap();
    RulesData::parseBombExplosions(text);
    const engine::ValueMap tables = RulesData::parseScoreTables(text);
    // Ranges of the chain-position table never overlap.
    auto gem = tables.find("gem");
    if (gem == tables.end()) return 0;
    auto normal = gem->second.asValueMap().find("normal");
    if (normal == gem->second.asValueMap().end()) return 0;
    std::vector<engine::Vec2> ranges;
    for (const auto& entry : normal->second.asValueMap()) {
        const engine::Vec2 range = strToPoint(entry.first);
        for (const engine::Vec2& other : ranges)
            if (range.x <= other.y && other.x <= range.y) __builtin_trap();
        ranges.push_back(range);
    }
    return 0;
}

#endif
