/*
 * Draws random numbers, classifies screen ratios, edits and formats text, loads sprite sheets and
 * stores settings. The methods keep no state of their own; what lasts between calls lives in the
 * random generator and the engine singletons they use. Both JSON readers check the root type
 * before walking it, but on bad input loadResource loads nothing while convertJsonArrayStrToList
 * returns the raw text as one item.
 */
#include "services/Kit.h"

#include "engine/base/Random.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"
#include "services/CLocale.h"
#include "services/ScreenMetrics.h"
#include "services/TextForms.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdint>

float Kit::randomFloat(float a, float b) {
    // The mask keeps 15 bits, so the fraction has 32768 steps and includes both 0 and 1; b itself
    // can be returned.
    const float unit = static_cast<float>(engine::random::cRand() & 32767) / 32767.0f;
    return a + (b - a) * unit;
}

int Kit::randomInt(int a, int b) {
    if (b < a) std::swap(a, b);
    // 64 bits are needed because the full int range spans 4294967296 values. The span is at least
    // 1, so the remainder is always defined. For 1 to 6, a draw of 13 gives 13 % 6 = 1 and the
    // result 2.
    const int64_t span = static_cast<int64_t>(b) - a + 1;
    const int64_t draw = static_cast<int64_t>(engine::random::cRand()) % span;
    return static_cast<int>(a + draw);
}

// Snaps near ratios to one value so that callers can compare against a short list: 1920 / 1080 =
// 1.7778 gives 1.777. Ratios between or beyond the ranges, such as 1.705 or 2, come back
// unchanged.
float Kit::ratioBucket(float ratio) {
    const double r = ratio;
    if (r >= 1.71 && r <= 1.85) return 1.777f;
    if (r >= 1.63 && r <= 1.7) return 1.666f;
    if (r >= 1.43 && r <= 1.53) return 1.5f;
    if (r >= 1.28 && r <= 1.43) return 1.333f;
    if (r >= 1.53 && r <= 1.63) return 1.6f;
    return ratio;
}

float Kit::getRatio() {
    const engine::Size size = screen_metrics::visibleRect().size;
    if (size.width <= 0.f || size.height <= 0.f) return ratioBucket(0.f);
    // Longer over shorter gives portrait and landscape the same bucket.
    const float r = size.width > size.height ? size.width / size.height : size.height / size.width;
    return ratioBucket(r);
}

// Rectangles that don't overlap yield a negative size: x ranges 0 to 10 and 20 to 30 give a width
// of 10 - 20 = -10. Touching edges give zero.
engine::Rect Kit::rectIntersection(const engine::Rect& r1, const engine::Rect& r2) {
    const float minX = std::max(r1.getMinX(), r2.getMinX());
    const float minY = std::max(r1.getMinY(), r2.getMinY());
    const float maxX = std::min(r1.getMaxX(), r2.getMaxX());
    const float maxY = std::min(r1.getMaxY(), r2.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

std::string Kit::replaceString(std::string text, const std::string& from, const std::string& to) {
    if (from.empty()) return text;
    // Each pass replaces the first occurrence in the current text. The text before a
    // replacement holds none, so the next search can start just before the inserted
    // text. When `to` itself holds `from`, that would never end: search on after it.
    const bool selfFeeding = to.find(from) != std::string::npos;
    size_t at = text.find(from);
    while (at != std::string::npos) {
        text.replace(at, from.size(), to);
        // A new match can begin up to from.size() - 1 characters before the insertion. Replacing
        // "ab" with nothing in "aabb" hits at 1 and leaves "ab"; the search resumes at 1 + 1 - 2 =
        // 0 and finds it. The comparison keeps the unsigned subtraction from wrapping.
        const size_t next = selfFeeding ? at + to.size() : (at + 1 >= from.size() ? at + 1 - from.size() : 0);
        at = text.find(from, next);
    }
    return text;
}

std::string Kit::convertSecondTo_HHMMSS(int& seconds) {
    // 3725 gives 01:02:05. Hours are not wrapped at a day, so 360000 gives 100:00:00.
    return clocale_text::format("%.2d:%.2d:%.2d", seconds / 3600, (seconds / 60) % 60, seconds % 60);
}

std::string Kit::convertSecondTo_MMSS(int& seconds) {
    // Minutes run past 59 here, as there is no hour field: 3725 gives 62:05.
    return clocale_text::format("%.2d:%.2d", seconds / 60, seconds % 60);
}

std::string Kit::convertSecondTo_MSS(int& seconds) {
    return clocale_text::format("%d:%.2d", seconds / 60, seconds % 60);
}

std::string Kit::convertSecondToFormat(int& seconds, const std::string& format) {
    if (format == "hhmmss") return convertSecondTo_HHMMSS(seconds);
    // Every format text other than "hhmmss" ends here.
    return convertSecondTo_MMSS(seconds);
}

void Kit::loadResource(const std::string& path) {
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(path);
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) return;
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        if (std::string(it->name.GetString()) != "plish" || !it->value.IsArray()) continue;
        for (const auto& sheet : it->value.GetArray()) {
            if (sheet.IsString()) engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet.GetString());
        }
    }
}

std::list<std::string> Kit::convertJsonArrayStrToList(const std::string& text) {
    std::list<std::string> items;
    if (text.empty()) return items;
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    // A plain value is accepted as a list of one: abc doesn't parse and 5 is not an array, yet
    // each becomes a single item.
    if (doc.HasParseError() || !doc.IsArray()) {
        items.push_back(text);
        return items;
    }
    for (const auto& element : doc.GetArray()) {
        // Elements that are neither strings nor ints are skipped, so [1,"a",true] gives 1 and a.
        if (element.IsString()) items.emplace_back(element.GetString());
        else if (element.IsInt()) items.push_back(intToStr(element.GetInt()));
    }
    return items;
}

void Kit::saveBool(const char* key, bool value) {
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->setBoolForKey(key, value);
    // Flushing with each save means callers need no separate flush.
    store->flush();
}

bool Kit::loadBool(const char* key, bool defaultValue) {
    return engine::SettingsStore::getInstance()->getBoolForKey(key, defaultValue);
}

void Kit::saveInteger(const char* key, int value) {
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->setIntegerForKey(key, value);
    store->flush();
}

// With 0 as the default, a missing key looks the same as a stored 0.
int Kit::loadInteger(const char* key) { return engine::SettingsStore::getInstance()->getIntegerForKey(key, 0); }
