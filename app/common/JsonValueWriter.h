#pragma once
// The engine's variant values and text lists written through a rapidjson writer, compact or
// pretty (the writer is a template parameter, so this header needs no JSON library).

#include "engine/base/Value.h"

#include <string>
#include <vector>

namespace app {

// Numbers, switches and texts as they are, lists and maps in their order; anything else
// (no value, maps keyed by numbers) as null.
template <typename Writer>
void writeJsonValue(Writer& w, const engine::Value& value) {
    switch (value.getType()) {
    case engine::Value::Type::BOOLEAN: w.Bool(value.asBool()); break;
    case engine::Value::Type::BYTE:
    case engine::Value::Type::INTEGER:
    case engine::Value::Type::UNSIGNED: w.Int(value.asInt()); break;
    case engine::Value::Type::FLOAT:
    case engine::Value::Type::DOUBLE: w.Double(value.asDouble()); break;
    case engine::Value::Type::STRING: w.String(value.asString().c_str()); break;
    case engine::Value::Type::VECTOR:
        w.StartArray();
        for (const auto& element : value.asValueVector()) writeJsonValue(w, element);
        w.EndArray();
        break;
    case engine::Value::Type::MAP:
        w.StartObject();
        for (const auto& entry : value.asValueMap()) {
            w.Key(entry.first.c_str());
            writeJsonValue(w, entry.second);
        }
        w.EndObject();
        break;
    default: w.Null(); break;
    }
}

// `key` with the texts as one array.
template <typename Writer>
void writeJsonTexts(Writer& w, const char* key, const std::vector<std::string>& texts) {
    w.Key(key);
    w.StartArray();
    for (const auto& text : texts) w.String(text.c_str());
    w.EndArray();
}

} // namespace app
