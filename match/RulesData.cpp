// Reading the three rules data files. Every JSON value is type-checked before it is read.
#include "match/RulesData.h"

#include "match/RulesCache.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "services/MConfig.h"
#include "services/TextForms.h"

#include <rapidjson/document.h>

#include <utility>

namespace RulesData {

std::vector<int> _specialGemData;
std::map<std::string, std::map<std::string, std::string>> _bombExplosive;
engine::ValueMap _scoreData;

namespace {

// Goes up with each clear(), so a copy that remembers an older number can be told from one made of
// the current tables.
int s_generation = 0;

// The iterative parser: no recursion, whatever the nesting of a damaged file.
bool parse(rapidjson::Document& doc, const std::string& text) {
    // A missing file arrives here as empty text and fails like a damaged one, so callers need a
    // single test for both.
    if (text.empty()) return false;
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    return !doc.HasParseError();
}

// A chain-position range key "LOxHI" (point text), or false when it is not one.
bool readRange(const std::string& key, float& low, float& high) {
    // A key without an 'x' stops here and never reaches strToPoint(). "4x6" gives low 4 and high 6
    // and passes; "6x4" fails low <= high, and "0x0" fails high >= 1.
    if (key.find('x') == std::string::npos) return false;
    engine::Vec2 range = strToPoint(key);
    low = range.x;
    high = range.y;
    return high >= 1 && low <= high;
}

// The "gem"/"normal" table: integer scores under range keys, each range disjoint from the
// ones before it in the file.
engine::ValueMap readRangeTable(const rapidjson::Value& object, const std::string& path) {
    engine::ValueMap table;
    // Holds accepted ranges only, so a range that was dropped takes no positions away from later
    // ones.
    std::vector<std::pair<float, float>> taken;
    for (auto member = object.MemberBegin(); member != object.MemberEnd(); ++member) {
        std::string key(member->name.GetString(), member->name.GetStringLength());
        if (!member->value.IsInt()) {
            engine::log("%s/%s: not an integer; ignored", path.c_str(), key.c_str());
            continue;
        }
        float low = 0, high = 0;
        if (!readRange(key, low, high)) {
            engine::log("%s/%s: not a range LOxHI; ignored", path.c_str(), key.c_str());
            continue;
        }
        bool overlaps = false;
        // Both ends belong to a range. With 1x3 taken, 3x5 overlaps because 3 <= 3 and 1 <= 5,
        // while 4x6 is free because 4 <= 3 fails. A repeated key overlaps itself, so its first
        // score stays.
        for (const auto& [takenLow, takenHigh] : taken) overlaps = overlaps || (low <= takenHigh && takenLow <= high);
        if (overlaps) {
            engine::log("%s/%s: overlaps an earlier range; ignored", path.c_str(), key.c_str());
            continue;
        }
        taken.emplace_back(low, high);
        table[key] = engine::Value(member->value.GetInt());
    }
    return table;
}

// One level of the score tables: objects become maps (down to the third level, whose
// members are integers only), every other member must be an integer.
engine::ValueMap readScoreLevel(const rapidjson::Value& object, const std::string& path, int depth) {
    engine::ValueMap level;
    for (auto member = object.MemberBegin(); member != object.MemberEnd(); ++member) {
        std::string key(member->name.GetString(), member->name.GetStringLength());
        const std::string memberPath = path + "/" + key;
        const rapidjson::Value& value = member->value;
        // The root's members are read at depth 1, so "gem" is level 1, "columnorrow" level 2 and
        // "main" level 3. An object found at level 3 is logged and dropped, which bounds the
        // recursion whatever the file holds.
        if (value.IsObject() && depth < 3) {
            // The path is more than log text: it picks the table whose keys are checked as ranges.
            // Renaming the root passed by parseScoreTables() without changing this string would
            // let overlapping ranges through.
            level[key] = engine::Value(memberPath == "score.json/gem/normal" ? readRangeTable(value, memberPath)
                                                                               : readScoreLevel(value, memberPath,
                                                                                                depth + 1));
        } else if (value.IsInt()) {
            level[key] = engine::Value(value.GetInt());
        } else {
            engine::log("%s: not an integer%s; ignored", memberPath.c_str(), depth < 3 ? " or object" : "");
        }
    }
    return level;
}

std::string readFile(const char* path) { return engine::FileUtils::getInstance()->getStringFromFile(path); }

} // namespace

// Keeps the file's order and its duplicates, and one bad element does not spoil the rest: [5, 0,
// "7", 9] gives 5 and 9. Text that does not parse, or whose root is not an array, gives an empty
// list.
std::vector<int> parseSpecialGemThresholds(const std::string& json) {
    std::vector<int> thresholds;
    rapidjson::Document doc;
    if (!parse(doc, json) || !doc.IsArray()) return thresholds;
    for (const auto& element : doc.GetArray()) {
        // A threshold counts chain cells from 1: anything else would place a marker on no cell.
        if (!element.IsInt() || element.GetInt() < 1) {
            engine::log("gemSpecial.json: a threshold that is not an integer of at least 1; ignored");
            continue;
        }
        thresholds.push_back(element.GetInt());
    }
    return thresholds;
}

std::map<std::string, std::map<std::string, std::string>> parseBombExplosions(const std::string& json) {
    std::map<std::string, std::map<std::string, std::string>> kinds;
    rapidjson::Document doc;
    if (!parse(doc, json) || !doc.IsObject()) return kinds;
    for (auto kind = doc.MemberBegin(); kind != doc.MemberEnd(); ++kind) {
        std::string name(kind->name.GetString(), kind->name.GetStringLength());
        if (!kind->value.IsObject()) {
            engine::log("bomExplosive.json/%s: not an object; ignored", name.c_str());
            continue;
        }
        std::map<std::string, std::string> values;
        for (auto member = kind->value.MemberBegin(); member != kind->value.MemberEnd(); ++member) {
            std::string key(member->name.GetString(), member->name.GetStringLength());
            if (!member->value.IsString()) {
                engine::log("bomExplosive.json/%s/%s: not a string; ignored", name.c_str(), key.c_str());
                continue;
            }
            values[key] = std::string(member->value.GetString(), member->value.GetStringLength());
        }
        // Stored even when every member was dropped, so a kind may be present with no values. A
        // kind named twice in the file keeps only its last object.
        kinds[name] = std::move(values);
    }
    return kinds;
}

engine::ValueMap parseScoreTables(const std::string& json) {
    rapidjson::Document doc;
    if (!parse(doc, json) || !doc.IsObject()) return {};
    return readScoreLevel(doc, "score.json", 1);
}

// The tables stay empty until loadData() runs again. That has to happen before the next
// RulesCache::get(), which would otherwise copy the empty tables as zeros and treat them as
// current.
void clear() {
    _specialGemData.clear();
    _bombExplosive.clear();
    _scoreData.clear();
    ++s_generation;
}

int generation() { return s_generation; }

} // namespace RulesData

void loadData() {
    using namespace RulesData;
    // The threshold list alone stands for all three tables. While it is empty each call reads the
    // files again; the two maps are then assigned key by key, so a repeated read overwrites
    // entries instead of doubling them.
    if (!_specialGemData.empty()) return;
    for (int threshold : parseSpecialGemThresholds(readFile("data/gemSpecial.json")))
        _specialGemData.push_back(threshold);
    for (auto& [kind, values] : parseBombExplosions(readFile("data/bomExplosive.json"))) _bombExplosive[kind] = values;
    for (auto& [key, value] : parseScoreTables(readFile("data/score.json"))) _scoreData[key] = value;
}

namespace {

// Looks up with find(), since operator[] would add an empty entry for a missing key. The result
// refers into the table, so it must not be held across clear().
const engine::Value& scoreEntry(const std::string& key) {
    auto it = RulesData::_scoreData.find(key);
    return it == RulesData::_scoreData.end() ? engine::Value::Null : it->second;
}

} // namespace

engine::ValueMap getGemScore(const std::string& key) {
    const engine::Value& gem = scoreEntry("gem");
    // Covers a missing "gem" as well, because scoreEntry() then returns the null value, which is
    // not a map.
    if (gem.getType() != engine::Value::Type::MAP) return {};
    auto it = gem.asValueMap().find(key);
    if (it == gem.asValueMap().end() || it->second.getType() != engine::Value::Type::MAP) return {};
    return it->second.asValueMap();
}

engine::ValueMap getEndGameScore() {
    const engine::Value& endgame = scoreEntry("endgame");
    return endgame.getType() == engine::Value::Type::MAP ? endgame.asValueMap() : engine::ValueMap();
}

engine::Value getSlimeScore() { return scoreEntry("slime"); }

engine::Value getBlockScore() { return scoreEntry("block"); }

// --- the rules' first-use copies -------------------------------------------------------


namespace {

// A missing score counts as 0, so an incomplete table adds nothing to the score and needs no check
// by the rules.
int scoreIn(const engine::ValueMap& table, const char* key) {
    auto it = table.find(key);
    return it == table.end() ? 0 : it->second.asInt();
}

} // namespace

// Hands out one static object that is refilled in place, so a reference kept by a caller shows the
// new values after a refresh. loadData() must come before the first call: filling the tables does
// not change the generation, so zeros copied too early would stay until clear().
const RulesCache& RulesCache::get() {
    static RulesCache cache;
    // Generations start at 0 and only rise, so -1 matches none and the first call always reads.
    static int readGeneration = -1;
    if (readGeneration == RulesData::generation()) return cache;
    readGeneration = RulesData::generation();
    // Starts from zeros and an empty range list; without this a refresh would append the new
    // ranges behind the old ones.
    cache = RulesCache();
    MConfig& config = *MConfig::getInstance();
    cache.normalStep = strTo<float>(config["tiledelayereasenormal"]);
    cache.specialStep = strTo<float>(config["tiledelayereasespecial"]);
    // The keys passed readRange() when the table was loaded, so they are split here without
    // another check. "4x6" with score 50 becomes ((4, 6), 50).
    for (const auto& [key, value] : getGemScore("normal")) {
        engine::Vec2 range = strToPoint(key);
        cache.rangeScores.push_back({{range.x, range.y}, value.asInt()});
    }
    const engine::ValueMap columnOrRow = getGemScore("columnorrow");
    cache.columnOrRowMain = scoreIn(columnOrRow, "main");
    cache.columnOrRowChild = scoreIn(columnOrRow, "child1");
    const engine::ValueMap columnAndRow = getGemScore("columnandrow");
    cache.columnAndRowMain = scoreIn(columnAndRow, "main");
    cache.columnAndRowChild = scoreIn(columnAndRow, "child1");
    cache.columnAndRowBonus = scoreIn(columnAndRow, "child2");
    cache.slime = getSlimeScore().asInt();
    cache.block = getBlockScore().asInt();
    const engine::ValueMap endGame = getEndGameScore();
    cache.endGameCell = scoreIn(endGame, "normal");
    cache.endGameCentre = scoreIn(endGame, "cor");
    return cache;
}
