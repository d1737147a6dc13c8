// The board's names for the engine's layout node cache.
#include "board/Factory.h"

#include "engine/layout/LayoutNodeCache.h"

// The calls here pass their arguments on unchanged and keep nothing themselves, so code using the
// cache directly shares the same spares and bytes.
engine::Node* Factory::getNodeCSB(const std::string& path, const bool& flag) {
    return engine::LayoutNodeCache::getNode(path, flag);
}

bool Factory::addDataCSB(const std::string& path) { return engine::LayoutNodeCache::addData(path); }

std::vector<unsigned char> Factory::getDataCSB(const std::string& path) {
    return engine::LayoutNodeCache::getData(path);
}

void Factory::addToStore(const std::string& path, engine::Node* node) {
    engine::LayoutNodeCache::addToStore(path, node);
}

// The object pools stay filled, as they sit in a separate table.
void Factory::clear() { engine::LayoutNodeCache::clearStore(); }
