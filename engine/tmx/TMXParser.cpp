#include "engine/tmx/TMXParser.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "engine/tmx/TMXLayerData.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

namespace engine {
namespace tmxparser {

namespace {

using tinyxml2::XMLElement;

std::string attr(const XMLElement* e, const char* name, const char* fallback = "") {
    const char* v = e->Attribute(name);
    return v ? v : fallback;
}

int intText(const char* v, int fallback = 0) {
    if (!v) return fallback;
    long n = std::strtol(v, nullptr, 10);  // saturates instead of overflowing
    if (n > 0x7FFFFFFFL) return 0x7FFFFFFF;
    if (n < -0x7FFFFFFFL) return -0x7FFFFFFF;
    return static_cast<int>(n);
}

float floatText(const char* v, float fallback = 0) { return v ? std::strtof(v, nullptr) : fallback; }

int intAttr(const XMLElement* e, const char* name, int fallback = 0) { return intText(e->Attribute(name), fallback); }

float floatAttr(const XMLElement* e, const char* name, float fallback = 0) {
    return floatText(e->Attribute(name), fallback);
}

bool isNamed(const XMLElement* e, const char* name) { return std::strcmp(e->Name(), name) == 0; }

Value readPropertyValue(const XMLElement* p);

// A "list" property's <item> elements, each read like a property (without a name).
ValueVector readListItems(const XMLElement* p) {
    ValueVector items;
    for (const XMLElement* item = p->FirstChildElement("item"); item; item = item->NextSiblingElement("item"))
        items.push_back(readPropertyValue(item));
    return items;
}

ValueMap readProperties(const XMLElement* parent);

// A property's (or list item's) value: the value attribute, or the element text for
// multi-line values; a "class" value holds its members as a map, a "list" its items
// in order. Plain values are kept as the text written, so every as...() conversion
// reads them the usual way.
Value readPropertyValue(const XMLElement* p) {
    const std::string type = attr(p, "type");
    if (type == "class" && p->FirstChildElement("properties")) return Value(readProperties(p));
    if (type == "list") return Value(readListItems(p));
    if (const char* value = p->Attribute("value")) return Value(value);
    const char* text = p->GetText();
    return Value(text ? text : "");
}

// <properties>: each <property> by its name (see readPropertyValue).
ValueMap readProperties(const XMLElement* parent) {
    ValueMap properties;
    const XMLElement* list = parent->FirstChildElement("properties");
    if (!list) return properties;
    for (const XMLElement* p = list->FirstChildElement("property"); p; p = p->NextSiblingElement("property"))
        properties[attr(p, "name")] = readPropertyValue(p);
    return properties;
}

// Reads the <tileset> element's own content (embedded, or the root of a .tsx file).
void readTilesetBody(const XMLElement* e, TMXTilesetInfo& ts) {
    ts.name = attr(e, "name");
    ts.tileSize = Size(floatAttr(e, "tilewidth"), floatAttr(e, "tileheight"));
    ts.spacing = intAttr(e, "spacing");
    ts.margin = intAttr(e, "margin");
    ts.tileCount = intAttr(e, "tilecount");
    ts.columns = intAttr(e, "columns");
    if (const XMLElement* image = e->FirstChildElement("image")) {
        ts.imageSource = attr(image, "source");
        ts.imageSize = Size(floatAttr(image, "width"), floatAttr(image, "height"));
    }
}

std::string directoryOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void readTileset(const XMLElement* e, const std::string& mapPath, TMXMapInfo& info) {
    TMXTilesetInfo ts;
    ts.firstGid = static_cast<uint32_t>(std::strtoul(attr(e, "firstgid", "1").c_str(), nullptr, 10));
    std::string source = attr(e, "source");
    if (source.empty()) {
        readTilesetBody(e, ts);
        info.tilesets.push_back(ts);
        return;
    }
    // External tileset: a path relative to the map file. The gids of the layers do
    // not depend on its content, so a missing or damaged one only costs its details.
    ts.sourceFile = (source[0] == '/') ? source : directoryOf(mapPath) + source;
    std::string text = FileUtils::getInstance()->getStringFromFile(ts.sourceFile);
    tinyxml2::XMLDocument doc;
    const XMLElement* root = nullptr;
    if (!text.empty() && doc.Parse(text.c_str(), text.size()) == tinyxml2::XML_SUCCESS) {
        root = doc.RootElement();
    }
    if (root && isNamed(root, "tileset")) {
        readTilesetBody(root, ts);
    } else {
        log("TMX %s: external tileset %s is missing or unreadable", mapPath.c_str(), ts.sourceFile.c_str());
    }
    info.tilesets.push_back(ts);
}

// What a layer inherits from the group layers around it: shown only when every one
// is, opacities multiplied, offsets added.
struct LayerLook {
    bool visible = true;
    float opacity = 1;
    Vec2 offset;

    // This look with a layer's (or group's) own attributes applied.
    LayerLook with(const XMLElement* e) const {
        LayerLook look;
        look.visible = visible && intAttr(e, "visible", 1) != 0;
        look.opacity = opacity * floatAttr(e, "opacity", 1);
        look.offset = Vec2(offset.x + floatAttr(e, "offsetx"), offset.y + floatAttr(e, "offsety"));
        return look;
    }
};

bool readLayer(const XMLElement* e, const LayerLook& around, TMXMapInfo& info, std::string& error) {
    TMXLayerInfo layer;
    layer.name = attr(e, "name");
    layer.width = intAttr(e, "width", info.columns);
    layer.height = intAttr(e, "height", info.rows);
    const LayerLook look = around.with(e);
    layer.visible = look.visible;
    layer.opacity = look.opacity;
    layer.offset = look.offset;
    layer.properties = readProperties(e);
    if (layer.width < 0 || layer.height < 0 || (long long)layer.width * layer.height > 16 * 1024 * 1024) {
        error = "layer \"" + layer.name + "\" has an impossible size";
        return false;
    }
    std::size_t count = static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height);
    const XMLElement* data = e->FirstChildElement("data");
    if (!data) {
        error = "layer \"" + layer.name + "\" has no data";
        return false;
    }
    if (data->FirstChildElement("chunk")) {
        error = "layer \"" + layer.name + "\" is stored in chunks (infinite maps are not supported)";
        return false;
    }
    std::string encoding = attr(data, "encoding");
    std::string layerError;
    if (encoding.empty()) {
        // The oldest form: one <tile gid="..."/> element per cell.
        for (const XMLElement* t = data->FirstChildElement("tile"); t; t = t->NextSiblingElement("tile")) {
            layer.gids.push_back(static_cast<uint32_t>(std::strtoul(attr(t, "gid", "0").c_str(), nullptr, 10)));
        }
        if (layer.gids.size() != count) layerError = "wrong number of <tile> elements";
    } else {
        const char* text = data->GetText();
        tmxdata::decode(text ? text : "", encoding, attr(data, "compression"), count, layer.gids, layerError);
    }
    if (!layerError.empty()) {
        error = "layer \"" + layer.name + "\": " + layerError;
        return false;
    }
    info.layers.push_back(std::move(layer));
    return true;
}

// The state of one map's reading: where it is, and the object templates read so far
// (each file once; null for one that is missing or damaged).
struct Reader {
    std::string mapPath;
    TMXMapInfo& info;
    std::map<std::string, std::unique_ptr<tinyxml2::XMLDocument>> templates;

    // The <object> of a template file (a path relative to the map), or null.
    const XMLElement* templateObject(const std::string& path) {
        auto found = templates.find(path);
        if (found == templates.end()) {
            auto doc = std::make_unique<tinyxml2::XMLDocument>();
            std::string text = FileUtils::getInstance()->getStringFromFile(path);
            const XMLElement* root = nullptr;
            if (!text.empty() && doc->Parse(text.c_str(), text.size()) == tinyxml2::XML_SUCCESS)
                root = doc->RootElement();
            if (!root || !isNamed(root, "template") || !root->FirstChildElement("object")) {
                log("TMX %s: object template %s is missing or unreadable", mapPath.c_str(), path.c_str());
                doc.reset();
            }
            found = templates.emplace(path, std::move(doc)).first;
        }
        return found->second ? found->second->RootElement()->FirstChildElement("object") : nullptr;
    }

    // A template's gid is counted in the template's own tileset: moved to the firstgid
    // the map gives the same tileset file. Unchanged when the map does not name it.
    uint32_t mapGid(uint32_t gid, const XMLElement* templateObject, const std::string& templatePath) const {
        const XMLElement* tileset = templateObject->Parent()->FirstChildElement("tileset");
        if (!tileset || !tileset->Attribute("source")) return gid;
        const std::string source = samePlace(resolve(templatePath, attr(tileset, "source")));
        const auto templateFirst = static_cast<uint32_t>(std::strtoul(attr(tileset, "firstgid", "1").c_str(), nullptr, 10));
        const uint32_t local = (gid & ~tmxflags::ALL) - templateFirst;
        for (const TMXTilesetInfo& ts : info.tilesets) {
            if (!ts.sourceFile.empty() && samePlace(ts.sourceFile) == source)
                return ((ts.firstGid + local) & ~tmxflags::ALL) | (gid & tmxflags::ALL);
        }
        return gid;
    }

    static std::string resolve(const std::string& from, const std::string& path) {
        return (!path.empty() && path[0] == '/') ? path : directoryOf(from) + path;
    }
    static std::string samePlace(const std::string& path) {
        return std::filesystem::path(path).lexically_normal().generic_string();
    }
};

// One object as a map: the editor's attributes, its shape and its custom properties.
// An object made from a template takes the template's attributes, properties and
// shape wherever it does not write its own.
Value readObject(const XMLElement* o, Reader& reader) {
    const XMLElement* base = nullptr;
    std::string templatePath;
    if (const char* source = o->Attribute("template")) {
        templatePath = Reader::resolve(reader.mapPath, source);
        base = reader.templateObject(templatePath);
    }
    auto value = [&](const char* name) -> const char* {
        const char* own = o->Attribute(name);
        return own || !base ? own : base->Attribute(name);
    };
    // The shape is the instance's when it writes one, else the template's.
    const XMLElement* shapeSource = o;
    if (base) {
        bool ownShape = false;
        for (const char* shape : {"ellipse", "point", "polygon", "polyline", "text"})
            ownShape = ownShape || o->FirstChildElement(shape);
        if (!ownShape) shapeSource = base;
    }
    auto child = [&](const char* name) { return shapeSource->FirstChildElement(name); };
    ValueMap object = base ? readProperties(base) : ValueMap();
    for (auto& [name, property] : readProperties(o)) object[name] = std::move(property);
    // The attributes below win over same-named properties.
    if (const char* id = o->Attribute("id")) object["id"] = Value(intText(id));
    const char* name = value("name");
    object["name"] = Value(name ? name : "");
    // Tiled 1.9 renamed the object's "type" to "class".
    const char* type = o->Attribute("type") ? o->Attribute("type") : o->Attribute("class");
    if (!type && base) type = base->Attribute("type") ? base->Attribute("type") : base->Attribute("class");
    object["type"] = Value(type ? type : "");
    object["x"] = Value(floatText(o->Attribute("x")));
    // Measured upward from the map's bottom edge, as the scene graph counts.
    const float mapPixelHeight = reader.info.mapSize.height * reader.info.tileSize.height;
    object["y"] = Value(mapPixelHeight - floatText(o->Attribute("y")));
    object["width"] = Value(floatText(value("width")));
    object["height"] = Value(floatText(value("height")));
    if (const char* rotation = value("rotation")) object["rotation"] = Value(floatText(rotation));
    if (const char* gidText = o->Attribute("gid")) {
        auto gid = static_cast<uint32_t>(std::strtoul(gidText, nullptr, 10));
        object["gid"] = Value(static_cast<int>(gid & ~tmxflags::ALL));
    } else if (const char* templateGid = base ? base->Attribute("gid") : nullptr) {
        auto gid = reader.mapGid(static_cast<uint32_t>(std::strtoul(templateGid, nullptr, 10)), base, templatePath);
        object["gid"] = Value(static_cast<int>(gid & ~tmxflags::ALL));
    }
    if (const char* visible = value("visible")) object["visible"] = Value(intText(visible, 1) != 0);
    if (const XMLElement* line = child("polyline")) object["polylinePoints"] = Value(parsePoints(line->Attribute("points")));
    if (const XMLElement* polygon = child("polygon")) object["points"] = Value(parsePoints(polygon->Attribute("points")));
    if (child("ellipse")) object["ellipse"] = Value(true);
    if (child("point")) object["point"] = Value(true);
    return Value(std::move(object));
}

void readObjectGroup(const XMLElement* e, const LayerLook& around, Reader& reader) {
    TMXObjectGroupInfo group;
    group.name = attr(e, "name");
    const LayerLook look = around.with(e);
    group.visible = look.visible;
    group.opacity = look.opacity;
    group.offset = look.offset;
    group.properties = readProperties(e);
    for (const XMLElement* o = e->FirstChildElement("object"); o; o = o->NextSiblingElement("object"))
        group.objects.push_back(readObject(o, reader));
    reader.info.groups.push_back(std::move(group));
}

// Layers and object groups in file order; group layers are flattened, passing their
// visibility, opacity and offset on to what they hold.
bool readLayers(const XMLElement* parent, const LayerLook& around, Reader& reader, std::string& error) {
    for (const XMLElement* e = parent->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (isNamed(e, "layer")) {
            if (!readLayer(e, around, reader.info, error)) return false;
        } else if (isNamed(e, "objectgroup")) {
            readObjectGroup(e, around, reader);
        } else if (isNamed(e, "group")) {
            if (!readLayers(e, around.with(e), reader, error)) return false;
        }
    }
    return true;
}

} // namespace

ValueVector parsePoints(const char* text) {
    ValueVector points;
    if (!text) return points;
    const char* p = text;
    while (*p) {
        char* after = nullptr;
        float x = std::strtof(p, &after);
        if (after == p || *after != ',') break;
        p = after + 1;
        float y = std::strtof(p, &after);
        if (after == p) break;
        p = after;
        ValueMap point;
        point["x"] = Value(x);
        point["y"] = Value(y);
        points.emplace_back(std::move(point));
        while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
    }
    return points;
}

bool parse(const std::string& xml, const std::string& mapPath, TMXMapInfo& info, std::string& error) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.c_str(), xml.size()) != tinyxml2::XML_SUCCESS) {
        error = std::string("XML error: ") + doc.ErrorStr();
        return false;
    }
    const XMLElement* map = doc.RootElement();
    if (!map || !isNamed(map, "map")) {
        error = "the root element is not <map>";
        return false;
    }
    if (intAttr(map, "infinite") != 0) {
        error = "infinite maps are not supported";
        return false;
    }
    info.orientation = attr(map, "orientation", "orthogonal");
    if (info.orientation != "orthogonal") {
        log("TMX %s: orientation \"%s\" is read as orthogonal", mapPath.c_str(), info.orientation.c_str());
    }
    info.columns = intAttr(map, "width");
    info.rows = intAttr(map, "height");
    info.mapSize = Size(static_cast<float>(info.columns), static_cast<float>(info.rows));
    info.tileSize = Size(floatAttr(map, "tilewidth"), floatAttr(map, "tileheight"));
    if (info.mapSize.width < 0 || info.mapSize.height < 0 || info.tileSize.width <= 0 || info.tileSize.height <= 0) {
        error = "the map's size or tile size is missing";
        return false;
    }
    info.properties = readProperties(map);
    for (const XMLElement* e = map->FirstChildElement("tileset"); e; e = e->NextSiblingElement("tileset")) {
        readTileset(e, mapPath, info);
    }
    Reader reader{mapPath, info, {}};
    return readLayers(map, LayerLook(), reader, error);
}

} // namespace tmxparser
} // namespace engine
