#pragma once
// The parsed content of a layout's timeline: its length, named clips, keyframes per
// node and frame events. Shared (read-only) by every Timeline built from the same data.

#include "engine/base/Geometry.h"

#include <string>
#include <vector>

namespace engine {

// The frame range of a named clip (both ends included).
struct AnimationInfo {
    std::string name;
    int startIndex = 0;
    int endIndex = 0;
};

// One keyframe: the frame and up to two numbers (x/y, sx/sy, or a single value in a).
// `tween` false holds the value until the next keyframe instead of interpolating.
struct Keyframe {
    int frame = 0;
    float a = 0;
    float b = 0;
    bool tween = true;
};

enum class TrackProperty { POSITION, SCALE, ROTATION, OPACITY, VISIBLE };

struct TimelineTrack {
    std::string nodePath;  // names from the layout root joined by '/', "" for the root
    TrackProperty property = TrackProperty::POSITION;
    std::vector<Keyframe> keyframes;  // sorted by frame
};

struct TimelineEventInfo {
    int frame = 0;
    std::string name;
    std::string nodePath;
};

struct TimelineData {
    int duration = 0;  // in frames
    std::vector<AnimationInfo> clips;
    std::vector<TimelineTrack> tracks;
    std::vector<TimelineEventInfo> events;  // sorted by frame, then file order
    // Played from its first frame as soon as the timeline starts on its node.
    bool autoplay = false;
    std::string autoplayClip;  // "" = the whole timeline
    bool autoplayLoop = false;
};

} // namespace engine
