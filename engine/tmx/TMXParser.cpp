#include "engine/tmx/TMXParser.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "engine/tmx/TMXLayerData.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <cstring>

namespace engine {
namespace tmxparser {

namespace {

using tinyxml2::XMLElement;

std::string attr(const XMLElement* e, const char* name, const char* fallback = "") {
    const char* v = e->Attribute(name);
    return v ? v : fallback;
}

int intAttr(const XMLElement* e, const char* name, int fallback = 0) {
    const char* v = e->Attribute(name);
    if (!v) return fallback;
    long n = std::strtol(v, nullptr, 10);  // saturates instead of overflowing
    if (n > 0x7FFFFFFFL) return 0x7FFFFFFF;
    if (n < -0x7FFFFFFFL) return -0x7FFFFFFF;
    return static_cast<int>(n);
}

float floatAttr(const XMLElement* e, const char* name, float fallback = 0) {
    const char* v = e->Attribute(name);
    return v ? std::strtof(v, nullptr) : fallback;
}

bool isNamed(const XMLElement* e, const char* name) { return std::strcmp(e->Name(), name) == 0; }

// <properties>: each value from the value attribute, or the element text for
// multi-line values; a "class" property holds nested properties as a map. Values are
// kept as the text written, so every as...() conversion reads them the usual way.
ValueMap readProperties(const XMLElement* parent) {
    ValueMap properties;
    const XMLElement* list = parent->FirstChildElement("properties");
    if (!list) return properties;
    for (const XMLElement* p = list->FirstChildElement("property"); p; p = p->NextSiblingElement("property")) {
        std::string name = attr(p, "name");
        if (attr(p, "type") == "class" && p->FirstChildElement("properties")) {
            properties[name] = Value(readProperties(p));
        } else if (const char* value = p->Attribute("value")) {
            properties[name] = Value(value);
        } else {
            const char* text = p->GetText();
            properties[name] = Value(text ? text : "");
        }
    }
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

bool readLayer(const XMLElement* e, TMXMapInfo& info, std::string& error) {
    TMXLayerInfo layer;
    layer.name = attr(e, "name");
    layer.width = intAttr(e, "width", static_cast<int>(info.mapSize.width));
    layer.height = intAttr(e, "height", static_cast<int>(info.mapSize.height));
    layer.visible = intAttr(e, "visible", 1) != 0;
    layer.opacity = floatAttr(e, "opacity", 1);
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

// One object as a map: the editor's attributes, its shape and its custom properties.
Value readObject(const XMLElement* o, float mapPixelHeight) {
    ValueMap object = readProperties(o);  // the attributes below win over same-named properties
    if (o->Attribute("id")) object["id"] = Value(intAttr(o, "id"));
    object["name"] = Value(attr(o, "name"));
    // Tiled 1.9 renamed the object's "type" to "class".
    object["type"] = Value(o->Attribute("type") ? attr(o, "type") : attr(o, "class"));
    object["x"] = Value(floatAttr(o, "x"));
    // Measured upward from the map's bottom edge, as the scene graph counts.
    object["y"] = Value(mapPixelHeight - floatAttr(o, "y"));
    object["width"] = Value(floatAttr(o, "width"));
    object["height"] = Value(floatAttr(o, "height"));
    if (o->Attribute("rotation")) object["rotation"] = Value(floatAttr(o, "rotation"));
    if (o->Attribute("gid")) {
        auto gid = static_cast<uint32_t>(std::strtoul(attr(o, "gid").c_str(), nullptr, 10));
        object["gid"] = Value(static_cast<int>(gid & ~tmxflags::ALL));
    }
    if (o->Attribute("visible")) object["visible"] = Value(intAttr(o, "visible", 1) != 0);
    if (const XMLElement* line = o->FirstChildElement("polyline")) {
        object["polylinePoints"] = Value(parsePoints(line->Attribute("points")));
    }
    if (const XMLElement* polygon = o->FirstChildElement("polygon")) {
        object["points"] = Value(parsePoints(polygon->Attribute("points")));
    }
    return Value(std::move(object));
}

void readObjectGroup(const XMLElement* e, TMXMapInfo& info) {
    TMXObjectGroupInfo group;
    group.name = attr(e, "name");
    group.properties = readProperties(e);
    float mapPixelHeight = info.mapSize.height * info.tileSize.height;
    for (const XMLElement* o = e->FirstChildElement("object"); o; o = o->NextSiblingElement("object")) {
        group.objects.push_back(readObject(o, mapPixelHeight));
    }
    info.groups.push_back(std::move(group));
}

// Layers and object groups in file order; group layers are flattened.
bool readLayers(const XMLElement* parent, TMXMapInfo& info, std::string& error) {
    for (const XMLElement* e = parent->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (isNamed(e, "layer")) {
            if (!readLayer(e, info, error)) return false;
        } else if (isNamed(e, "objectgroup")) {
            readObjectGroup(e, info);
        } else if (isNamed(e, "group")) {
            if (!readLayers(e, info, error)) return false;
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
    info.mapSize = Size(static_cast<float>(intAttr(map, "width")), static_cast<float>(intAttr(map, "height")));
    info.tileSize = Size(floatAttr(map, "tilewidth"), floatAttr(map, "tileheight"));
    if (info.mapSize.width < 0 || info.mapSize.height < 0 || info.tileSize.width <= 0 || info.tileSize.height <= 0) {
        error = "the map's size or tile size is missing";
        return false;
    }
    info.properties = readProperties(map);
    for (const XMLElement* e = map->FirstChildElement("tileset"); e; e = e->NextSiblingElement("tileset")) {
        readTileset(e, mapPath, info);
    }
    return readLayers(map, info, error);
}

} // namespace tmxparser
} // namespace engine
