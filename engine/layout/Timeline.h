#pragma once
// A layout's timeline: an action that animates the layout's nodes frame by frame at
// 60 frames per second, between keyframes of position, scale, rotation, opacity and
// visibility, and plays named clips (frame ranges) once or looping.
//
// It never finishes on its own, so it stays on its node and is found again by tag.
// Nothing moves until a clip or range is played (or the layout asks for autoplay).
//
// Frame counting: play() shows the range's first frame at once; each step advances by
// the frames that dt covers (dt = 1/60 s advances one frame). A range [first, last]
// therefore reaches `last` after (last - first) / 60 s. Reaching `last` fires the
// last-frame callback and the end callbacks of the clips with that exact range, once;
// a looping play then shows `first` on the next frame and goes round again (firing
// again at the end of each round). Frame events fire on their frame, in order, even
// when one step covers several frames.

#include "engine/actions/Action.h"
#include "engine/layout/TimelineData.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

// What a play started: the clip's name ("" for a frame range), its range and looping.
struct TimelinePlay {
    std::string clip;
    int start = 0;
    int end = 0;
    bool loop = false;
};

struct TimelineFrameEvent {
    std::string name;
    int frame = 0;
    Node* node = nullptr;  // the node the event names, or the timeline's node
};

class Timeline : public Action {
public:
    static constexpr float FRAMES_PER_SECOND = 60;

    // Autoreleased; data must not be null.
    static Timeline* create(std::shared_ptr<const TimelineData> data);
    ~Timeline() override;

    // Length in frames (the last frame's index).
    int getDuration() const { return data_->duration; }
    bool hasAnimationInfo(const std::string& name) const;
    // The clip's range; {name, 0, 0} (and a log line) when there is no such clip.
    AnimationInfo getAnimationInfo(const std::string& name) const;
    const std::vector<AnimationInfo>& getAnimationInfos() const { return data_->clips; }

    // Plays a clip by name; an unknown name logs and changes nothing.
    void play(const std::string& name, bool loop);
    // Plays a frame range (clamped to 0..duration); `end` below `start` is refused.
    void gotoFrameAndPlay(int start, int end, bool loop);
    // From `start` to the end of the timeline.
    void gotoFrameAndPlay(int start, bool loop);
    // Shows one frame and stops playing.
    void gotoFrameAndPause(int frame);
    void pause() { playing_ = false; }
    void resume();
    bool isPlaying() const { return playing_; }
    bool isLooping() const { return loop_; }
    int getCurrentFrame() const { return current_; }
    int getStartFrame() const { return start_; }
    int getEndFrame() const { return end_; }

    // One end callback per clip name; a later one replaces the earlier, nullptr removes it.
    void setAnimationEndCallFunc(const std::string& clipName, std::function<void()> callback);
    // Called whenever a play reaches its last frame.
    void setLastFrameCallFunc(std::function<void()> callback) { lastFrameCallback_ = std::move(callback); }
    void clearLastFrameCallFunc() { lastFrameCallback_ = nullptr; }
    void setFrameEventCallFunc(std::function<void(const TimelineFrameEvent&)> callback) {
        frameEventCallback_ = std::move(callback);
    }
    void clearFrameEventCallFunc() { frameEventCallback_ = nullptr; }

    // Sees every play of every timeline as it starts (tests and scripted runs read the
    // clips played through it). nullptr removes it.
    using PlayObserver = std::function<void(const Timeline&, const TimelinePlay&)>;
    static void setPlayObserver(PlayObserver observer);

    // --- Action -------------------------------------------------------------------------
    // A copy of the timeline's content, not playing, without callbacks.
    Timeline* clone() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

private:
    explicit Timeline(std::shared_ptr<const TimelineData> data);

    // Clamps and starts a range; `clip` names it for the play observer ("" for a range).
    void playRange(int start, int end, bool loop, const std::string& clip);
    void startRange(int start, int end, bool loop);
    // Processes one frame reached during a step: pose, events, end of range.
    // Answers false when a callback started another play (the step must end).
    bool reachFrame(int frame);
    void applyFrame(int frame);
    void bindNodes();
    void releaseNodes();

    std::shared_ptr<const TimelineData> data_;
    std::vector<Node*> trackNodes_;  // per track, retained (nullptr: the target, or not found)
    std::vector<Node*> eventNodes_;  // per event, retained (nullptr = the target)

    bool playing_ = false;
    bool loop_ = false;
    int start_ = 0;
    int end_ = 0;
    int current_ = 0;
    double elapsed_ = 0;     // seconds since the range started
    long long reached_ = 0;  // frames processed since the range started
    unsigned playCount_ = 0; // changes with every new play (detects re-entrant plays)

    std::map<std::string, std::function<void()>> endCallbacks_;
    std::function<void()> lastFrameCallback_;
    std::function<void(const TimelineFrameEvent&)> frameEventCallback_;
};

} // namespace engine
