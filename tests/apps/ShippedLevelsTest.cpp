// The shipped levels as data: every level builds, and everything a map names is
// something the game can play: definitions that exist, missions of the kinds and value
// types the HUD reads, colours the level draws, boosters that act, gems painted only
// where a tutorial needs them. Each level is built by the level tool (JSON) and its map
// file is read as Tiled wrote it.
#include <rapidjson/document.h>
#include <tinyxml2.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include <sys/wait.h>

namespace {

const std::string kResources = std::string(GAME_SOURCE_DIR) + "/Resources";

std::string toolJson(int level) {
    std::string command = std::string("'") + LEVELS_TOOL + "' --json " + std::to_string(level) + " 2>/dev/null";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
    int status = pclose(pipe);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? out : std::string();
}

using Attrs = std::map<std::string, std::string>;

Attrs attrsOf(const tinyxml2::XMLElement* e) {
    Attrs out;
    for (const tinyxml2::XMLAttribute* a = e->FirstAttribute(); a; a = a->Next()) out[a->Name()] = a->Value();
    return out;
}

std::string get(const Attrs& attrs, const std::string& key) {
    auto it = attrs.find(key);
    return it == attrs.end() ? std::string() : it->second;
}

// data/leveltmx.xml: definition key -> attributes.
std::map<std::string, Attrs> definitions() {
    std::map<std::string, Attrs> out;
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile((kResources + "/data/leveltmx.xml").c_str()) != tinyxml2::XML_SUCCESS) return out;
    for (auto* e = doc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement()) out[e->Name()] = attrsOf(e);
    return out;
}

// data/tile.xml: type -> entry name -> attributes.
std::map<std::string, std::map<std::string, Attrs>> catalogue() {
    std::map<std::string, std::map<std::string, Attrs>> out;
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile((kResources + "/data/tile.xml").c_str()) != tinyxml2::XML_SUCCESS) return out;
    for (auto* type = doc.RootElement()->FirstChildElement(); type; type = type->NextSiblingElement())
        for (auto* e = type->FirstChildElement(); e; e = e->NextSiblingElement())
            out[type->Name()][e->Attribute("name") ? e->Attribute("name") : ""] = attrsOf(e);
    return out;
}

int levelCount() {
    int n = 0;
    while (std::filesystem::exists(kResources + "/maps/map_" + std::to_string(n + 1) + ".tmx")) ++n;
    return n;
}

// The map file as written: painted tile ids by (column, layer row from the top), and the
// cells that the move tutorial's steps name.
struct MapFile {
    int width = 0, height = 0;
    std::vector<std::vector<int>> layers;  // each width * height, row-major from the top
    std::set<std::pair<int, int>> tutorialCells;  // (column, layer row)
};

MapFile readMap(int level) {
    MapFile map;
    tinyxml2::XMLDocument doc;
    const std::string path = kResources + "/maps/map_" + std::to_string(level) + ".tmx";
    if (doc.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) return map;
    const tinyxml2::XMLElement* root = doc.RootElement();
    map.width = root->IntAttribute("width");
    map.height = root->IntAttribute("height");
    const int tile = root->IntAttribute("tilewidth");
    for (auto* layer = root->FirstChildElement("layer"); layer; layer = layer->NextSiblingElement("layer")) {
        std::vector<int> ids;
        std::stringstream csv(layer->FirstChildElement("data")->GetText());
        std::string item;
        while (std::getline(csv, item, ',')) ids.push_back(std::stoi(item));
        map.layers.push_back(ids);
    }
    for (auto* group = root->FirstChildElement("objectgroup"); group; group = group->NextSiblingElement("objectgroup")) {
        if (std::string(group->Attribute("name")) != "tg") continue;
        for (auto* object = group->FirstChildElement("object"); object; object = object->NextSiblingElement("object")) {
            const float x = object->FloatAttribute("x"), y = object->FloatAttribute("y");
            map.tutorialCells.insert({int(x / tile), int(y / tile)});
            if (auto* line = object->FirstChildElement("polyline")) {
                std::stringstream points(line->Attribute("points"));
                std::string point;
                while (points >> point) {
                    float px = 0, py = 0;
                    std::sscanf(point.c_str(), "%f,%f", &px, &py);
                    map.tutorialCells.insert({int((x + px) / tile), int((y + py) / tile)});
                }
            }
        }
    }
    return map;
}

std::set<std::string> strings(const rapidjson::Value& array) {
    std::set<std::string> out;
    for (const auto& v : array.GetArray()) out.insert(v.GetString());
    return out;
}

bool subset(const std::set<std::string>& part, const std::set<std::string>& whole) {
    for (const auto& s : part)
        if (!whole.count(s)) return false;
    return true;
}

TEST(ShippedLevels, TwentyOrMoreLevelsNumberedWithoutGaps) {
    EXPECT_GE(levelCount(), 20);
}

TEST(ShippedLevels, EveryLevelNamesOnlyWhatTheGameCanPlay) {
    const auto defs = definitions();
    const auto tiles = catalogue();
    ASSERT_FALSE(defs.empty());
    ASSERT_FALSE(tiles.empty());
    // Boosters that act before a level (the goal popup's tutorial) and on a cell.
    const std::set<std::string> preLevelBoosters = {"plusthreemoves", "superjellys", "colorsplash"};

    for (int level = 1; level <= levelCount(); ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const std::string json = toolJson(level);
        ASSERT_FALSE(json.empty());
        rapidjson::Document doc;
        doc.Parse(json.c_str());
        ASSERT_FALSE(doc.HasParseError());

        // Limit and stars.
        const std::string mode = doc["mode"].GetString();
        EXPECT_TRUE(mode == "moves" || mode == "time") << mode;
        EXPECT_GT(doc["limit"].GetInt(), 0);
        ASSERT_EQ(doc["stars"].Size(), 3u);
        EXPECT_GT(doc["stars"][0].GetInt(), 0);
        EXPECT_LT(doc["stars"][0].GetInt(), doc["stars"][1].GetInt());
        EXPECT_LT(doc["stars"][1].GetInt(), doc["stars"][2].GetInt());

        // The colours the level draws: the normal gems of its "gem" group.
        const auto& groups = doc["random"]["groups"];
        ASSERT_TRUE(groups.HasMember("gem"));
        std::set<std::string> drawable;
        for (const auto& key : groups["gem"].GetObject()) {
            const std::string k = key.name.GetString();
            ASSERT_TRUE(defs.count(k)) << "gem key " << k;
            if (get(defs.at(k), "state") == "normal" && tiles.at("gem").count(get(defs.at(k), "name")) &&
                get(defs.at(k), "name") != "rainbow" && get(defs.at(k), "name") != "multi")
                drawable.insert(get(defs.at(k), "name"));
        }
        EXPECT_GE(drawable.size(), 3u);
        for (const auto& group : groups.GetObject()) {
            const std::string g = group.name.GetString();
            for (const auto& key : group.value.GetObject()) {
                const std::string k = key.name.GetString();
                // Every key is a definition (the refill and the changer phase look it up).
                ASSERT_TRUE(defs.count(k)) << g << " key " << k;
                if (g == "changetype" || g == "blockchangecolor") {
                    // ...and also a changer's catalogue name, the definition naming that changer.
                    EXPECT_EQ(get(defs.at(k), "type"), "changetype") << k;
                    EXPECT_EQ(get(defs.at(k), "name"), k);
                    ASSERT_TRUE(tiles.at("changetype").count(k)) << k;
                    EXPECT_TRUE(drawable.count(get(tiles.at("changetype").at(k), "gemname"))) << k;
                }
            }
        }
        if (groups.HasMember("blockchangecolor")) { EXPECT_TRUE(groups.HasMember("changetype")); }

        // Missions of the kinds and value types the HUD reads.
        const auto& missions = doc["missions"];
        ASSERT_GT(missions.MemberCount(), 0u);
        for (const auto& m : missions.GetObject()) {
            const std::string kind = m.name.GetString();
            if (kind == "score" || kind == "item") {
                ASSERT_TRUE(m.value.IsInt()) << kind;
                EXPECT_GT(m.value.GetInt(), 0);
            } else if (kind == "block" || kind == "cage") {
                ASSERT_TRUE(m.value.IsString()) << kind;
                EXPECT_TRUE(tiles.at(kind).count(m.value.GetString())) << m.value.GetString();
            } else if (kind == "gemconnect") {
                ASSERT_TRUE(m.value.IsArray());
                for (const auto& step : m.value.GetArray())
                    for (const auto& colour : step.GetObject()) {
                        EXPECT_TRUE(drawable.count(colour.name.GetString())) << colour.name.GetString();
                        EXPECT_GE(colour.value.GetInt(), 3);
                    }
            } else {
                EXPECT_EQ(kind, "slime");
            }
        }

        // What the board holds at the start: kinds the missions count exist, colours drawn.
        std::map<std::string, int> kinds;  // "type/name" -> count
        for (const auto& cell : doc["cells"].GetArray())
            for (const auto& object : cell["objects"].GetArray()) {
                const std::string type = object["type"].GetString();
                const bool hasAttrs = object.HasMember("attributes") && object["attributes"].HasMember("name");
                const std::string name = hasAttrs ? object["attributes"]["name"].GetString() : "";
                ++kinds[type + "/" + name];
                ++kinds[type];
                if (type == "gem" || type == "blockchangecolor") {
                    EXPECT_TRUE(subset(strings(object["ids"]), drawable));
                }
                if (type == "bottle") { EXPECT_TRUE(drawable.count(name)) << "bottle " << name; }
            }
        if (missions.HasMember("block")) {
            EXPECT_GT(kinds[std::string("block/") + missions["block"].GetString()], 0);
        }
        if (missions.HasMember("cage")) {
            EXPECT_GT(kinds[std::string("cage/") + missions["cage"].GetString()], 0);
        }
        if (missions.HasMember("slime")) { EXPECT_GT(kinds["slime"], 0); }
        if (missions.HasMember("item")) { EXPECT_TRUE(kinds["item"] > 0 || groups.HasMember("item")); }

        // A scrolling level follows blocks it holds: any other kind moves the window two
        // rows every move, whatever is left above it.
        const std::string scrollType = doc["scrollMap"]["type"].GetString();
        if (!scrollType.empty()) {
            EXPECT_EQ(scrollType, "block");
            EXPECT_GT(kinds["block/" + std::string(doc["scrollMap"]["name"].GetString())], 0);
        }

        // Boosters named by the tutorials act.
        const std::string booster = doc["tutBooster"][0].GetString();
        if (!booster.empty()) { EXPECT_TRUE(preLevelBoosters.count(booster)) << booster; }

        // Gems painted in the map: only on the cells the move tutorial shows.
        const MapFile map = readMap(level);
        ASSERT_EQ(map.width, doc["attributes"]["numberColumn"].GetInt());
        for (const auto& layer : map.layers)
            for (int i = 0; i < int(layer.size()); ++i) {
                const std::string key = std::to_string(layer[i] & 0x1fffffff);
                if (layer[i] == 0 || !defs.count(key) || get(defs.at(key), "type") != "gem") continue;
                EXPECT_TRUE(map.tutorialCells.count({i % map.width, i / map.width}))
                    << "gem painted at column " << i % map.width << ", map row " << i / map.width;
            }
    }
}

// The item tutorials name boosters that act on a cell.
TEST(ShippedLevels, ItemTutorialsNameBoostersThatActOnACell) {
    const std::set<std::string> cellBoosters = {"watersplash", "colorburst", "rainbowjelly", "crossblast"};
    for (int level = 1; level <= levelCount(); ++level) {
        tinyxml2::XMLDocument doc;
        ASSERT_EQ(doc.LoadFile((kResources + "/maps/map_" + std::to_string(level) + ".tmx").c_str()),
                  tinyxml2::XML_SUCCESS);
        for (auto* group = doc.RootElement()->FirstChildElement("objectgroup"); group;
             group = group->NextSiblingElement("objectgroup")) {
            if (std::string(group->Attribute("name")) != "tui") continue;
            for (auto* o = group->FirstChildElement("object"); o; o = o->NextSiblingElement("object"))
                EXPECT_TRUE(cellBoosters.count(o->Attribute("name"))) << "level " << level;
        }
    }
}

std::string fileText(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    std::string out;
    if (!file) return out;
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) out.append(buffer.data(), n);
    std::fclose(file);
    return out;
}

// Across the shipped set every object kind turns up in play, painted or among the new
// pieces: each type of the catalogue, each block and cage entry (they act differently),
// both bomb kinds (only level data makes them) and a jumper that starts active (with
// none, a hit frog has no mark to pass on). Every booster of "data/items.json" is taught
// by a tutorial, and the levels are enough to open every slot of the booster bar.
TEST(ShippedLevels, TheSetTogetherUsesEveryObjectKindAndEveryBooster) {
    const auto defs = definitions();
    const auto tiles = catalogue();
    ASSERT_FALSE(defs.empty());
    ASSERT_FALSE(tiles.empty());

    std::set<std::string> seen;  // "type", "type/name", "type@state"
    auto note = [&seen](const std::string& type, const std::string& name, const std::string& state) {
        seen.insert(type);
        seen.insert(type + "/" + name);
        if (!state.empty()) seen.insert(type + "@" + state);
    };
    std::set<std::string> taught;  // boosters named by the tutorials
    for (int level = 1; level <= levelCount(); ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const std::string json = toolJson(level);
        ASSERT_FALSE(json.empty());
        rapidjson::Document doc;
        doc.Parse(json.c_str());
        ASSERT_FALSE(doc.HasParseError());
        for (const auto& cell : doc["cells"].GetArray())
            for (const auto& object : cell["objects"].GetArray()) {
                const bool hasAttrs = object.HasMember("attributes");
                const auto attr = [&](const char* key) {
                    return hasAttrs && object["attributes"].HasMember(key)
                               ? std::string(object["attributes"][key].GetString()) : std::string();
                };
                const std::string state = object.HasMember("state") ? object["state"].GetString() : attr("state");
                note(object["type"].GetString(), attr("name"), state);
            }
        for (const auto& group : doc["random"]["groups"].GetObject())
            for (const auto& key : group.value.GetObject()) {
                const std::string k = key.name.GetString();
                if (!defs.count(k)) continue;  // the per-level test reports it
                const Attrs& def = defs.at(k);
                note(get(def, "type"), get(def, "name"), get(def, "state"));
                // A new changer piece brings a gem of its colour with it.
                if (std::string(group.name.GetString()) == "blockchangecolor") seen.insert("gem");
            }
        taught.insert(doc["tutBooster"][0].GetString());
        for (const auto& step : doc["tutorials"]["tui"].GetArray()) taught.insert(step["name"].GetString());
    }
    taught.erase("");

    for (const auto& type : tiles) {
        EXPECT_TRUE(seen.count(type.first)) << "no level has a " << type.first;
        if (type.first != "block" && type.first != "cage") continue;
        for (const auto& entry : type.second)
            EXPECT_TRUE(seen.count(type.first + "/" + entry.first)) << "no level has the " << type.first << " " << entry.first;
    }
    EXPECT_TRUE(seen.count("gem@bom1"));
    EXPECT_TRUE(seen.count("gem@bom2"));
    EXPECT_TRUE(seen.count("jumper@active"));

    // Boosters: the records of "data/items.json", in file order.
    rapidjson::Document items;
    items.Parse(fileText(kResources + "/data/items.json").c_str());
    ASSERT_TRUE(items.IsArray());
    std::set<std::string> keys;
    std::vector<std::string> barBoosters;  // the in-level records, in the bar's slot order
    for (const auto& record : items.GetArray()) {
        const std::string key = record["key"].GetString();
        keys.insert(key);
        if (std::string(record["booster"].GetString()) != "true") barBoosters.push_back(key);
    }
    for (const auto& key : keys) EXPECT_TRUE(taught.count(key)) << "no tutorial teaches " << key;
    for (const auto& key : taught) EXPECT_TRUE(keys.count(key)) << "a tutorial names the unknown booster " << key;
    // Levels passed that open the bar's slots (the booster bar of the match engine).
    const std::vector<int> unlockAt = {5, 10, 20, 40};
    ASSERT_LE(barBoosters.size(), unlockAt.size()) << "a booster with no slot in the bar";
    for (std::size_t i = 0; i < barBoosters.size(); ++i)
        EXPECT_GE(levelCount(), unlockAt[i]) << barBoosters[i] << "'s slot needs more levels passed than there are";
}

// Every effect a board object shows when it is erased is a layout the game ships.
TEST(ShippedLevels, CatalogueEffectsNameShippedLayouts) {
    int effects = 0;
    for (const auto& type : catalogue())
        for (const auto& entry : type.second) {
            const std::string effect = get(entry.second, "effect");
            if (effect.empty()) continue;
            ++effects;
            EXPECT_TRUE(std::filesystem::exists(kResources + "/" + effect))
                << type.first << " " << entry.first << ": " << effect;
        }
    EXPECT_GT(effects, 0);
}

} // namespace
