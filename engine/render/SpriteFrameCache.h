#pragma once
// Sprite frames by name, loaded from sprite sheets (the property-list format of
// sprite-packing tools, formats 0 to 3; see engine/docs/render.md).

#include "engine/base/Value.h"
#include "engine/render/SpriteFrame.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Loads every frame of the sheet; its texture is the file named in the sheet's
    // metadata (looked up beside the sheet first), else the sheet's name with ".png".
    // A sheet already loaded is not read again. A missing or malformed sheet adds
    // nothing, logs one line and answers false; a missing texture logs one line and
    // still adds the frames (without texture).
    bool addSpriteFramesWithFile(const std::string& plist);
    // Same, with the texture file given by the caller.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    // Same, from sheet text already in memory (`plist` names it for removal and for
    // finding its texture).
    bool addSpriteFramesWithContent(const std::string& content, const std::string& plist,
                                    const std::string& textureFile = "");
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // nullptr when no frame has the name (no log: callers decide).
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;

    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    // Drops every frame and forgets every loaded sheet.
    void removeSpriteFrames();
    // Drops the frames that nothing but the cache holds.
    void removeUnusedSpriteFrames();

    std::size_t getSpriteFrameCount() const { return frames_.size(); }
    std::vector<std::string> getSpriteFrameNames() const;

    void reset() { removeSpriteFrames(); }

private:
    SpriteFrameCache() = default;
    bool addFrames(const ValueMap& sheet, const std::string& plist, const std::string& textureFile);

    std::map<std::string, SpriteFrame*> frames_;
    std::map<std::string, std::vector<std::string>> sheets_;  // sheet name -> its frame names
};

} // namespace engine
