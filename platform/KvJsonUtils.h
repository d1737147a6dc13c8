#pragma once
// The platform library's own JSON conversion (the game services carry the same code as
// JsonUtils). JSON text or files into the engine's variant values, and variant values back
// into compact JSON. The writer escapes nothing (texts with quotes or control
// characters give invalid JSON), so it is for reading aids only, never for data
// that another program parses.

#include "engine/base/Value.h"

#include <rapidjson/document.h>

#include <string>
#include <vector>

class KvValueJsonStringVisitor {
public:
    static std::string visit(const engine::Value& value);
    static std::string visit(engine::ValueVector list);
    template <typename Map>
    static std::string visitMap(const Map& map);
};

class KvJsonUtils {
public:
    static engine::ValueMap getValueMapFromJsonString(const std::string& text);
    static engine::ValueVector getValueVectorFromJsonString(const std::string& text);
    static engine::ValueMap getValueMapFromJsonFile(const std::string& path);
    static engine::ValueVector getValueVectorFromJsonFile(const std::string& path);
    static engine::ValueMap getValueMapFromRapidJson(const rapidjson::Value& json);
    static engine::ValueVector getValueVectorFromRapidJson(const rapidjson::Value& json);
    static engine::Value parseValueFromJsonValue(const rapidjson::Value& json);
    static std::string parseStringFromJsonValue(const rapidjson::Value& json);

    static std::string toJsonString(const engine::ValueMap& map);
    static std::string toJsonString(const engine::ValueVector& list);
    static std::string toJsonString(const std::vector<std::string>& texts);
    static std::string toJsonString(const engine::Value& value);

    // Re-indents compact JSON, two spaces a level, " : " after keys, no final
    // line break. Works on characters only, so separators inside texts move too.
    static std::string convertToJsonFormat(const std::string& compact);
    static std::string convertToJsonFormat(const engine::ValueMap& map);
};

template <typename Map>
std::string KvValueJsonStringVisitor::visitMap(const Map& map) {
    std::string out = "{";
    bool first = true;
    for (const auto& entry : map) {
        if (!first) out += ",";
        first = false;
        out += "\"";
        if constexpr (std::is_same_v<typename Map::key_type, std::string>) {
            out += entry.first;
        } else {
            out += std::to_string(entry.first);
        }
        out += "\":";
        out += visit(entry.second);
    }
    out += "}";
    return out;
}
