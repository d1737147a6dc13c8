/*
 * Keeps file bytes and spare nodes per path in two file-level tables and serves node requests from
 * them. A request first takes a waiting spare; otherwise it builds a node from the cached bytes,
 * reading the file if they are not there yet. The tables have no lock, so calls must not overlap
 * between threads.
 */
#include "engine/layout/LayoutNodeCache.h"

#include "engine/base/Random.h"
#include "engine/base/RefVector.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Node.h"
#include "engine/services/FileUtils.h"

#include <map>
#include <random>

namespace engine {
namespace {

// Inserting into a std::map does not move its other entries, so a pointer from bytesFor survives
// the loading of further paths.
std::map<std::string, std::vector<unsigned char>> cachedBytes;
std::map<std::string, RefVector<Node>> spareNodes;

// The path's cached bytes, read on the first request; null when the file gives none.
const std::vector<unsigned char>* bytesFor(const std::string& path) {
    auto cached = cachedBytes.find(path);
    if (cached == cachedBytes.end()) {
        if (!LayoutNodeCache::addData(path)) return nullptr;
        cached = cachedBytes.find(path);
    }
    return &cached->second;
}

} // namespace

Node* LayoutNodeCache::getNode(const std::string& path, bool withTimeline) {
    auto spare = spareNodes.find(path);
    if (spare != spareNodes.end() && !spare->second.empty()) {
        Node* node = spare->second.front();
        // Keep the node alive for the caller before the store lets go of it.
        node->retain();
        node->autorelease();
        // Spares leave from the front and join at the back, so the one stored longest is served
        // first. withTimeline is not consulted on this branch.
        spare->second.erase(0);
        node->setVisible(true);
        return node;
    }
    const std::vector<unsigned char>* cached = bytesFor(path);
    if (!cached || cached->empty()) return nullptr;
    const std::vector<unsigned char>& bytes = *cached;
    Node* node = LayoutLoader::createNodeFromBytes(bytes, path);
    if (!node || !withTimeline) return node;
    Timeline* timeline = LayoutLoader::createTimeline(bytes, path);
    if (timeline && timeline->getDuration() >= 1) {
        node->runAction(timeline);
        std::uniform_int_distribution<int> tags(kFirstTimelineTag, kLastTimelineTag);
        const int tag = tags(random::engine());
        timeline->setTag(tag);
        // Replaces any tag the layout itself gave its root node.
        node->setTag(tag);
    }
    return node;
}

bool LayoutNodeCache::addData(const std::string& path) {
    std::vector<unsigned char> bytes = FileUtils::getInstance()->getDataFromFile(path);
    // A failed read leaves no entry, so the next request for the path tries the file again.
    if (bytes.empty()) return false;
    cachedBytes[path] = std::move(bytes);
    return true;
}

std::vector<unsigned char> LayoutNodeCache::getData(const std::string& path) {
    const std::vector<unsigned char>* cached = bytesFor(path);
    return cached ? *cached : std::vector<unsigned char>{};
}

// Changes only the node's visibility; any other state the caller gave it is still there when
// getNode hands it out.
void LayoutNodeCache::addToStore(const std::string& path, Node* node) {
    if (!node) return;
    node->setVisible(false);
    spareNodes[path].pushBack(node);
}

void LayoutNodeCache::clearStore() { spareNodes.clear(); }

} // namespace engine
