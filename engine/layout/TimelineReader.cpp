// Reading a layout's "timeline" section into TimelineData.
#include "engine/layout/LayoutJson.h"
#include "engine/layout/LayoutReader.h"

#include <algorithm>

namespace engine {
namespace layoutreader {

namespace {

using layoutjson::Json;
using layoutjson::getBool;
using layoutjson::getInt;
using layoutjson::getString;
using layoutjson::member;

// [frame, value...] with an optional trailing "hold" (no blend towards the next key).
bool readKeyframe(const Json& key, TrackProperty property, Keyframe& out) {
    // A false answer makes readTrack drop this one key; the other keys of the track are still
    // read.
    if (!key.IsArray() || key.Size() < 2 || !key[0].IsNumber()) return false;
    rapidjson::SizeType count = key.Size();
    // Lowering count keeps the word out of the value loop: [10, 5, "hold"] leaves the single value
    // 5. [10, "hold"] passes the size check above but leaves no values, so the switch refuses it.
    if (key[count - 1].IsString()) {
        if (std::string(key[count - 1].GetString()) != "hold") return false;
        out.tween = false;
        --count;
    }
    double frame = key[0].GetDouble();
    // Clamped while still a double, because casting a double beyond the int range is undefined.
    // Negative frames become 0 and fractions are cut off, so 12.9 gives 12.
    out.frame = frame > 0 ? static_cast<int>(std::min(frame, 1e9)) : 0;
    std::vector<float> values;
    for (rapidjson::SizeType i = 1; i < count; ++i) {
        if (key[i].IsNumber()) {
            values.push_back(static_cast<float>(key[i].GetDouble()));
        } else if (key[i].IsBool()) {
            // Booleans become 1 or 0 whatever the property, so a visible key [30, false] stores a
            // = 0.
            values.push_back(key[i].GetBool() ? 1.0f : 0.0f);
        } else {
            return false;
        }
    }
    switch (property) {
    case TrackProperty::POSITION:
        if (values.size() != 2) return false;
        out.a = values[0];
        out.b = values[1];
        return true;
    case TrackProperty::SCALE:
        if (values.size() != 1 && values.size() != 2) return false;
        out.a = values[0];
        // With a single value, back() is the same element as values[0], so [0, 1.5] scales both
        // axes by 1.5, while [0, 1.5, 2] gives a = 1.5 and b = 2.
        out.b = values.back();
        return true;
    default:
        if (values.size() != 1) return false;
        out.a = values[0];
        return true;
    }
}

// One entry can animate several properties of its node. Each property array with at least one
// readable key becomes a track of its own, in the order of the table below rather than the order
// written.
void readTrack(const Json& entry, std::vector<TimelineTrack>& tracks, int& lastFrame) {
    static const std::pair<const char*, TrackProperty> properties[] = {
        {"position", TrackProperty::POSITION}, {"scale", TrackProperty::SCALE},
        {"rotation", TrackProperty::ROTATION}, {"opacity", TrackProperty::OPACITY},
        {"visible", TrackProperty::VISIBLE},
    };
    std::string path = getString(entry, "node");
    for (const auto& property : properties) {
        const Json* keys = member(entry, property.first);
        if (!keys || !keys->IsArray()) continue;
        TimelineTrack track;
        track.nodePath = path;
        track.property = property.second;
        for (const Json& key : keys->GetArray()) {
            Keyframe frame;
            if (readKeyframe(key, property.second, frame)) track.keyframes.push_back(frame);
        }
        if (track.keyframes.empty()) continue;
        // The sort must come before lastFrame is updated, since back() is the highest frame only
        // once the keys are in order. Being stable, it keeps keys on the same frame as written.
        std::stable_sort(track.keyframes.begin(), track.keyframes.end(),
                         [](const Keyframe& x, const Keyframe& y) { return x.frame < y.frame; });
        lastFrame = std::max(lastFrame, track.keyframes.back().frame);
        tracks.push_back(std::move(track));
    }
}

} // namespace

// Answers nullptr only when the section is missing or not an object; inside it, parts of the wrong
// type are skipped. lastFrame gathers the highest frame of clips, tracks and events, so all three
// must be read before the duration that falls back to it.
std::shared_ptr<TimelineData> readTimeline(const rapidjson::Document& doc) {
    const Json* section = member(doc, "timeline");
    if (!section || !section->IsObject()) return nullptr;
    auto data = std::make_shared<TimelineData>();
    int lastFrame = 0;
    if (const Json* clips = member(*section, "clips")) {
        if (clips->IsArray()) {
            for (const Json& clip : clips->GetArray()) {
                AnimationInfo info;
                info.name = getString(clip, "name");
                info.startIndex = std::max(0, getInt(clip, "start"));
                // An end below the start collapses to a single frame: start 20 and end 5 give 20
                // to 20.
                info.endIndex = std::max(info.startIndex, getInt(clip, "end"));
                // Skipped before lastFrame is touched, so a clip without a name cannot lengthen
                // the timeline.
                if (info.name.empty()) continue;
                lastFrame = std::max(lastFrame, info.endIndex);
                data->clips.push_back(info);
            }
        }
    }
    if (const Json* tracks = member(*section, "tracks")) {
        if (tracks->IsArray()) {
            for (const Json& track : tracks->GetArray()) readTrack(track, data->tracks, lastFrame);
        }
    }
    if (const Json* events = member(*section, "events")) {
        if (events->IsArray()) {
            for (const Json& event : events->GetArray()) {
                TimelineEventInfo info;
                info.frame = std::max(0, getInt(event, "frame"));
                info.name = getString(event, "name");
                info.nodePath = getString(event, "node");
                lastFrame = std::max(lastFrame, info.frame);
                data->events.push_back(info);
            }
            std::stable_sort(data->events.begin(), data->events.end(),
                             [](const TimelineEventInfo& x, const TimelineEventInfo& y) { return x.frame < y.frame; });
        }
    }
    // The length as written; without one, the last frame anything uses.
    data->duration = std::max(0, getInt(*section, "duration", lastFrame));
    // A plain true leaves the clip name empty and looping off, which plays the whole timeline
    // once. An object turns autoplay on just by being there, even when it is empty; any other type
    // leaves it off.
    if (const Json* autoplay = member(*section, "autoplay")) {
        if (autoplay->IsBool()) {
            data->autoplay = autoplay->GetBool();
        } else if (autoplay->IsObject()) {
            data->autoplay = true;
            data->autoplayClip = getString(*autoplay, "clip");
            data->autoplayLoop = getBool(*autoplay, "loop");
        }
    }
    return data;
}

} // namespace layoutreader
} // namespace engine
