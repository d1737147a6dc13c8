/*
 * Turns property-list sprite sheets into named frames and keeps them in a map whose entries each
 * hold a reference on their frame. Loading goes from file to text to parsed tree to addFrames,
 * which reads all the geometry, then settles the texture, then fills the map. A second map records
 * the names each sheet brought in, so that the sheet can be removed as a whole. Removing single or
 * unused frames does not touch that record: the sheet still counts as loaded and is not read again
 * until removeSpriteFramesFromFile or removeSpriteFrames forgets it.
 */
#include "engine/render/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/render/Plist.h"
#include "engine/render/TextureCache.h"
#include "engine/services/FileUtils.h"

#include <cmath>

namespace engine {
namespace {

// A missing key yields Value::Null rather than an error, so callers can test for null or check the
// type without looking the key up first.
const Value& member(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? Value::Null : it->second;
}

// The trailing slash is kept so that a file name can be appended directly: "ui/menu.plist" gives
// "ui/", and a path without a slash gives an empty string.
std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string withPngExtension(const std::string& path) {
    size_t dot = path.find_last_of('.');
    size_t slash = path.find_last_of('/');
    // A dot before the last slash belongs to a directory, not to an extension: "v1.2/menu" becomes
    // "v1.2/menu.png", while "ui/menu.plist" becomes "ui/menu.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".png";
    return path.substr(0, dot) + ".png";
}

// One frame's geometry in the sheet's format; false when a required key is missing
// or does not parse.
struct FrameGeometry {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
    std::vector<std::string> aliases;
};

bool readRect(const Value& value, Rect& rect) {
    float x, y, w, h;
    // The type test comes first, so a missing or non-string value fails before any parsing. The
    // caller's rect is written only after a full parse.
    if (value.getType() != Value::Type::STRING || !plist::parseRect(value.asString(), x, y, w, h)) return false;
    rect = Rect(x, y, w, h);
    return true;
}

bool readPoint(const Value& value, Vec2& point) {
    float x, y;
    if (value.getType() != Value::Type::STRING || !plist::parsePoint(value.asString(), x, y)) return false;
    point = Vec2(x, y);
    return true;
}

// Maps the keys of each format onto the same geometry. In formats 1 to 3 an optional size or
// offset may be absent, but one that is present and unreadable fails the frame, and addFrames then
// rejects the whole sheet.
bool readFrame(const ValueMap& dict, int format, FrameGeometry& g) {
    switch (format) {
    case 0: {
        static const char* const keys[] = {"x", "y", "width", "height", "originalWidth", "originalHeight"};
        // The offsets are not in this list, so a frame without them is still accepted.
        for (const char* key : keys)
            if (member(dict, key).isNull()) return false;
        g.rect = Rect(member(dict, "x").asFloat(), member(dict, "y").asFloat(), member(dict, "width").asFloat(),
                      member(dict, "height").asFloat());
        g.offset = Vec2(member(dict, "offsetX").asFloat(), member(dict, "offsetY").asFloat());
        // The sign of the original size is dropped: an originalWidth of -64 is stored as 64.
        g.originalSize = Size(std::fabs(member(dict, "originalWidth").asFloat()),
                              std::fabs(member(dict, "originalHeight").asFloat()));
        return true;
    }
    case 1:
    case 2: {
        if (!readRect(member(dict, "frame"), g.rect)) return false;
        if (!member(dict, "offset").isNull() && !readPoint(member(dict, "offset"), g.offset)) return false;
        // The frame's own size is the default, so a 32 by 48 frame without sourceSize gets an
        // original size of 32 by 48.
        Vec2 source(g.rect.size.width, g.rect.size.height);
        if (!member(dict, "sourceSize").isNull() && !readPoint(member(dict, "sourceSize"), source)) return false;
        g.originalSize = Size(source.x, source.y);
        // A rotated key in a format 1 sheet is ignored.
        g.rotated = format == 2 && member(dict, "rotated").asBool();
        return true;
    }
    case 3: {
        Vec2 spriteSize, sourceSize;
        Rect textureRect;
        if (!readRect(member(dict, "textureRect"), textureRect)) return false;
        if (!member(dict, "spriteOffset").isNull() && !readPoint(member(dict, "spriteOffset"), g.offset))
            return false;
        // Each size defaults to the one before it: textureRect, then spriteSize, then
        // spriteSourceSize. With a textureRect of 40 by 20 and a spriteSize of 38 by 18 but no
        // spriteSourceSize, the rect keeps textureRect's origin and both it and the original size
        // become 38 by 18.
        spriteSize = Vec2(textureRect.size.width, textureRect.size.height);
        if (!member(dict, "spriteSize").isNull() && !readPoint(member(dict, "spriteSize"), spriteSize)) return false;
        sourceSize = spriteSize;
        if (!member(dict, "spriteSourceSize").isNull() && !readPoint(member(dict, "spriteSourceSize"), sourceSize))
            return false;
        g.rect = Rect(textureRect.origin, Size(spriteSize.x, spriteSize.y));
        g.originalSize = Size(sourceSize.x, sourceSize.y);
        g.rotated = member(dict, "textureRotated").asBool();
        // An alias that is not a string is skipped and does not fail the frame.
        for (const Value& alias : member(dict, "aliases").asValueVector())
            if (alias.getType() == Value::Type::STRING) g.aliases.push_back(alias.asString());
        return true;
    }
    default:
        return false;
    }
}

} // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache instance;
    return &instance;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addSpriteFramesWithFile(plist, "");
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    // Checked before the file is read, so a repeated call costs no file access. Its textureFile is
    // ignored, even when it differs from the first one.
    if (isSpriteFramesWithFileLoaded(plist)) return true;
    std::string content = FileUtils::getInstance()->getStringFromFile(plist);
    if (content.empty()) {
        log("SpriteFrameCache: sprite sheet \"%s\" not found", plist.c_str());
        return false;
    }
    return addSpriteFramesWithContent(content, plist, textureFile);
}

bool SpriteFrameCache::addSpriteFramesWithContent(const std::string& content, const std::string& plist,
                                                  const std::string& textureFile) {
    // Tested here as well because this method can be called directly with text in memory.
    if (isSpriteFramesWithFileLoaded(plist)) return true;
    Value root;
    if (!plist::parse(content, root) || root.getType() != Value::Type::MAP) {
        log("SpriteFrameCache: sprite sheet \"%s\" is not a property list", plist.c_str());
        return false;
    }
    return addFrames(root.asValueMap(), plist, textureFile);
}

bool SpriteFrameCache::addFrames(const ValueMap& sheet, const std::string& plist, const std::string& textureFile) {
    const Value& framesValue = member(sheet, "frames");
    const ValueMap& metadata = member(sheet, "metadata").asValueMap();
    int format = member(metadata, "format").asInt();
    if (framesValue.getType() != Value::Type::MAP || format < 0 || format > 3) {
        log("SpriteFrameCache: sprite sheet \"%s\" has no frames of a known format", plist.c_str());
        return false;
    }

    // Read every frame first so that a damaged entry leaves the cache untouched.
    std::vector<std::pair<std::string, FrameGeometry>> parsed;
    for (const auto& entry : framesValue.asValueMap()) {
        FrameGeometry geometry;
        if (entry.second.getType() != Value::Type::MAP || !readFrame(entry.second.asValueMap(), format, geometry)) {
            log("SpriteFrameCache: sprite sheet \"%s\": frame \"%s\" is malformed", plist.c_str(),
                entry.first.c_str());
            return false;
        }
        parsed.emplace_back(entry.first, std::move(geometry));
    }

    // The texture: caller's choice, else the metadata's name beside the sheet, else
    // the sheet's own name with ".png".
    std::string texturePath = textureFile;
    if (texturePath.empty()) {
        // When the metadata holds both names, realTextureFileName wins.
        std::string named = member(metadata, "realTextureFileName").asString();
        if (named.empty()) named = member(metadata, "textureFileName").asString();
        if (named.empty()) {
            texturePath = withPngExtension(plist);
        } else {
            std::string beside = directoryOf(plist) + named;
            // For "ui/menu.plist" naming "menu.png", "ui/menu.png" is used if it exists, otherwise
            // "menu.png" as it stands.
            texturePath = FileUtils::getInstance()->isFileExist(beside) ? beside : named;
        }
    }
    // The plain pointer is enough here, since the texture cache holds the texture and each frame
    // takes its own reference in create.
    Texture2D* texture = TextureCache::getInstance()->addImage(texturePath);
    std::string fullTexturePath = FileUtils::getInstance()->fullPathForFilename(texturePath);
    // A path that cannot be resolved is kept as given, so frames without a texture still tell
    // which file they wanted.
    if (fullTexturePath.empty()) fullTexturePath = texturePath;

    // This lookup creates the entry that marks the sheet as loaded, even when it has no frames. It
    // comes after the last failure return, so a rejected sheet can be tried again.
    std::vector<std::string>& names = sheets_[plist];
    for (auto& entry : parsed) {
        const FrameGeometry& g = entry.second;
        SpriteFrame* frame = SpriteFrame::create(entry.first, texture, g.rect, g.rotated, g.offset, g.originalSize);
        frame->setTextureFilename(fullTexturePath);
        addSpriteFrame(frame, entry.first);
        names.push_back(entry.first);
        for (const std::string& alias : g.aliases) {
            // An alias points to the same frame object, which gains one more reference for each
            // name it is stored under.
            addSpriteFrame(frame, alias);
            names.push_back(alias);
        }
    }
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return sheets_.count(plist) != 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // Retaining first keeps the frame alive when it is registered again under the name it already
    // has.
    frame->retain();
    auto it = frames_.find(name);
    if (it != frames_.end()) it->second->release();
    frames_[name] = frame;
}

// The returned pointer is borrowed: a caller that keeps it beyond a removal must retain it.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = frames_.find(name);
    if (it == frames_.end()) return;
    SpriteFrame* frame = it->second;
    frames_.erase(it);
    frame->release();
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = sheets_.find(plist);
    if (it == sheets_.end()) return;
    // The list is moved out because erasing the entry destroys it. A name that is already gone is
    // skipped by removeSpriteFrameByName, so repeated names in the list do no harm.
    std::vector<std::string> names = std::move(it->second);
    sheets_.erase(it);
    for (const std::string& name : names) removeSpriteFrameByName(name);
}

void SpriteFrameCache::removeSpriteFrames() {
    // The members are emptied before the first release, so anything that runs while a frame is
    // destroyed finds an empty cache. The clear is needed because a moved-from map is not
    // guaranteed to be empty.
    auto frames = std::move(frames_);
    frames_.clear();
    sheets_.clear();
    for (auto& entry : frames) entry.second->release();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = frames_.begin(); it != frames_.end();) {
        // A count of one means that only the cache's reference is left. A frame whose autorelease
        // is still pending has a further one and stays until a later call.
        if (it->second->referenceCount() == 1) {
            it->second->release();
            it = frames_.erase(it);
        } else {
            ++it;
        }
    }
}

// The names come out sorted, as the map is ordered, and aliases appear as names of their own.
std::vector<std::string> SpriteFrameCache::getSpriteFrameNames() const {
    std::vector<std::string> names;
    for (const auto& entry : frames_) names.push_back(entry.first);
    return names;
}

} // namespace engine
