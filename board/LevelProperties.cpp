// The level's rules as map properties: JSON text read into the level's fields.
// Every JSON value is type-checked before it is read; a value of the wrong kind
// counts as missing.
#include "board/Level.h"

#include "engine/tmx/TMXTiledMap.h"
#include "services/Kit.h"

#include <rapidjson/document.h>

namespace {

// The present flag tells a missing property from one with empty text; loadPropertiesMap needs the
// difference to decide whether a field is touched.
std::string propertyText(const engine::ValueMap& properties, const char* name, bool* present) {
    auto it = properties.find(name);
    *present = it != properties.end();
    return *present ? it->second.asString() : std::string();
}

// Empty text counts as a failure without being parsed. True says only that the text is valid JSON,
// so callers still check the kind of the root before reading members.
bool parse(rapidjson::Document& doc, const std::string& text) {
    if (text.empty()) return false;
    doc.Parse(text.c_str(), text.size());
    return !doc.HasParseError();
}

} // namespace

// A missing "random", "mission" or "stars" leaves its field as it was, while the other fields go
// back to empty values. The definitions must be loaded before this runs, since missions and
// scrolling look up names in them.
void Level::loadPropertiesMap() {
    if (!tmxMap) return;
    const engine::ValueMap properties = tmxMap->getProperties();
    bool present = false;

    std::string text = propertyText(properties, "random", &present);
    if (present) randomTable = getDataRandom(text);

    text = propertyText(properties, "mission", &present);
    if (present) missions = getDataMission(text);

    text = propertyText(properties, "typeMap", &present);
    typeMap = present ? getDataTypeMap(text) : std::make_pair(std::string(), 0);

    text = propertyText(properties, "stars", &present);
    if (present) stars = getDataStars(text);

    text = propertyText(properties, "scrollMap", &present);
    scrollMap = {"", ""};
    if (present) {
        std::string key = getDataScrollMap(text);
        // The key leads to a definition whose type and name are stored; an unknown key finds an
        // empty definition and both parts stay empty.
        if (!key.empty()) {
            const AttrMap& definition = levelDefinition(key);
            scrollMap = {readAttr<std::string>(definition, "type", ""), readAttr<std::string>(definition, "name", "")};
        }
    }

    text = propertyText(properties, "tutBooster", &present);
    tutBooster = {"", ""};
    if (present) {
        std::list<std::string> parts = Kit::convertJsonArrayStrToList(text);
        // Just two entries are accepted; a shorter or longer array leaves the pair empty.
        if (parts.size() == 2) tutBooster = {parts.front(), parts.back()};
    }

    text = propertyText(properties, "bombInfo", &present);
    bombInfo = present && !text.empty() ? strTo<engine::Vec2>(text) : engine::Vec2{};
}

// Turns weights into adjoining ranges on one line shared by all groups, in file order. Weights of
// 30 and 20 in "gem" and then 10 in "item" give 0 to 30, 30 to 50 and 50 to 60, with totalRandom
// 60. The total is a member that each call replaces, so it fits only the table returned by the
// same call.
Level::RandomTable Level::getDataRandom(const std::string& text) {
    // Cleared before parsing, so text that fails leaves a total of 0 to go with the empty table.
    totalRandom = 0;
    RandomTable table;
    rapidjson::Document doc;
    if (!parse(doc, text) || !doc.IsObject()) return table;
    for (auto group = doc.MemberBegin(); group != doc.MemberEnd(); ++group) {
        if (!group->value.IsObject()) continue;
        RandomGroup keys;
        for (auto key = group->value.MemberBegin(); key != group->value.MemberEnd(); ++key) {
            // A weight that is not a number takes no range, and the next key starts where the last
            // one ended.
            if (!key->value.IsNumber()) continue;
            double weight = key->value.GetDouble();
            float low = totalRandom;
            // The high end and the new total are the same sum narrowed the same way, so the next
            // range starts exactly here and no gap opens between keys.
            float high = static_cast<float>(weight + static_cast<double>(totalRandom));
            keys[key->name.GetString()] = {low, high};
            totalRandom = static_cast<float>(static_cast<double>(totalRandom) + weight);
        }
        table[group->name.GetString()] = std::move(keys);
    }
    return table;
}

// The shape of each value decides the result: an object becomes a list of name and count pairs, a
// string becomes the name from its definition, and an integer stays itself. If definition "7" is
// named "red", {"collect":{"7":20}} gives "collect" a list holding {"red":20}.
engine::ValueMap Level::getDataMission(const std::string& text) const {
    engine::ValueMap result;
    rapidjson::Document doc;
    if (!parse(doc, text) || !doc.IsObject()) return result;
    for (auto member = doc.MemberBegin(); member != doc.MemberEnd(); ++member) {
        const rapidjson::Value& value = member->value;
        engine::Value converted;
        if (value.IsObject()) {
            engine::ValueVector list;
            for (auto entry = value.MemberBegin(); entry != value.MemberEnd(); ++entry) {
                std::string name = readAttr<std::string>(levelDefinition(entry->name.GetString()), "name", "");
                // One small map per entry keeps the file's order and keeps two keys apart when
                // their definitions share a name.
                engine::ValueMap one;
                // A count that is not an integer counts as 0.
                one[name] = engine::Value(entry->value.IsInt() ? entry->value.GetInt() : 0);
                list.push_back(engine::Value(std::move(one)));
            }
            converted = engine::Value(std::move(list));
        } else if (value.IsString()) {
            converted = engine::Value(readAttr<std::string>(levelDefinition(value.GetString()), "name", ""));
        } else if (value.IsInt()) {
            converted = engine::Value(value.GetInt());
        }
        // A value of another kind, such as 1.5 or an array, still gets its entry, holding an empty
        // Value.
        result[member->name.GetString()] = std::move(converted);
    }
    return result;
}

// Only the first member counts: {"a":60,"b":5} gives ("a", 60). A first value that is not an
// integer gives the empty pair, even if a later one would fit.
std::pair<std::string, int> Level::getDataTypeMap(const std::string& text) const {
    rapidjson::Document doc;
    if (!parse(doc, text) || !doc.IsObject() || doc.MemberBegin() == doc.MemberEnd()) return {"", 0};
    auto first = doc.MemberBegin();
    if (!first->value.IsInt()) return {"", 0};
    return {first->name.GetString(), first->value.GetInt()};
}

// Accepts an object whose first member holds the key as a string, or the bare key. {"a":"12"}
// gives 12, and so does the plain text 12, which parses as a number rather than an object and is
// returned unchanged.
std::string Level::getDataScrollMap(const std::string& text) const {
    if (text.empty()) return "";
    rapidjson::Document doc;
    if (parse(doc, text) && doc.IsObject() && doc.MemberBegin() != doc.MemberEnd() &&
        doc.MemberBegin()->value.IsString())
        return doc.MemberBegin()->value.GetString();
    return text;
}

// Elements that are not integers are dropped and later ones move up, so [100,"x",300] gives 100
// and 300.
std::vector<int> Level::getDataStars(const std::string& text) const {
    std::vector<int> result;
    rapidjson::Document doc;
    if (!parse(doc, text) || !doc.IsArray()) return result;
    for (const auto& element : doc.GetArray())
        if (element.IsInt()) result.push_back(element.GetInt());
    return result;
}
