/*
 * Plays keyframe data on a node tree by turning elapsed time into a frame count and visiting the
 * frames in between one by one. startWithTarget binds the track and event nodes, step advances,
 * and reachFrame applies a frame before calling its events and end callbacks. Starting or pausing
 * a play raises playCount_, which is how a step in progress notices that a callback has replaced
 * the play it was running. The data is constant and shared between clones, while position,
 * bindings and callbacks belong to each timeline.
 */
#include "engine/layout/Timeline.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The value of a track at a frame: held before the first and after the last keyframe,
// linear in between unless the earlier keyframe holds (or the property cannot blend).
Keyframe sample(const TimelineTrack& track, int frame) {
    // Needs at least one keyframe, which applyFrame checks, and keyframes sorted by frame for the
    // binary search below.
    const std::vector<Keyframe>& keys = track.keyframes;
    if (frame <= keys.front().frame) return keys.front();
    if (frame >= keys.back().frame) return keys.back();
    // Finds the first keyframe strictly after the frame. The two returns above guarantee that it
    // exists and has one before it.
    auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                 [](int f, const Keyframe& k) { return f < k.frame; });
    const Keyframe& to = *next;
    const Keyframe& from = *(next - 1);
    if (!from.tween || track.property == TrackProperty::VISIBLE || to.frame == from.frame) return from;
    // With a = 0 at frame 10 and a = 100 at frame 20, frame 15 gives t = 0.5 and a = 50.
    float t = static_cast<float>(frame - from.frame) / static_cast<float>(to.frame - from.frame);
    Keyframe out = from;
    out.frame = frame;
    out.a = from.a + (to.a - from.a) * t;
    out.b = from.b + (to.b - from.b) * t;
    return out;
}

void applyKey(Node* node, TrackProperty property, const Keyframe& key) {
    switch (property) {
    case TrackProperty::POSITION: node->setPosition(Vec2(key.a, key.b)); break;
    case TrackProperty::SCALE: node->setScale(key.a, key.b); break;
    case TrackProperty::ROTATION: node->setRotation(key.a); break;
    case TrackProperty::OPACITY:
        // Clamped before the cast, since a value outside 0-255 would not fit the byte.
        node->setOpacity(static_cast<uint8_t>(std::lround(std::fmax(0.0f, std::fmin(255.0f, key.a)))));
        break;
    case TrackProperty::VISIBLE: node->setVisible(key.a != 0); break;
    }
}

Timeline::PlayObserver& playObserver() {
    static Timeline::PlayObserver observer;
    return observer;
}

} // namespace

void Timeline::setPlayObserver(PlayObserver observer) { playObserver() = std::move(observer); }

Timeline::Timeline(std::shared_ptr<const TimelineData> data) : data_(std::move(data)) {}

Timeline* Timeline::create(std::shared_ptr<const TimelineData> data) {
    // data_ is therefore never null, and the other methods read it without a check.
    if (!data) data = std::make_shared<TimelineData>();
    auto* timeline = new Timeline(std::move(data));
    timeline->autorelease();
    return timeline;
}

Timeline::~Timeline() { releaseNodes(); }

bool Timeline::hasAnimationInfo(const std::string& name) const {
    for (const AnimationInfo& clip : data_->clips) {
        if (clip.name == name) return true;
    }
    return false;
}

AnimationInfo Timeline::getAnimationInfo(const std::string& name) const {
    for (const AnimationInfo& clip : data_->clips) {
        if (clip.name == name) return clip;
    }
    log("timeline: no clip named \"%s\"", name.c_str());
    // The result carries the requested name even though nothing was found; hasAnimationInfo tells
    // the two cases apart.
    AnimationInfo none;
    none.name = name;
    return none;
}

void Timeline::play(const std::string& name, bool loop) {
    for (const AnimationInfo& clip : data_->clips) {
        if (clip.name == name) {
            playRange(clip.startIndex, clip.endIndex, loop, clip.name);
            return;
        }
    }
    log("timeline: cannot play \"%s\": no such clip", name.c_str());
}

void Timeline::gotoFrameAndPlay(int start, bool loop) { gotoFrameAndPlay(start, data_->duration, loop); }

void Timeline::gotoFrameAndPlay(int start, int end, bool loop) { playRange(start, end, loop, std::string()); }

void Timeline::playRange(int start, int end, bool loop, const std::string& clip) {
    // Both ends are cut to the timeline: with a duration of 100, frames 90 to 140 play as 90 to
    // 100. A reversed range is refused before anything changes, so a running play goes on.
    start = std::max(0, std::min(start, data_->duration));
    end = std::max(0, std::min(end, data_->duration));
    if (end < start) {
        log("timeline: refused to play frames %d to %d", start, end);
        return;
    }
    startRange(start, end, loop);
    if (playObserver()) {
        TimelinePlay info;
        info.clip = clip;
        info.start = start;
        info.end = end;
        info.loop = loop;
        // Called through a copy, so the observer may replace or remove itself while it runs.
        auto observer = playObserver();
        observer(*this, info);
    }
}

void Timeline::gotoFrameAndPause(int frame) {
    ++playCount_;
    playing_ = false;
    current_ = std::max(0, std::min(frame, data_->duration));
    applyFrame(current_);
}

void Timeline::resume() {
    // A play without loop that stands at its end frame has nothing left and stays stopped.
    if (end_ >= start_ && (loop_ || current_ < end_)) playing_ = true;
}

void Timeline::startRange(int start, int end, bool loop) {
    ++playCount_;
    playing_ = true;
    loop_ = loop;
    start_ = start;
    end_ = end;
    current_ = start;
    // elapsed_ and reached_ both count from the start of this play. reached_ is the last frame
    // handled and does not wrap when looping; -1 means none yet.
    elapsed_ = 0;
    reached_ = -1;  // the first frame shows now; its events fire on the next step
    applyFrame(start);
}

void Timeline::setAnimationEndCallFunc(const std::string& clipName, std::function<void()> callback) {
    if (callback) {
        endCallbacks_[clipName] = std::move(callback);
    } else {
        endCallbacks_.erase(clipName);
    }
}

// Shares the data, but takes over neither the callbacks nor the play position.
Timeline* Timeline::clone() const { return create(data_); }

void Timeline::startWithTarget(Node* target) {
    // bindNodes appends, so the lists must be empty first or they would no longer line up with the
    // tracks and events.
    releaseNodes();
    Action::startWithTarget(target);
    bindNodes();
    // A play started before there was a target had no bound nodes and changed nothing, so its
    // current frame is applied now. It also takes precedence over autoplay.
    if (playing_) {
        applyFrame(current_);
    } else if (data_->autoplay) {
        if (data_->autoplayClip.empty()) {
            gotoFrameAndPlay(0, data_->duration, data_->autoplayLoop);
        } else {
            play(data_->autoplayClip, data_->autoplayLoop);
        }
    }
}

void Timeline::stop() {
    releaseNodes();
    Action::stop();
}

void Timeline::step(float dt) {
    if (!playing_) return;
    retain();  // a callback may drop the last other reference
    elapsed_ += dt;
    // The small margin keeps 60 steps of a float 1/60 from landing a hair short.
    auto target = static_cast<long long>(std::floor(elapsed_ * FRAMES_PER_SECOND + 1e-4));
    // Both ends belong to the range: frames 0 to 9 make a round of 10.
    const long long round = static_cast<long long>(end_ - start_) + 1;
    // Whole rounds are removed so that the place within the round stays the same. With a round of
    // 10, reached_ 4 and target 57, reached_ becomes 57 - 10 - 3 = 44, and 44 % 10 is 4 again;
    // frames 45 to 57 are then visited, and the events of the skipped rounds do not fire.
    if (loop_ && target - reached_ > 2 * round) {
        // A huge step of a looping play: skip whole rounds, keep the last one.
        reached_ = target - round - ((target - reached_) % round);
    }
    // Visits every remaining frame, so a slow step does not jump over events.
    while (reached_ < target) {
        ++reached_;
        long long offset = loop_ ? reached_ % round : std::min(reached_, round - 1);
        // A false answer means the play ended or a callback replaced it. In the second case
        // reached_ already belongs to the new play while target comes from the old one, so going
        // on would run the new play ahead.
        if (!reachFrame(start_ + static_cast<int>(offset))) break;
    }
    release();
}

// Answers whether the step may go on to the next frame. Callbacks may start or pause a play, so
// playCount_ is compared after each of them.
bool Timeline::reachFrame(int frame) {
    const unsigned play = playCount_;
    current_ = frame;
    applyFrame(frame);
    for (std::size_t i = 0; i < data_->events.size(); ++i) {
        const TimelineEventInfo& event = data_->events[i];
        if (event.frame != frame) continue;
        if (frameEventCallback_) {
            TimelineFrameEvent info;
            info.name = event.name;
            info.frame = frame;
            // An event without a path, or whose node was not found, reports the target.
            info.node = (i < eventNodes_.size() && eventNodes_[i]) ? eventNodes_[i] : target_;
            // Copied because the callback may set another one, which would destroy the function
            // while it runs.
            auto callback = frameEventCallback_;
            callback(info);
            if (playCount_ != play) return false;
        }
    }
    if (frame != end_) return true;
    if (!loop_) playing_ = false;  // before the callbacks, so they may start another play
    if (lastFrameCallback_) {
        auto callback = lastFrameCallback_;
        callback();
        if (playCount_ != play) return false;
    }
    // Clips are matched by their range, not by the name that was played. Two clips with the same
    // range both report, as does gotoFrameAndPlay over exactly that range; a looping play reports
    // at the end of each visited round.
    for (const AnimationInfo& clip : data_->clips) {
        if (clip.startIndex != start_ || clip.endIndex != end_) continue;
        auto it = endCallbacks_.find(clip.name);
        if (it == endCallbacks_.end()) continue;
        auto callback = it->second;
        callback();
        if (playCount_ != play) return false;
    }
    return loop_;
}

void Timeline::applyFrame(int frame) {
    // Follows trackNodes_ rather than the tracks, so nothing is applied while no target is bound.
    for (std::size_t i = 0; i < trackNodes_.size(); ++i) {
        const TimelineTrack& track = data_->tracks[i];
        Node* node = track.nodePath.empty() ? target_ : trackNodes_[i];
        if (node && !track.keyframes.empty()) applyKey(node, track.property, sample(track, frame));
    }
}

void Timeline::bindNodes() {
    if (!target_) return;
    // Nodes below the target are retained (a track keeps its node valid even if the
    // node leaves the tree); the target itself is reached through target_.
    for (const TimelineTrack& track : data_->tracks) {
        Node* node = track.nodePath.empty() ? nullptr : target_->getChildByPath(track.nodePath);
        if (!node && !track.nodePath.empty()) log("timeline: no node \"%s\" for a track", track.nodePath.c_str());
        if (node) node->retain();
        // Missing nodes are stored as null to keep each index equal to that of its track.
        trackNodes_.push_back(node);
    }
    for (const TimelineEventInfo& event : data_->events) {
        Node* node = event.nodePath.empty() ? nullptr : target_->getChildByPath(event.nodePath);
        if (node) node->retain();
        eventNodes_.push_back(node);
    }
}

void Timeline::releaseNodes() {
    // The members are emptied before any release, so if releasing destroys a node and leads back
    // here, nothing is released twice. A node used by several tracks was retained once for each
    // and is released as often.
    std::vector<Node*> nodes;
    nodes.swap(trackNodes_);
    nodes.insert(nodes.end(), eventNodes_.begin(), eventNodes_.end());
    eventNodes_.clear();
    for (Node* node : nodes) {
        if (node) node->release();
    }
}

} // namespace engine
