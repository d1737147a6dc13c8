/*
 * Turns the live game into JSON text by walking the scene, the HUD, the level and the rules, and
 * streaming each part through one writer into a buffer. `stateJson` first finds the game layer,
 * its HUD and its level, then writes the parts that those allow, so a scene without a game still
 * gives a valid document. The small helpers write either a complete value or just the members of
 * an object that the caller has opened, and the nesting depends on each keeping to its role. Game
 * values are read as they stand at the call, so the document shows one moment between frames.
 */
#include "app/play/PlayState.h"

#include "app/common/CellJson.h"
#include "app/common/JsonValueWriter.h"
#include "board/Block.h"
#include "board/BlockChangeColor.h"
#include "services/GameConstants.h"
#include "board/Bottle.h"
#include "board/Cage.h"
#include "board/ChangeType.h"
#include "board/ConvertGemToBlock.h"
#include "board/Enemy.h"
#include "board/Gem.h"
#include "board/Item.h"
#include "board/Jumper.h"
#include "board/Level.h"
#include "board/MTile.h"
#include "board/Slime.h"
#include "board/Tele.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "match/AlgorithmGame.h"
#include "match/Hud.h"
#include "match/LayerGamePlay.h"
#include "match/MainGame.h"
#include "platform/KvUtils.h"
#include "screens/map/LayerSelectLevel.h"
#include "screens/slot/KVSlotMachine.h"
#include "screens/slot/LayerSlotMachine.h"
#include "screens/tutorial/TutorialGame.h"
#include "screens/startup/LayerMenu.h"
#include "screens/startup/SplashLayer.h"
#include "services/DailyEvents.h"
#include "services/SaveXml.h"
#include "services/Sound.h"
#include "services/UserData.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <initializer_list>

namespace play {

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// Keys come out in the order listed, and an attribute the object lacks is left out rather than
// written empty. Values stay strings even when they hold numbers, so a counter of 4 appears as
// "4".
void writeAttrs(Writer& w, const AttrMap& attrs, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        auto it = attrs.find(key);
        if (it == attrs.end()) continue;
        w.Key(key);
        w.String(it->second.c_str());
    }
}

// `key` is the name the tile stores the object under and becomes "type"; the class found by the
// casts decides the other members. The first cast that matches wins. A null object or a class not
// listed here gives an entry with "type" alone.
void writeObject(Writer& w, const std::string& key, engine::Ref* object) {
    w.StartObject();
    w.Key("type");
    w.String(key.c_str());
    if (auto* gem = dynamic_cast<Gem*>(object)) {
        writeAttrs(w, gem->attrs, {"name"});
        w.Key("state");
        w.String(gem->state.c_str());
        app::writeJsonTexts(w, "ids", gem->ids);
        // Only gems carrying a bomb counter have this attribute, so its absence marks an ordinary
        // gem.
        writeAttrs(w, gem->attrs, {"numBomb"});
    } else if (auto* block = dynamic_cast<Block*>(object)) {
        writeAttrs(w, block->attrs, {"name", "curentFrame", "currentstate", "group"});
    } else if (auto* cage = dynamic_cast<Cage*>(object)) {
        writeAttrs(w, cage->attrs, {"name", "curentFrame"});
    } else if (auto* slime = dynamic_cast<Slime*>(object)) {
        writeAttrs(w, slime->attrs, {"name", "curentFrame"});
    } else if (auto* bottle = dynamic_cast<Bottle*>(object)) {
        writeAttrs(w, bottle->attrs, {"name", "state", "curentFrame", "numcollect"});
    } else if (auto* colours = dynamic_cast<BlockChangeColor*>(object)) {
        writeAttrs(w, colours->attrs, {"name"});
        app::writeJsonTexts(w, "ids", colours->ids);
    } else if (auto* converter = dynamic_cast<ConvertGemToBlock*>(object)) {
        writeAttrs(w, converter->attrs, {"name", "state", "group", "index"});
    } else if (auto* changer = dynamic_cast<ChangeType*>(object)) {
        writeAttrs(w, changer->attrs, {"name", "gemname"});
    } else if (auto* item = dynamic_cast<Item*>(object)) {
        writeAttrs(w, item->attrs, {"name"});
    } else if (auto* enemy = dynamic_cast<Enemy*>(object)) {
        writeAttrs(w, enemy->attrs, {"name", "state", "group"});
    } else if (auto* jumper = dynamic_cast<Jumper*>(object)) {
        writeAttrs(w, jumper->attrs, {"name", "state"});
    } else if (auto* tele = dynamic_cast<Tele*>(object)) {
        writeAttrs(w, tele->attrs, {"state", "group"});
    }
    w.EndObject();
}

// Covers the whole map, not just the visible window, row by row from row 0 and by column within a
// row.
void writeBoard(Writer& w, const Level& level) {
    w.StartArray();
    const int width = level.getAttr<int>(LEVEL_NUMBER_COLUMN);
    const int height = level.getAttr<int>(LEVEL_NUMBER_ROW);
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            const MTile* cell = level.tileAt(c, r);
            // Holes in the map give no entry, so a cell must be found by its "column" and "row",
            // not by its index. On a map 9 wide, column 3 of row 2 is entry 21 only if no hole
            // comes before it.
            if (!cell) continue;
            w.StartObject();
            app::writeCellPlace(w, c, r, level.canSelectTileAtCoord(engine::Vec2(float(c), float(r))), *cell);
            w.Key("erasePending");
            w.StartArray();
            // Only the names of the objects waiting to be erased are written, not the data stored
            // with them.
            for (const auto& pending : cell->waitingErase) w.String(pending.first.c_str());
            w.EndArray();
            w.Key("objects");
            w.StartArray();
            for (const auto& child : cell->children) writeObject(w, child.first, child.second);
            w.EndArray();
            w.EndObject();
        }
    }
    w.EndArray();
}

// The screen a scene shows, by its layer's class: "" for any other node.
std::string screenName(const engine::Node* node) {
    // A class listed here also disappears from "popups", because `writePopups` keeps only nodes
    // for which this gives "".
    if (dynamic_cast<const LayerGamePlay*>(node)) return "LayerGamePlay";
    if (dynamic_cast<const LayerSelectLevel*>(node)) return "LayerSelectLevel";
    if (dynamic_cast<const LayerMenu*>(node)) return "LayerMenu";
    if (dynamic_cast<const SplashLayer*>(node)) return "SplashLayer";
    return "";
}

// --- the phase data: what the between-move phases will read next ---

void writeCell(Writer& w, const MTile* cell) {
    // Writes two members into an object the caller has already opened, and needs a non-null cell.
    w.Key("column");
    w.Int(int(cell->coord.x));
    w.Key("row");
    w.Int(int(cell->coord.y));
}

void writeText(Writer& w, const char* key, const std::string& text) {
    w.Key(key);
    w.String(text.c_str());
}

// One entry per cell of the map holding `key`, bottom row first, written by `fields`.
template <typename Fields>
void writeEach(Writer& w, const char* name, const Level& level, const std::string& key, Fields fields) {
    // The entry is opened and its place written before `fields` runs, so `fields` may only add
    // members. If it returns early, the entry remains with just its column and row.
    w.Key(name);
    w.StartArray();
    for (MTile* cell : level.getTilesHaveObjectName_AllMap(key)) {
        w.StartObject();
        writeCell(w, cell);
        fields(cell);
        w.EndObject();
    }
    w.EndArray();
}

// Gathers rule state and per-object state that the board array either lacks or holds only as raw
// strings. Numbers are written as integers here.
void writePhases(Writer& w, const Level& level, const AlgorithmGame& rules) {
    w.StartObject();
    w.Key("attributes");
    app::writeJsonValue(w, engine::Value(rules.attributes));
    w.Key("colourSprites");
    w.StartArray();
    for (const engine::Sprite* sprite : rules.colourSprites) w.String(sprite->getName().c_str());
    w.EndArray();
    // The bottle that took the last unit, when it is a cell of this level.
    w.Key("lastBottle");
    const MTile* last = rules.lastBottleTile;
    // The pointer is compared as well as the coordinate, since another level can have a tile at
    // the same place. When the test fails the key is still written, with null, so readers can
    // count on finding it.
    if (last && level.tileAt(last->coord) == last) {
        w.StartObject();
        writeCell(w, last);
        w.EndObject();
    } else {
        w.Null();
    }

    w.Key("bombs");
    w.StartArray();
    // `writeEach` does not fit here: it opens an entry before its callback can decline, and most
    // gems are not bombs. This loop skips them before anything is written.
    for (MTile* cell : level.getTilesHaveObjectName_AllMap("gem")) {
        const Gem* gem = cell->getChild<Gem*>();
        if (!gem || (gem->state != "bom1" && gem->state != "bom2")) continue;
        w.StartObject();
        writeCell(w, cell);
        writeText(w, "kind", gem->state);
        w.Key("counter");
        w.Int(readAttr<int>(gem->attrs, "numBomb", 0));
        w.EndObject();
    }
    w.EndArray();
    // Raw attributes get readable names here. A bottle with `numcollect` 2 and `numexplosive` 6 is
    // written as "fill" 2 and "capacity" 6, and a missing number reads as 0.
    writeEach(w, "bottles", level, "bottle", [&](MTile* cell) {
        const Bottle* bottle = cell->getChild<Bottle*>();
        if (!bottle) return;
        writeText(w, "state", bottle->getAttr<std::string>("state", ""));
        w.Key("movesToActive");
        w.Int(bottle->getAttr<int>("curentFrame", 0));
        w.Key("fill");
        w.Int(bottle->getAttr<int>("numcollect", 0));
        w.Key("capacity");
        w.Int(bottle->getAttr<int>("numexplosive", 0));
    });
    // The colours are the block's current `ids`, the same list the board entry shows as "ids".
    writeEach(w, "colourBlocks", level, "blockchangecolor", [&](MTile* cell) {
        const BlockChangeColor* colours = cell->getChild<BlockChangeColor*>();
        if (!colours) return;
        app::writeJsonTexts(w, "colours", colours->ids);
    });
    writeEach(w, "enemies", level, "enemy", [&](MTile* cell) {
        const Enemy* enemy = cell->getChild<Enemy*>();
        if (!enemy) return;
        writeText(w, "state", enemy->getAttr<std::string>("state", ""));
        writeText(w, "group", enemy->getAttr<std::string>("group", ""));
    });
    // "group" and "index" together tell apart converters that share a group. A missing index reads
    // as 0.
    writeEach(w, "converters", level, "convertgemtoblock", [&](MTile* cell) {
        const ConvertGemToBlock* converter = cell->getChild<ConvertGemToBlock*>();
        if (!converter) return;
        writeText(w, "state", converter->getAttr<std::string>("state", ""));
        writeText(w, "group", converter->getAttr<std::string>("group", ""));
        w.Key("index");
        w.Int(converter->getAttr<int>("index", 0));
    });
    writeEach(w, "jumpers", level, "jumper", [&](MTile* cell) {
        if (const Jumper* jumper = cell->getChild<Jumper*>())
            writeText(w, "state", jumper->getAttr<std::string>("state", ""));
    });
    w.EndObject();
}

// Lists direct children of the scene only. Unnamed nodes and the screens themselves are dropped,
// and what remains counts as a popup, so any other named child would show up here too. A null
// scene gives an empty array.
void writePopups(Writer& w, engine::Scene* scene) {
    w.StartArray();
    if (scene)
        for (const engine::Node* child : scene->getChildren())
            if (!child->getName().empty() && child->getName() != "LayerGamePlay" && screenName(child).empty())
                w.String(child->getName().c_str());
    w.EndArray();
}

// The screen the running scene shows: its layer's class name ("" when none is known).
std::string sceneName(engine::Scene* scene) {
    if (!scene) return "";
    // The first child of a known screen class decides, in the order the scene holds its children.
    for (engine::Node* child : scene->getChildren())
        if (const std::string name = screenName(child); !name.empty()) return name;
    return "";
}

// The running scene's screen, coins and lives as the game holds them, and the saved
// progress as the save file on disk holds it (each value decoded), {} without a file.
void writeProgress(Writer& w, engine::Scene* scene) {
    // Adds members to the document's open object, so it must run before that object is closed. It
    // needs no level, and a null scene only empties "scene" and leaves out "slotMachine".
    w.Key("scene");
    w.String(sceneName(scene).c_str());
    w.Key("coins");
    w.Int(UserData::share()->getCoin());
    w.Key("lives");
    w.Int(DailyEvents::share()->getCurrentLife());
    // The switches of the settings popup, as the settings store gave them to the sound.
    w.Key("music");
    w.Bool(Sound::share()->isMusicOn());
    w.Key("sound");
    w.Bool(Sound::share()->isSoundOn());
    w.Key("spinsToday");
    w.Int(DailyEvents::share()->getDailySpin());
    // The slot machine while it is open: its spin, the last result and the next price.
    if (auto* slot = scene ? dynamic_cast<LayerSlotMachine*>(scene->getChildByName("LayerSlotMachine")) : nullptr) {
        // The whole member is missing while no slot machine is on the scene, so its presence tells
        // that it is open. `winIndex` comes from a shared object, not from the layer, and may be
        // read while the reels still spin.
        w.Key("slotMachine");
        w.StartObject();
        w.Key("spinning");
        w.Bool(slot->spinning());
        w.Key("winIndex");
        w.Int(KVSlotMachine::getInstance()->winIndex);
        w.EndObject();
    }
    w.Key("saved");
    w.StartObject();
    // The path is set up before it is asked for on the next line. Reading the file afresh on each
    // call shows what has really been saved, which can differ from the coins and lives held in
    // memory.
    SaveXml::initXMLFilePath();
    if (engine::FileUtils::getInstance()->isFileAtPath(SaveXml::getXMLFilePath())) {
        for (const auto& [key, stored] : SaveXml::LoadAll()) {
            w.Key(key.c_str());
            // Values are stored encoded, so they are decoded before writing; the keys are written
            // as stored.
            w.String(KvUtils::getInstance()->deCompress(stored).c_str());
        }
    }
    w.EndObject();
}

} // namespace

// The returned string is a copy of the text, so it outlives the local buffer.
std::string boardJson(const Level& level) {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    writeBoard(w, level);
    return buffer.GetString();
}

// Each lookup depends on the one before it, so `level` is set only when both the game layer and
// its HUD exist. Later tests on `level` rely on this.
std::string stateJson(engine::Scene* scene, long frame) {
    auto* game = scene ? dynamic_cast<LayerGamePlay*>(scene->getChildByName("LayerGamePlay")) : nullptr;
    Hud* hud = game ? game->hud : nullptr;
    Level* level = hud ? hud->level : nullptr;

    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    w.Key("level");
    // Outside a level the key stays, with null, while "score", "limit", "stars" and the other HUD
    // members are left out.
    level ? w.Int(level->getAttr<int>(LEVEL_MAP)) : w.Null();
    w.Key("frame");
    w.Int64(frame);
    if (hud && level) {
        const int score = hud->getValueAttr("score", engine::Value());
        w.Key("score");
        w.Int(score);
        w.Key("limit");
        w.StartObject();
        w.Key("mode");
        w.String(hud->typeMapName.c_str());
        w.Key("value");
        // The fraction is cut off, not rounded: 14.6 is written as 14.
        w.Int(int(hud->typeMapValue));  // the whole moves or seconds the HUD shows
        w.EndObject();
        w.Key("stars");
        w.StartObject();
        int earned = 0;
        // The score must exceed a threshold, not just reach it. With 1000, 1800 and 2600, a score
        // of 1000 earns 0 stars and 1801 earns 2. The count uses the HUD's thresholds, while the
        // array below lists the level's own.
        for (int threshold : hud->starThresholds())
            if (score > threshold) ++earned;
        w.Key("earned");
        w.Int(earned);
        w.Key("thresholds");
        w.StartArray();
        for (int threshold : level->stars) w.Int(threshold);
        w.EndArray();
        w.EndObject();
        w.Key("missions");
        w.StartArray();
        // The target keeps whatever JSON type its value has, while the counter is written as an
        // integer.
        for (const auto& [key, target] : level->missions) {
            w.StartObject();
            w.Key("key");
            w.String(key.c_str());
            w.Key("target");
            app::writeJsonValue(w, target);
            w.Key("counter");
            w.Int(hud->getValueAttr(key, target));
            w.EndObject();
        }
        w.EndArray();
        w.Key("missionComplete");
        w.Bool(AlgorithmGame::getInstance()->missionComplete);
        // The move tutorial: whether a step is on show, its message key and its path.
        if (MoveTutorial* tutorial = game->mainGame ? game->mainGame->tutorialGame : nullptr) {
            w.Key("tutorial");
            w.StartObject();
            w.Key("visible");
            w.Bool(tutorial->isVisible());
            w.Key("step");
            // Only `TutorialGame` has a step text. Other move tutorials write "" here but still
            // list their cells through the shared interface.
            auto* steps = dynamic_cast<TutorialGame*>(tutorial);
            w.String(steps ? steps->stepText().c_str() : "");
            w.Key("cells");
            w.StartArray();
            // Each cell is a [column, row] pair, in the order the tutorial gives them.
            for (const engine::Vec2& cell : tutorial->stepCells()) {
                w.StartArray();
                w.Int(int(cell.x));
                w.Int(int(cell.y));
                w.EndArray();
            }
            w.EndArray();
            w.EndObject();
        }
    }
    w.Key("popups");
    // From here on the popups and the progress are written for any scene, so they can be followed
    // on the map or the menu too.
    writePopups(w, scene);
    writeProgress(w, scene);
    // These members are absent, not null, when there is no level. `writeBoard` and `writePhases`
    // take references, so the check has to come first.
    if (level) {
        w.Key("window");
        w.StartObject();
        w.Key("startRow");
        w.Int(level->getAttr<int>(LEVEL_START_ROW));
        w.Key("endRow");
        w.Int(level->getAttr<int>(LEVEL_END_ROW));
        w.EndObject();
        w.Key("board");
        writeBoard(w, *level);
        w.Key("phases");
        writePhases(w, *level, *AlgorithmGame::getInstance());
    }
    // The root object must be closed before the buffer is read, or the text would be incomplete
    // JSON.
    w.EndObject();
    return buffer.GetString();
}

} // namespace play
