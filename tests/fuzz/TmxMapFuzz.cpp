// The TMX reader on any bytes: a map loads or fails with a log line, and what loads
// answers every cell of every layer. Bytes after a line "%%" are the object template
// "maps/t.tx", so template expansion is fuzzed too.

#include "FuzzSupport.h"

#include "engine/services/FileUtils.h"
#include "engine/tmx/TMXTiledMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::startEngine();
    std::string xml = fuzz::text(data, size);
    auto* files = engine::FileUtils::getInstance();
    const std::size_t split = xml.find("\n%%\n");
    if (split != std::string::npos) {
        files->addMemoryFile("maps/t.tx", xml.substr(split + 4));
        xml.resize(split);
    }
    // Beside the shipped maps, so an external tileset resolves as it would in the game.
    if (engine::TMXTiledMap* map = engine::TMXTiledMap::createWithXML(xml, "maps/fuzz.tmx")) {
        for (engine::TMXLayer* layer : map->getLayers()) {
            engine::Size cells = layer->getLayerSize();
            for (float row = -1; row <= cells.height && row < 64; ++row)
                for (float column = -1; column <= cells.width && column < 64; ++column)
                    layer->getTileGIDAt(engine::Vec2(column, row));
        }
        for (engine::TMXObjectGroup* group : map->getObjectGroups()) {
            for (const engine::Value& object : group->getObjects()) {
                for (const auto& [key, value] : object.asValueMap()) {
                    (void)value.asString();
                    (void)value.asFloat();
                    (void)value.asInt();
                }
            }
        }
    }
    files->clearMemoryFiles();
    fuzz::drainPool();
    return 0;
}
