/*
 * Describes a loaded level in two forms: a text grid with a heading and legend for reading, and a
 * JSON document with far more detail. Both take the column and row counts from the level's
 * attributes and fetch cells through tileAt, without changing the level. The text side joins short
 * codes from lookup tables into one string per cell. The JSON side streams through a single
 * rapidjson writer passed from helper to helper, so each helper has to leave it after a complete
 * value or key and value, or the nesting breaks.
 */
#include "app/levels/LevelReport.h"

#include "app/common/CellJson.h"
#include "app/common/JsonValueWriter.h"
#include "board/Block.h"
#include "board/BlockChangeColor.h"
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
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "services/GameConstants.h"
#include "services/MConfig.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// --- text grid ---

char colourCode(const std::string& name) {
    // A name missing from the table shows as '?', so an unknown colour stands out in the grid
    // instead of disappearing.
    static const std::map<std::string, char> codes = {{"red", 'R'},    {"green", 'G'},  {"blue", 'B'},
                                                      {"yellow", 'Y'}, {"purple", 'P'}, {"orange", 'O'},
                                                      {"rainbow", 'W'}, {"multi", 'M'}};
    auto it = codes.find(name);
    return it == codes.end() ? '?' : it->second;
}

std::string kindCode(const std::string& state) {
    // A normal gem adds nothing to its colour letter: a plain red gem is "R", a red row gem "R=".
    // The diagonal digits are keypad corners: counted clockwise from straight up, 45 degrees
    // points to 9, 135 to 3, 225 to 1 and 315 to 7.
    static const std::map<std::string, std::string> codes = {
        {"normal", ""},  {"row", "="},     {"column", "|"}, {"gun_45", "9"}, {"gun_135", "3"},
        {"gun_225", "1"}, {"gun_315", "7"}, {"bom1", "*"},   {"bom2", "@"}};
    auto it = codes.find(state);
    return it == codes.end() ? "?" : it->second;
}

const std::map<std::string, char>& objectCodes() {
    // Keyed by the names under which a cell stores its children. Gems have no entry because
    // cellCode() writes them by colour and kind. The map is built on the first call and then
    // shared.
    static const std::map<std::string, char> codes = {
        {"block", 'k'}, {"blockchangecolor", 'q'}, {"bottle", 'b'}, {"cage", 'c'}, {"changetype", 'x'},
        {"convertgemtoblock", 'v'}, {"enemy", 'e'}, {"item", 'i'}, {"jumper", 'j'}, {"null", '#'},
        {"slime", 's'}, {"tele", 't'}};
    return codes;
}

std::string cellCode(const MTile* cell) {
    // A blank means there is no cell at this place, while "." below means a cell with nothing to
    // show.
    if (!cell) return " ";
    std::string code;
    // The gem comes first, so a code with a gem starts with its colour. A red row gem in a cage,
    // in a cell marked NF, gives "R=" then "c" then "~", or "R=c~".
    if (const Gem* gem = cell->getChild<Gem*>()) code += colourCode(readAttr<std::string>(gem->attrs, "name", "")) + kindCode(gem->state);
    for (const auto& child : cell->children) {
        auto it = objectCodes().find(child.first);
        // A child whose key has no code is skipped without a sign in the grid.
        if (it != objectCodes().end()) code += it->second;
    }
    if (cell->getAttr<bool>("NF")) code += '~';
    if (cell->getAttr<bool>("nochild")) code += '!';
    return code.empty() ? "." : code;
}

// --- JSON ---

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// Writes a key and its value, so it needs an open object. The length is passed along, which keeps
// text whole even with a zero byte inside.
void writeText(Writer& w, const char* key, const std::string& text) {
    w.Key(key);
    w.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
}

void writeAttrMap(Writer& w, const AttrMap& attrs) {
    w.StartObject();
    // Values go out as JSON strings even when they look like numbers, so 3 is written as "3".
    for (const auto& attr : attrs) writeText(w, attr.first.c_str(), attr.second);
    w.EndObject();
}

void writePair(Writer& w, const char* key, double first, double second) {
    w.Key(key);
    w.StartArray();
    w.Double(first);
    w.Double(second);
    w.EndArray();
}

// What a designer sees of a picture: its frame (or image file), turn, place among its
// siblings and position in its parent's space.
void writeSprite(Writer& w, const engine::Sprite* sprite) {
    if (!sprite) {
        // The caller has already written the key or is inside an array, so something must be
        // written here. Null fills the place.
        w.Null();
        return;
    }
    w.StartObject();
    writeText(w, "frame", sprite->getSpriteFrameName());
    if (!sprite->getTextureFile().empty()) writeText(w, "file", sprite->getTextureFile());
    w.Key("rotation");
    w.Double(sprite->getRotation());
    w.Key("z");
    w.Int(sprite->getLocalZOrder());
    writePair(w, "position", sprite->getPositionX(), sprite->getPositionY());
    w.EndObject();
}

void writeSprites(Writer& w, const char* key, const engine::RefVector<engine::Sprite>& sprites) {
    w.Key(key);
    w.StartArray();
    // A null entry becomes null in the array, so the other sprites keep their positions.
    for (const engine::Sprite* sprite : sprites) writeSprite(w, sprite);
    w.EndArray();
}

// A template because the objects' labels are of different classes that share getString(). Without
// a label the member is left out, unlike a missing sprite, which is written as null.
template <typename Label>
void writeLabel(Writer& w, const Label* label) {
    if (label) writeText(w, "label", label->getString());
}

// The parts every object with a picture has: its whole attribute map and its sprite.
void writePiece(Writer& w, const AttrMap& attrs, const engine::Sprite* sprite) {
    w.Key("attributes");
    writeAttrMap(w, attrs);
    w.Key("sprite");
    writeSprite(w, sprite);
}

// Writes the object if it is a T and tells whether it was. The caller joins these with ||, which
// stops at the first match, so the attributes and sprite are not written twice into one object. T
// needs the members attrs and sprite.
template <typename T>
bool writeIf(Writer& w, engine::Ref* object) {
    auto* piece = dynamic_cast<T*>(object);
    if (piece) writePiece(w, piece->attrs, piece->sprite);
    return piece != nullptr;
}

// The type is the key the cell stores the child under, while the branch follows the object's real
// class. An object that fits none of the classes gets its type alone.
void writeObject(Writer& w, const std::string& key, engine::Ref* object) {
    w.StartObject();
    writeText(w, "type", key);
    if (auto* gem = dynamic_cast<Gem*>(object)) {
        writeText(w, "state", gem->state);
        app::writeJsonTexts(w, "ids", gem->ids);
        writePiece(w, gem->attrs, gem->sprite);
        writeLabel(w, gem->label);
        writeSprites(w, "parts", gem->subSprites);
    } else if (auto* cage = dynamic_cast<Cage*>(object)) {
        writePiece(w, cage->attrs, cage->sprite);
        writeLabel(w, cage->label);
    } else if (auto* bottle = dynamic_cast<Bottle*>(object)) {
        writePiece(w, bottle->attrs, bottle->sprite);
        writeLabel(w, bottle->label);
    } else if (auto* colours = dynamic_cast<BlockChangeColor*>(object)) {
        app::writeJsonTexts(w, "ids", colours->ids);
        writePiece(w, colours->attrs, colours->sprite);
        writeSprites(w, "parts", colours->childSprites);
    } else if (auto* converter = dynamic_cast<ConvertGemToBlock*>(object)) {
        writePiece(w, converter->attrs, converter->sprite);
        w.Key("blockDefinitions");
        w.StartArray();
        for (const AttrMap& definition : converter->blockDefinitions) writeAttrMap(w, definition);
        w.EndArray();
    } else {
        // The rest are attributes and a picture only; a null cell has neither.
        writeIf<Block>(w, object) || writeIf<Slime>(w, object) || writeIf<ChangeType>(w, object) ||
            writeIf<Item>(w, object) || writeIf<Enemy>(w, object) || writeIf<Jumper>(w, object) ||
            writeIf<Tele>(w, object);
    }
    w.EndObject();
}

} // namespace

std::string levelTextReport(const Level& level) {
    const int width = level.getAttr<int>(LEVEL_NUMBER_COLUMN);
    const int height = level.getAttr<int>(LEVEL_NUMBER_ROW);
    // A first pass over the grid finds the longest code, so the columns can line up. If that is
    // "R=c~", each code but the last in a row is padded to four characters.
    std::size_t cellWidth = 1;
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) cellWidth = std::max(cellWidth, cellCode(level.tileAt(c, r)).size());

    std::string out;
    char line[256];
    // The end row is the first one past the window, hence the minus one: start 0 and end 9 print
    // as "0-8".
    std::snprintf(line, sizeof line, "level %d: %d x %d, %s %d, window rows %d-%d\n", level.getAttr<int>(LEVEL_MAP),
                  width, height, level.typeMap.first.empty() ? "no limit" : level.typeMap.first.c_str(),
                  level.typeMap.second, level.getAttr<int>(LEVEL_START_ROW), level.getAttr<int>(LEVEL_END_ROW) - 1);
    out += line;
    // Goes from the highest row down, so row 0 is printed at the bottom.
    for (int r = height - 1; r >= 0; --r) {
        // The row number and its mark take four characters for rows up to 999. The mark is '|'
        // from the start row up to, but not including, the end row.
        std::snprintf(line, sizeof line, "%3d%c", r,
                      r >= level.getAttr<int>(LEVEL_START_ROW) && r < level.getAttr<int>(LEVEL_END_ROW) ? '|' : ':');
        out += line;
        for (int c = 0; c < width; ++c) {
            std::string code = cellCode(level.tileAt(c, r));
            // cellWidth is the longest code in the grid, so resize() only adds blanks here and
            // cuts nothing.
            if (c + 1 < width) code.resize(cellWidth, ' ');  // no trailing blanks
            out += ' ' + code;
        }
        out += '\n';
    }
    // Four blanks, as wide as the row number and mark, so the column numbers start above no row
    // label.
    out += "    ";
    for (int c = 0; c < width; ++c) {
        std::string label = std::to_string(c);
        if (c + 1 < width) label.resize(cellWidth, ' ');
        out += ' ' + label;
    }
    // Written by hand, so a new entry in colourCode(), kindCode() or objectCodes(), or a new cell
    // mark, has to be added here too.
    out += "\n\nlegend: gem colour R red, G green, B blue, Y yellow, P purple, O orange, W rainbow, M multi-colour;\n"
           "  gem kind: = row, | column, 9 7 1 3 diagonal 45 315 225 135, * bomb1, @ bomb2 (none: normal);\n"
           "  k block, c cage, s slime, b bottle, i item, q colour block, x changer, e enemy, j jumper,\n"
           "  t teleport, v converter, # null cell, ~ no first fill (NF), ! no falling piece (nochild), . empty;\n"
           "  rows marked | are in the shown window.\n";
    std::snprintf(line, sizeof line, "conveyor paths: %zu, stars:", level.transformPaths.size());
    out += line;
    for (int star : level.stars) out += ' ' + std::to_string(star);
    out += '\n';
    return out;
}

// Writes the document from top to bottom in one pass. Each StartObject or StartArray needs its End
// call in reverse order, and each Key exactly one value after it. The seed is only recorded: it
// has no effect on the rest of the report.
std::string levelJsonReport(const Level& level, unsigned seed) {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.SetIndent(' ', 1);
    w.SetFormatOptions(rapidjson::kFormatSingleLineArray);  // coordinates and lists on one line
    w.StartObject();
    w.Key("level");
    w.Int(level.getAttr<int>(LEVEL_MAP));
    w.Key("seed");
    w.Uint(seed);
    w.Key("attributes");
    // Wrapped in a Value so that the shared writer can handle it. The missions and tutorials below
    // go the same way.
    app::writeJsonValue(w, engine::Value(level.attributes));
    w.Key("mode");
    // With no mode set this is an empty string, where the text report says "no limit".
    w.String(level.typeMap.first.c_str());
    w.Key("limit");
    w.Int(level.typeMap.second);
    w.Key("missions");
    app::writeJsonValue(w, engine::Value(level.missions));
    w.Key("stars");
    w.StartArray();
    for (int star : level.stars) w.Int(star);
    w.EndArray();
    w.Key("scrollMap");
    w.StartObject();
    w.Key("type");
    w.String(level.scrollMap.first.c_str());
    w.Key("name");
    w.String(level.scrollMap.second.c_str());
    w.EndObject();
    w.Key("tutBooster");
    w.StartArray();
    w.String(level.tutBooster.first.c_str());
    w.String(level.tutBooster.second.c_str());
    w.EndArray();
    w.Key("bombInfo");
    w.StartArray();
    w.Double(level.bombInfo.x);
    w.Double(level.bombInfo.y);
    w.EndArray();
    w.Key("random");
    w.StartObject();
    w.Key("total");
    w.Double(level.totalRandom);
    w.Key("groups");
    w.StartObject();
    // Two levels of names, group and then key. Each key holds its pair of numbers as a two-element
    // array, in stored order.
    for (const auto& group : level.randomTable) {
        w.Key(group.first.c_str());
        w.StartObject();
        for (const auto& key : group.second) {
            w.Key(key.first.c_str());
            w.StartArray();
            w.Double(key.second.first);
            w.Double(key.second.second);
            w.EndArray();
        }
        w.EndObject();
    }
    w.EndObject();
    w.EndObject();
    w.Key("paths");
    w.StartArray();
    // One array per path, each a list of [x, y] points, so its length is the path count the text
    // report gives. The casts drop any fraction: 3.0 is written as 3.
    for (const auto& path : level.transformPaths) {
        w.StartArray();
        for (const auto& point : path) {
            w.StartArray();
            w.Int(static_cast<int>(point.x));
            w.Int(static_cast<int>(point.y));
            w.EndArray();
        }
        w.EndArray();
    }
    w.EndArray();
    w.Key("tutorials");
    w.StartObject();
    w.Key("tg");
    app::writeJsonValue(w, engine::Value(level.getTutGame()));
    w.Key("tui");
    app::writeJsonValue(w, engine::Value(level.getTutUseItem()));
    w.EndObject();
    // The measures the level was laid out with, and every configuration value as read.
    w.Key("board");
    w.StartObject();
    // These are static members of MTile, not part of the level passed in. The report shows them as
    // they are at this moment, so it has to be made before anything changes them.
    writePair(w, "cellSize", MTile::_tileSize.width, MTile::_tileSize.height);
    writePair(w, "mapCellSize", MTile::_tileTMXSize.width, MTile::_tileTMXSize.height);
    w.Key("fallSpeed");
    w.Double(MTile::_tileSpeedFalling);
    w.Key("fallAcceleration");
    w.Double(MTile::_tileAccelerationFalling);
    w.EndObject();
    w.Key("configuration");
    w.StartObject();
    // Also global state: reports of the same level differ when the configuration does. The values
    // are written as strings.
    for (const auto& entry : *MConfig::getInstance()) writeText(w, entry.first.c_str(), entry.second);
    w.EndObject();
    // The shown window's cells in the order the game walks them.
    w.Key("window");
    w.StartArray();
    // Entries are used without a null check, so the list has to hold real cells. Its order is kept
    // as it is, not sorted by row or column.
    for (const MTile* cell : level.tilesInScene) {
        w.StartArray();
        w.Int(static_cast<int>(cell->coord.x));
        w.Int(static_cast<int>(cell->coord.y));
        w.EndArray();
    }
    w.EndArray();
    w.Key("cells");
    w.StartArray();
    const int width = level.getAttr<int>(LEVEL_NUMBER_COLUMN);
    const int height = level.getAttr<int>(LEVEL_NUMBER_ROW);
    // Row 0 comes first here, the reverse of the text grid, with the columns from left to right
    // within each row.
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            const MTile* cell = level.tileAt(c, r);
            // Missing cells are left out, so an entry's index does not give its place. In a level
            // 9 wide with one gap in row 0, the first cell of row 1 is at index 8, not 9. Readers
            // should go by the place written with each cell.
            if (!cell) continue;
            w.StartObject();
            // Writes its members into the object just opened, and must leave it open for the
            // objects that follow.
            app::writeCellPlace(w, c, r, level.canSelectTileAtCoord(cell->coord), *cell);
            w.Key("objects");
            w.StartArray();
            // A cell without children gets an empty array, so the key is there for each cell
            // listed.
            for (const auto& child : cell->children) writeObject(w, child.first, child.second);
            w.EndArray();
            w.EndObject();
        }
    }
    w.EndArray();
    w.EndObject();
    // Copied into a string because the text belongs to the local buffer, which goes away on
    // return. It is complete only now that the outermost object is closed.
    std::string out = buffer.GetString();
    out += '\n';
    return out;
}
