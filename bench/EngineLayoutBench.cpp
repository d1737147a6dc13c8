// Layouts and tile maps: building a 60-node layout (with its timeline) from bytes in
// memory, as the layout cache does on every request, and loading an 8 by 50 map with
// two tile layers (CSV and base64+zlib) and three object groups.
#include "engine/base/Base64.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/services/FileUtils.h"
#include "engine/tmx/TMXTiledMap.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace {

// 1 root + 5 groups of 10 widgets + 4 more = 60 nodes, with tracks on the groups.
std::vector<unsigned char> sixtyNodeLayout() {
    // The JSON is joined from fragments, so brackets opened in one piece are closed in a later
    // one; the children list opened here ends after the listview.
    std::string json = R"({"root": {"kind": "node", "name": "root", "size": [720, 1280], "children": [)";
    // One kind for each of the ten widgets in a group, so the inner loop's bound must match this
    // list's length.
    const char* kinds[] = {"button", "text", "bmtext", "image", "sprite", "loadingbar",
                           "panel", "node", "text", "button"};
    for (int g = 0; g < 5; ++g) {
        json += R"({"kind": "node", "name": "group)" + std::to_string(g) + R"(", "position": [360, )" +
                std::to_string(200 * g) + R"(], "children": [)";
        for (int i = 0; i < 10; ++i) {
            // Every kind gets the same set of properties, whether or not it has a use for them.
            // The names _w0 to _w9 repeat in each group; only the group names are unique, and the
            // tracks refer to those.
            json += R"({"kind": ")" + std::string(kinds[i]) + R"(", "name": "_w)" + std::to_string(i) +
                    R"(", "position": [)" + std::to_string(i * 10) + R"(, 5], "anchor": [0.5, 0.5], "opacity": 200,)"
                    R"( "text": "123", "fontSize": 24, "title": "OK", "percent": 50, "color": "#FFEEDD"})";
            // JSON allows no comma after the last element. The groups below always end with one
            // because four more children follow them.
            if (i < 9) json += ",";
        }
        json += "]},";
    }
    json += R"({"kind": "particle", "name": "fx"}, {"kind": "node", "name": "a"}, {"kind": "node", "name": "b"},)"
            R"({"kind": "listview", "name": "list"}]},)";
    json += R"("timeline": {"duration": 60, "clips": [{"name": "in", "start": 0, "end": 30},)"
            R"({"name": "out", "start": 30, "end": 60}], "tracks": [)";
    for (int g = 0; g < 5; ++g) {
        // A key starts with its time: each group goes from y -400 to 640 at x 360 and from opacity
        // 0 to 255 between 0 and 30, the span of the "in" clip.
        json += R"({"node": "group)" + std::to_string(g) +
                R"(", "position": [[0, 360, -400], [30, 360, 640]], "opacity": [[0, 0], [30, 255]]})";
        if (g < 4) json += ",";
    }
    json += "]}}";
    return std::vector<unsigned char>(json.begin(), json.end());
}

// Counts the node itself plus all its descendants, so a leaf gives 1 and a group of ten leaves 11;
// the layout is then 1 + 5 * 11 + 4 = 60. The node must not be null.
int countNodes(const engine::Node* node) {
    int count = 1;
    for (const engine::Node* child : node->getChildren()) count += countNodes(child);
    return count;
}

void BM_LayoutFromBytes(benchmark::State& state) {
    engine::setLogSink([](const std::string&) {});  // missing fonts and pictures are expected
    const std::vector<unsigned char> bytes = sixtyNodeLayout();
    // Checked before timing, so a loader that drops or adds nodes cannot quietly change the
    // workload.
    if (countNodes(engine::LayoutLoader::createNodeFromBytes(bytes, "bench/layout.csb")) != 60) {
        // No return is needed: a state already skipped gives the loop no iterations, and control
        // still reaches the line that replaces the log sink.
        state.SkipWithError("the benchmark layout does not have 60 nodes");
    }
    for (auto _ : state) {
        engine::Node* node = engine::LayoutLoader::createNodeFromBytes(bytes, "bench/layout.csb");
        engine::Timeline* timeline = engine::LayoutLoader::createTimeline(bytes, "bench/layout.csb");
        benchmark::DoNotOptimize(node);
        benchmark::DoNotOptimize(timeline);
        // Draining each round releases the autoreleased objects, so they don't pile up over the
        // iterations; the cost of freeing them is part of the measured time.
        engine::AutoreleasePool::current().drain();
    }
    engine::setLogSink(nullptr);
}
BENCHMARK(BM_LayoutFromBytes);

// Encodes tile ids as TMX layer data expects: four bytes each, lowest first, then zlib, then
// base64. Id 17 becomes the bytes 17, 0, 0, 0, and 400 cells make 1600 bytes before packing.
std::string zlibBase64(const std::vector<uint32_t>& gids) {
    std::vector<unsigned char> raw;
    for (uint32_t gid : gids) {
        for (int b = 0; b < 4; ++b) raw.push_back(static_cast<unsigned char>(gid >> (8 * b)));
    }
    // Holds the worst-case capacity going in and the real packed length after compress, so only
    // that many bytes are encoded and the unused tail is left out.
    uLongf size = compressBound(raw.size());
    std::vector<unsigned char> packed(size);
    compress(packed.data(), &size, raw.data(), raw.size());
    std::string text;
    engine::base64Encode(packed.data(), size, text);
    return text;
}

std::string eightByFiftyMap() {
    const int w = 8, h = 50;
    std::vector<uint32_t> gems, blocks;
    std::string csv;
    for (int i = 0; i < w * h; ++i) {
        gems.push_back(1 + i % 4);
        // In TMX 0 means an empty cell, so 134 of the 400 cells hold a block.
        blocks.push_back(i % 3 == 0 ? 17 : 0);
        // A line breaks after each eighth value, and the last value has no comma, which would
        // otherwise announce one more cell.
        csv += std::to_string(gems.back()) + (i + 1 < w * h ? (i % w == w - 1 ? ",\n" : ",") : "\n");
    }
    // The text must start right at the opening bracket, since an XML declaration may have nothing
    // before it. Quotes inside the JSON property values are written as entities because they sit
    // in quoted attributes.
    std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" renderorder="right-down" width="8" height="50" tilewidth="64" tileheight="64" infinite="0">
 <properties>
  <property name="random" value="{&quot;gem&quot;:{&quot;1&quot;:25,&quot;2&quot;:25}}"/>
  <property name="mission" value="{&quot;score&quot;:1500}"/>
 </properties>
 <tileset firstgid="1" name="board" tilewidth="64" tileheight="64" tilecount="64" columns="8">
  <image source="board_tiles.png" width="512" height="512"/>
 </tileset>
 <layer id="1" name="gems" width="8" height="50">
  <data encoding="csv">
)" + csv + R"(</data>
 </layer>
 <layer id="2" name="blocks" width="8" height="50">
  <data encoding="base64" compression="zlib">
   )" + zlibBase64(blocks) + R"(
  </data>
 </layer>
)";
    const char* groups[] = {"value", "paths", "tg"};
    // Runs on across the three groups, so the ids 1 to 60 stay unique in the map.
    int id = 1;
    for (const char* group : groups) {
        xml += std::string(" <objectgroup name=\"") + group + "\">\n";
        for (int i = 0; i < 20; ++i) {
            // Objects sit at cell centres, one row down each time, with the column wrapping after
            // eight: i = 9 gives x 96, y 608.
            xml += "  <object id=\"" + std::to_string(id++) + "\" name=\"" + std::to_string(i) +
                   "\" type=\"cage\" x=\"" + std::to_string(32 + 64 * (i % 8)) + "\" y=\"" +
                   std::to_string(32 + 64 * i) + "\">\n   <properties><property name=\"hp\" value=\"3\"/></properties>\n";
            // Polyline points are offsets from the object's own position, not map coordinates.
            if (std::string(group) == "paths") xml += "   <polyline points=\"0,0 64,0 64,-64 128,-64\"/>\n";
            xml += "  </object>\n";
        }
        xml += " </objectgroup>\n";
    }
    return xml + "</map>\n";
}

void BM_TmxMapEightByFifty(benchmark::State& state) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Registered once before the loop under the name the map is created from, so building the text
    // is not timed.
    files->addMemoryFile("bench/map_8x50.tmx", eightByFiftyMap());
    for (auto _ : state) {
        engine::TMXTiledMap* map = engine::TMXTiledMap::create("bench/map_8x50.tmx");
        if (!map) {
            state.SkipWithError("the benchmark map does not load");
            // The range loop does not stop by itself after an error inside it; break also lets the
            // memory files be cleared.
            break;
        }
        benchmark::DoNotOptimize(map);
        engine::AutoreleasePool::current().drain();
    }
    files->clearMemoryFiles();
}
BENCHMARK(BM_TmxMapEightByFifty);

} // namespace
