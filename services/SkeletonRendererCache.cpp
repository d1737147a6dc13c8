/*
 * Loads skeleton data at most once per full path and builds animation nodes over it, keeping one
 * spare node per path for reuse. A request takes the spare from animations_ if there is one, and
 * otherwise goes through getSkeletonData and loadSkeletonData to data_. Both maps are keyed by
 * path_ plus name, so the path must be set before names are looked up.
 */
#include "services/SkeletonRendererCache.h"

#include "engine/render/SkeletonData.h"
#include "engine/render/SkeletonNode.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/services/FileUtils.h"

#include <rapidjson/document.h>

#include <vector>

SkeletonRendererCache* SkeletonRendererCache::share() {
    static SkeletonRendererCache* instance = new SkeletonRendererCache();
    return instance;
}

void SkeletonRendererCache::loadSkeletonData(const std::string& name, float) {
    const std::string full = getFullPath(name);
    if (data_.count(full)) return;
    // Always at scale 1. Missing files give no data (kept as such, not retried).
    engine::SkeletonData* data = engine::SkeletonData::createWithFiles(full + ".json", full + ".atlas", 1);
    if (data) data->retain();
    data_[full] = data;
}

// The pointer is borrowed from data_ and is null after a failed load; a caller who keeps it beyond
// clearSkeleton needs a reference of its own.
engine::SkeletonData* SkeletonRendererCache::getSkeletonData(const std::string& name) {
    loadSkeletonData(name);
    return data_[getFullPath(name)];
}

// A spare comes back in the state it was pushed in; only a new node gets the setup pose and a
// first update.
engine::SkeletonNode* SkeletonRendererCache::getSkeletonAnimation(const std::string& name) {
    const std::string full = getFullPath(name);
    auto pooled = animations_.find(full);
    if (pooled != animations_.end()) {
        engine::SkeletonNode* node = pooled->second; // the pool's reference goes to the caller
        animations_.erase(pooled);
        return node;
    }
    engine::SkeletonNode* node = engine::SkeletonNode::createWithData(getSkeletonData(name));
    if (!node) return nullptr;
    node->setSlotsToSetupPose();
    node->update(0);
    node->retain();
    return node;
}

void SkeletonRendererCache::pushSkeletonAnimation(const std::string& name, engine::SkeletonNode* animation) {
    if (!animation) return;
    const std::string full = getFullPath(name);
    auto old = animations_.find(full);
    // There is room for one spare per path, so a different older node is released; the same node
    // pushed again is not, since it stays stored.
    if (old != animations_.end() && old->second != animation) old->second->release();
    animations_[full] = animation; // takes over the caller's reference
    animation->setVisible(true);
    animation->removeFromParent();
}

void SkeletonRendererCache::loadAllSkeletonData(const std::string& file) {
    clearSkeleton();
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(file);
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) return;
    // Names are collected before loading because "folder_spine" may follow the arrays:
    // {"a":["hero"],"folder_spine":"s/"} has to load "s/hero", not "hero" under the earlier path.
    std::vector<std::string> names;
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        if (std::string(it->name.GetString()) == "folder_spine") {
            if (it->value.IsString()) setPath(it->value.GetString());
        } else if (it->value.IsArray()) {
            for (const auto& n : it->value.GetArray()) {
                if (n.IsString()) names.emplace_back(n.GetString());
            }
        }
    }
    for (const std::string& n : names) loadSkeletonData(n);
}

// Keeps path_. The texture and sprite frame caches are shared and are emptied whole, so images
// loaded by other code go too.
void SkeletonRendererCache::clearSkeleton() {
    for (auto& entry : animations_) entry.second->release();
    for (auto& entry : data_) {
        if (entry.second) entry.second->autorelease(); // deferred: nodes may still use it this frame
    }
    animations_.clear();
    data_.clear();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
}

void SkeletonRendererCache::init() {
    path_.clear();
    data_.clear();
}
