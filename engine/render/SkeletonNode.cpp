/*
 * Plays named animations on numbered tracks as pure bookkeeping: no bones are posed, only times
 * advance. setAnimation and addAnimation check names against the shared data and fill a track or
 * its queue; update then moves the times and promotes queued entries. Requests are also written to
 * a record. Drawing is independent of the tracks and shows the first atlas region from a texture
 * loaded once.
 */
#include "engine/render/SkeletonNode.h"

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Renderer.h"

#include <cmath>
#include <cstdio>

namespace engine {

SkeletonNode* SkeletonNode::createWithFile(const std::string& jsonFile, const std::string& atlasFile, float scale) {
    return createWithData(SkeletonData::createWithFiles(jsonFile, atlasFile, scale));
}

// The node takes its own reference, which keeps autoreleased data from createWithFile alive. Null
// data passes through and gives a node that refuses animations and draws nothing.
SkeletonNode* SkeletonNode::createWithData(SkeletonData* data) {
    auto* node = new SkeletonNode();
    node->init();
    node->data_ = data;
    if (data) data->retain();
    node->autorelease();
    return node;
}

SkeletonNode::~SkeletonNode() {
    if (pageTexture_) pageTexture_->release();
    if (data_) data_->release();
}

// The request is recorded before the name is checked, so refused ones appear too. A refusal leaves
// the track and its queue as they were.
bool SkeletonNode::setAnimation(int track, const std::string& name, bool loop) {
    record_.push_back("setAnimation " + std::to_string(track) + " " + name + (loop ? " loop" : " once"));
    if (!data_ || !data_->hasAnimation(name)) {
        log("SkeletonNode: no animation \"%s\"", name.c_str());
        return false;
    }
    // Queued entries were meant to follow the animation being replaced, so they go with it.
    queues_.erase(track);
    tracks_[track] = Track{name, loop, 0, data_->getAnimationDuration(name), false};
    return true;
}

bool SkeletonNode::addAnimation(int track, const std::string& name, bool loop, float delay) {
    record_.push_back("addAnimation " + std::to_string(track) + " " + name + (loop ? " loop" : " once"));
    if (!data_ || !data_->hasAnimation(name)) {
        log("SkeletonNode: no animation \"%s\"", name.c_str());
        return false;
    }
    // A finished animation still occupies its track. Adding to such a track therefore queues the
    // entry, and the next update starts it.
    if (!tracks_.count(track)) {
        tracks_[track] = Track{name, loop, 0, data_->getAnimationDuration(name), false};
        return true;
    }
    queues_[track].push_back(Queued{name, loop, delay});
    return true;
}

// The pointer leads into the map: it stays valid until the track is cleared, but its contents
// change as the track advances or switches.
const SkeletonNode::Track* SkeletonNode::getCurrent(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() ? nullptr : &it->second;
}

void SkeletonNode::clearTracks() {
    record_.push_back("clearTracks");
    tracks_.clear();
    queues_.clear();
}

void SkeletonNode::clearTrack(int track) {
    record_.push_back("clearTrack " + std::to_string(track));
    tracks_.erase(track);
    // A queue left behind would later play after whatever addAnimation starts on this track.
    queues_.erase(track);
}

void SkeletonNode::setToSetupPose() { record_.push_back("setToSetupPose"); }
void SkeletonNode::setBonesToSetupPose() { record_.push_back("setBonesToSetupPose"); }
void SkeletonNode::setSlotsToSetupPose() { record_.push_back("setSlotsToSetupPose"); }

void SkeletonNode::setSkin(const std::string& name) {
    record_.push_back("setSkin " + name);
    skin_ = name;
}

void SkeletonNode::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void SkeletonNode::update(float dt) {
    // Frame updates are not recorded one by one (that would grow without end); only an
    // explicit zero step, which callers use to apply a pose, is.
    if (dt == 0) record_.push_back("update 0");
    float step = dt * timeScale_;
    for (auto& entry : tracks_) {
        Track& t = entry.second;
        t.time += step;
        if (t.loop) {
            // Wraps instead of restarting, so overshoot is kept: length 1.5 at time 1.6 continues
            // at 0.1. The test for a positive length keeps fmod from dividing by zero, which would
            // give NaN.
            if (t.duration > 0 && t.time >= t.duration) t.time = std::fmod(t.time, t.duration);
        } else if (t.time >= t.duration) {
            // Holds at the end. A zero-length animation completes on its first update, even with a
            // step of 0.
            t.time = t.duration;
            t.complete = true;
        }
        auto queue = queues_.find(entry.first);
        if (queue != queues_.end() && !queue->second.empty()) {
            Queued& next = queue->second.front();
            bool due = t.loop ? t.time >= next.delay || t.complete : t.complete;
            if (due) {
                // The new animation starts at 0 and any overshoot is dropped. The entry must be
                // copied before the erase, because next refers to it. At most one entry per track
                // is promoted in an update. data_ is set here, since tracks are created only after
                // a successful name check.
                t = Track{next.animation, next.loop, 0, data_->getAnimationDuration(next.animation), false};
                queue->second.erase(queue->second.begin());
            }
        }
    }
}

const AtlasRegion* SkeletonNode::getFirstRegion() const {
    return data_ && !data_->getRegions().empty() ? &data_->getRegions().front() : nullptr;
}

void SkeletonNode::draw(Renderer& renderer, const Transform& nodeToWorld) {
    const AtlasRegion* region = getFirstRegion();
    if (!region) return;
    if (!pageLoaded_) {
        // Set before the attempt, so a page that fails to load is not requested again on every
        // frame.
        pageLoaded_ = true;
        const auto& pages = data_->getPages();
        if (region->page >= 0 && region->page < static_cast<int>(pages.size())) {
            pageTexture_ = TextureCache::getInstance()->addImage(pages[static_cast<size_t>(region->page)].file);
            if (pageTexture_) pageTexture_->retain();
        }
    }
    if (!pageTexture_) return;
    const Size& size = region->rect.size;
    // Centres the picture on the node's origin: a 40 by 20 region spans -20 to 20 across and -10
    // to 10 up.
    Rect quad(-size.width / 2, -size.height / 2, size.width, size.height);
    renderer.drawTexture(nodeToWorld, *pageTexture_, region->rect, region->rotated, quad,
                         Rgba(getDisplayedColor(), getDisplayedOpacity()), BlendFunc::alphaPremultiplied());
}

} // namespace engine
