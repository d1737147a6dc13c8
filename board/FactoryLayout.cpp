// The layout node cache: each layout file is read once per run, and every request
// builds a new node (and, when asked, its timeline) from the cached bytes.
#include "board/Factory.h"

#include "engine/base/RefVector.h"
#include "engine/base/Random.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Node.h"
#include "engine/services/FileUtils.h"

#include <map>
#include <random>

namespace {

std::map<std::string, std::vector<unsigned char>> _dataCSB;
std::map<std::string, engine::RefVector<engine::Node>> _totalNodes;

} // namespace

engine::Node* Factory::getNodeCSB(const std::string& path, const bool& flag) {
    auto spare = _totalNodes.find(path);
    if (spare != _totalNodes.end() && !spare->second.empty()) {
        engine::Node* node = spare->second.front();
        // Keep the node alive for the caller before the store lets go of it.
        node->retain();
        node->autorelease();
        spare->second.erase(0);
        node->setVisible(true);
        return node;
    }
    if (_dataCSB.find(path) == _dataCSB.end()) addDataCSB(path);
    auto cached = _dataCSB.find(path);
    if (cached == _dataCSB.end() || cached->second.empty()) return nullptr;
    const std::vector<unsigned char>& bytes = cached->second;
    engine::Node* node = engine::LayoutLoader::createNodeFromBytes(bytes, path);
    if (!node || !flag) return node;
    engine::Timeline* timeline = engine::LayoutLoader::createTimeline(bytes, path);
    if (timeline && timeline->getDuration() >= 1) {
        node->runAction(timeline);
        std::uniform_int_distribution<int> tags(1254, 6358);
        int tag = tags(engine::random::engine());
        timeline->setTag(tag);
        node->setTag(tag);
    }
    return node;
}

bool Factory::addDataCSB(const std::string& path) {
    std::vector<unsigned char> bytes = engine::FileUtils::getInstance()->getDataFromFile(path);
    if (bytes.empty()) return false;
    _dataCSB[path] = std::move(bytes);
    return true;
}

std::vector<unsigned char> Factory::getDataCSB(const std::string& path) {
    if (_dataCSB.find(path) == _dataCSB.end()) addDataCSB(path);
    auto it = _dataCSB.find(path);
    return it == _dataCSB.end() ? std::vector<unsigned char>{} : it->second;
}

void Factory::addToStore(const std::string& path, engine::Node* node) {
    if (!node) return;
    node->setVisible(false);
    _totalNodes[path].pushBack(node);
}

void Factory::clear() { _totalNodes.clear(); }
