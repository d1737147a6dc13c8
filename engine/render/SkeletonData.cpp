/*
 * Turns a skeleton JSON file and its atlas text into name lists, animation lengths and texture
 * regions. createWithFiles loads both texts and passes them to initWithText, which checks the JSON
 * first, then has parseAtlas fill the pages and regions, and last collects names and durations.
 * Bones, slots and skins go through collectNames, while each animation's length comes from a
 * recursive search by latestTime. The parsed JSON lives only during initWithText, so names are
 * copied into strings.
 */
#include "engine/render/SkeletonData.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace engine {
namespace {

// Carriage returns are stripped as well, because getline splits at the newline only and leaves
// them on lines from Windows files. Text of blanks alone gives "".
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Reads comma-separated numbers: " 2, 4" gives 2 and 4. An item that is not a number becomes 0, so
// "true" yields one zero, and empty text yields an empty list. Callers check the count before
// indexing.
std::vector<float> numbers(const std::string& text) {
    std::vector<float> out;
    std::stringstream stream(text);
    std::string item;
    while (std::getline(stream, item, ',')) out.push_back(std::strtof(trim(item).c_str(), nullptr));
    return out;
}

// The latest "time" anywhere in an animation's timelines.
float latestTime(const rapidjson::Value& value, int depth) {
    // Limits the recursion: anything nested more than 32 levels below the animation adds 0 to the
    // result.
    if (depth > 32) return 0;
    float latest = 0;
    if (value.IsObject()) {
        for (auto it = value.MemberBegin(); it != value.MemberEnd(); ++it) {
            // Only a numeric "time" counts as a key time. A bone or slot that happens to be called
            // "time" holds an object, so it takes the other branch and is searched like the rest.
            // Keys at 0.5 and 1.2 in different timelines give 1.2.
            if (std::string(it->name.GetString()) == "time" && it->value.IsNumber())
                latest = std::max(latest, it->value.GetFloat());
            else
                latest = std::max(latest, latestTime(it->value, depth + 1));
        }
    } else if (value.IsArray()) {
        for (const auto& item : value.GetArray()) latest = std::max(latest, latestTime(item, depth + 1));
    }
    return latest;
}

// Appends names in file order. Entries without a string name are skipped, so a position in the
// result can differ from the position in the file.
void collectNames(const rapidjson::Value& array, std::vector<std::string>& out) {
    if (!array.IsArray()) return;
    for (const auto& item : array.GetArray())
        if (item.IsObject() && item.HasMember("name") && item["name"].IsString()) out.push_back(item["name"].GetString());
}

} // namespace

// Line-driven parser with two pieces of state: whether the next bare name is a page, and which
// region receives properties. A line without a colon is a name, one with a colon is a property. At
// the start or after a blank line a name opens a page; later names open regions on it. Both lists
// are cleared first, so a false answer leaves them empty.
bool SkeletonData::parseAtlas(const std::string& text, const std::string& atlasPath, std::vector<AtlasPage>& pages,
                              std::vector<AtlasRegion>& regions) {
    pages.clear();
    regions.clear();
    size_t slash = atlasPath.find_last_of('/');
    // Keeps the trailing slash, so "ui/hero.atlas" with page "hero.png" gives "ui/hero.png"; a
    // path without a slash leaves page names as they are.
    std::string dir = slash == std::string::npos ? "" : atlasPath.substr(0, slash + 1);
    std::stringstream stream(text);
    std::string raw;
    bool expectPage = true;
    AtlasRegion* region = nullptr;
    while (std::getline(stream, raw)) {
        std::string line = trim(raw);
        if (line.empty()) {
            expectPage = true;
            region = nullptr;
            continue;
        }
        size_t colon = line.find(':');
        if (colon == std::string::npos) {
            if (expectPage) {
                pages.push_back(AtlasPage{dir + line, Size()});
                expectPage = false;
                region = nullptr;
            } else {
                if (pages.empty()) return false;
                regions.push_back(AtlasRegion());
                // Points into the vector, so it is valid only until the next push_back. Each new
                // region sets it again, and a new page or blank line clears it.
                region = &regions.back();
                region->name = line;
                region->page = static_cast<int>(pages.size()) - 1;
            }
            continue;
        }
        if (pages.empty()) return false;
        std::string key = trim(line.substr(0, colon));
        std::vector<float> v = numbers(line.substr(colon + 1));
        std::string word = trim(line.substr(colon + 1));
        // Before the first region name, properties describe the page. Only its size is kept; the
        // others are skipped.
        if (!region) {
            if (key == "size" && v.size() >= 2) pages.back().size = Size(v[0], v[1]);
            continue;
        }
        if (key == "rotate") {
            // The flag may be written as a word or as an angle, so the raw text is compared rather
            // than the parsed number.
            region->rotated = word == "true" || word == "90";
        } else if (key == "xy" && v.size() >= 2) {
            region->rect.origin = Vec2(v[0], v[1]);
        } else if (key == "size" && v.size() >= 2) {
            region->rect.size = Size(v[0], v[1]);
        } else if (key == "bounds" && v.size() >= 4) {
            // One line carrying what "xy" and "size" give separately: "bounds: 2, 4, 30, 40" puts
            // a 30 by 40 region at (2, 4).
            region->rect = Rect(v[0], v[1], v[2], v[3]);
        } else if (key == "orig" && v.size() >= 2) {
            region->originalSize = Size(v[0], v[1]);
        } else if (key == "offset" && v.size() >= 2) {
            region->offset = Vec2(v[0], v[1]);
        } else if (key == "offsets" && v.size() >= 4) {
            region->offset = Vec2(v[0], v[1]);
            region->originalSize = Size(v[2], v[3]);
        } else if (key == "index" && !v.empty()) {
            region->index = static_cast<int>(v[0]);
        }
    }
    // A region that states no original size was not trimmed, so it takes its packed size: 30 by 40
    // in the page means 30 by 40 originally.
    for (AtlasRegion& r : regions)
        if (r.originalSize.width <= 0 && r.originalSize.height <= 0) r.originalSize = r.rect.size;
    return !pages.empty();
}

// An empty file is treated like a missing one. The result is autoreleased, so a caller that keeps
// it must retain it.
SkeletonData* SkeletonData::createWithFiles(const std::string& jsonFile, const std::string& atlasFile, float scale) {
    FileUtils* files = FileUtils::getInstance();
    std::string json = files->getStringFromFile(jsonFile);
    std::string atlas = files->getStringFromFile(atlasFile);
    if (json.empty() || atlas.empty()) {
        log("SkeletonData: \"%s\" or \"%s\" not found", jsonFile.c_str(), atlasFile.c_str());
        return nullptr;
    }
    auto* data = new SkeletonData();
    if (!data->initWithText(json, atlas, atlasFile, scale)) {
        log("SkeletonData: \"%s\" / \"%s\" is malformed", jsonFile.c_str(), atlasFile.c_str());
        delete data;
        return nullptr;
    }
    data->autorelease();
    return data;
}

// Expects a newly made object: the name lists are appended to, not cleared. Missing JSON sections
// leave their lists empty and do not fail the load.
bool SkeletonData::initWithText(const std::string& json, const std::string& atlas, const std::string& atlasPath,
                                float scale) {
    rapidjson::Document doc;
    // Iterative parsing: a deeply nested (damaged) file cannot exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.c_str(), json.size());
    if (doc.HasParseError() || !doc.IsObject()) return false;
    if (!parseAtlas(atlas, atlasPath, pages_, regions_)) return false;
    scale_ = scale;
    if (doc.HasMember("skeleton") && doc["skeleton"].IsObject()) {
        const auto& skeleton = doc["skeleton"];
        // Each lookup is guarded by HasMember and a type test, since RapidJSON asserts on an
        // absent member or a wrong type.
        if (skeleton.HasMember("spine") && skeleton["spine"].IsString()) version_ = skeleton["spine"].GetString();
        float w = skeleton.HasMember("width") && skeleton["width"].IsNumber() ? skeleton["width"].GetFloat() : 0;
        float h = skeleton.HasMember("height") && skeleton["height"].IsNumber() ? skeleton["height"].GetFloat() : 0;
        // The scale affects this size only; atlas rectangles stay in page pixels.
        size_ = Size(w * scale, h * scale);
    }
    if (doc.HasMember("bones")) collectNames(doc["bones"], bones_);
    if (doc.HasMember("slots")) collectNames(doc["slots"], slots_);
    if (doc.HasMember("skins")) {
        const auto& skins = doc["skins"];
        if (skins.IsArray()) {
            collectNames(skins, skins_);
        } else if (skins.IsObject()) {  // editors before 3.8 keyed skins by name
            for (auto it = skins.MemberBegin(); it != skins.MemberEnd(); ++it) skins_.push_back(it->name.GetString());
        }
    }
    if (doc.HasMember("events") && doc["events"].IsObject())
        for (auto it = doc["events"].MemberBegin(); it != doc["events"].MemberEnd(); ++it)
            events_.push_back(it->name.GetString());
    if (doc.HasMember("animations") && doc["animations"].IsObject())
        for (auto it = doc["animations"].MemberBegin(); it != doc["animations"].MemberEnd(); ++it)
            animations_[it->name.GetString()] = latestTime(it->value, 0);
    return true;
}

// Zero is also the length of an animation without timed keys, so use hasAnimation to tell whether
// the name exists.
float SkeletonData::getAnimationDuration(const std::string& name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? 0.f : it->second;
}

// Names can repeat with different index values; the first in file order wins. The pointer is into
// this object's list, so it lasts no longer than the data.
const AtlasRegion* SkeletonData::findRegion(const std::string& name) const {
    for (const AtlasRegion& r : regions_)
        if (r.name == name) return &r;
    return nullptr;
}

} // namespace engine
