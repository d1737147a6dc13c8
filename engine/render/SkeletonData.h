#pragma once
// Skeletal-animation data read from a pair of files "name.json" (skeleton, bones,
// slots, skins, events, animations) and "name.atlas" (texture pages and their regions),
// the files the Spine editor exports. The engine keeps what the game and the renderer
// use: names, durations and the atlas regions. Shared by every node made from it.

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

struct AtlasPage {
    std::string file;  // resolved beside the .atlas file
    Size size;
};

struct AtlasRegion {
    std::string name;
    int page = 0;
    Rect rect;           // in the page, pixels, y down; size as drawn (unrotated)
    bool rotated = false;
    Size originalSize;
    Vec2 offset;
    int index = -1;
};

class SkeletonData : public Ref {
public:
    // Autoreleased data, or nullptr (one log line) when either file is missing or malformed.
    static SkeletonData* createWithFiles(const std::string& jsonFile, const std::string& atlasFile,
                                         float scale = 1);

    bool initWithText(const std::string& json, const std::string& atlas, const std::string& atlasPath,
                      float scale);

    const std::string& getVersion() const { return version_; }
    const Size& getSize() const { return size_; }
    float getScale() const { return scale_; }
    const std::vector<std::string>& getBoneNames() const { return bones_; }
    const std::vector<std::string>& getSlotNames() const { return slots_; }
    const std::vector<std::string>& getSkinNames() const { return skins_; }
    const std::vector<std::string>& getEventNames() const { return events_; }
    // Animation name -> length in seconds (the latest key time).
    const std::map<std::string, float>& getAnimations() const { return animations_; }
    bool hasAnimation(const std::string& name) const { return animations_.count(name) != 0; }
    float getAnimationDuration(const std::string& name) const;

    const std::vector<AtlasPage>& getPages() const { return pages_; }
    const std::vector<AtlasRegion>& getRegions() const { return regions_; }
    const AtlasRegion* findRegion(const std::string& name) const;

    // Parses atlas text alone (exposed for tests); false when it holds no page.
    static bool parseAtlas(const std::string& text, const std::string& atlasPath, std::vector<AtlasPage>& pages,
                           std::vector<AtlasRegion>& regions);

private:
    std::string version_;
    Size size_;
    float scale_ = 1;
    std::vector<std::string> bones_;
    std::vector<std::string> slots_;
    std::vector<std::string> skins_;
    std::vector<std::string> events_;
    std::map<std::string, float> animations_;
    std::vector<AtlasPage> pages_;
    std::vector<AtlasRegion> regions_;
};

} // namespace engine
