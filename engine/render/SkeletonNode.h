#pragma once
// A skeletal-animation node. It shares its SkeletonData (made once per file pair and
// kept by whoever caches it) and plays animations on numbered tracks. Headless it
// records what it was asked to do and advances track times; the desktop draws the
// first atlas region at the node's origin as a stand-in picture.

#include "engine/render/SkeletonData.h"
#include "engine/scene/Node.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

class Texture2D;

class SkeletonNode : public Node {
public:
    struct Track {
        std::string animation;
        bool loop = false;
        float time = 0;      // seconds into the animation (wraps when looping)
        float duration = 0;
        bool complete = false;
    };

    // Loads the data itself (one reference kept by the node). A missing or malformed
    // file pair gives a node without data and a log line.
    static SkeletonNode* createWithFile(const std::string& jsonFile, const std::string& atlasFile, float scale = 1);
    // A node over shared data (retained while the node lives; nullptr gives an empty node).
    static SkeletonNode* createWithData(SkeletonData* data);
    ~SkeletonNode() override;

    SkeletonData* getSkeletonData() const { return data_; }

    // Starts the animation on the track, replacing what it played; false (and a log
    // line) when the data has no such animation.
    bool setAnimation(int track, const std::string& name, bool loop);
    // Queues the animation after the current one (starts at once on an empty track).
    bool addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    // The track's state, or nullptr when nothing plays on it.
    const Track* getCurrent(int track = 0) const;
    void clearTracks();
    void clearTrack(int track);

    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();

    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }
    void setSkin(const std::string& name);
    const std::string& getSkin() const { return skin_; }

    // Advances every track; runs every frame while the node is in the scene.
    void update(float dt) override;
    void onEnter() override;

    // What the node was asked to do, in order ("setAnimation 0 idle loop",
    // "setSlotsToSetupPose", "update 0", ...), for tests.
    const std::vector<std::string>& getRecord() const { return record_; }
    void clearRecord() { record_.clear(); }

    const AtlasRegion* getFirstRegion() const;
    void draw(Renderer& renderer, const Transform& nodeToWorld) override;

protected:
    SkeletonNode() = default;

private:
    struct Queued {
        std::string animation;
        bool loop;
        float delay;
    };

    SkeletonData* data_ = nullptr;
    std::map<int, Track> tracks_;
    std::map<int, std::vector<Queued>> queues_;
    std::vector<std::string> record_;
    float timeScale_ = 1;
    std::string skin_;
    Texture2D* pageTexture_ = nullptr;  // loaded on first draw
    bool pageLoaded_ = false;
};

} // namespace engine
