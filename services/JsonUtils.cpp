/*
 * Converts between JSON text, rapidjson trees and the engine's variant values. On the way in, text
 * is parsed into a document and parseValueFromJsonValue copies the tree into variants recursively;
 * the typed readers then check the top-level type and give an empty container on a mismatch or a
 * parse failure. On the way out, the visitor builds compact text recursively, and
 * convertToJsonFormat can spread that text over indented lines. No state is kept between calls.
 */
#include "services/JsonUtils.h"

#include "engine/services/FileUtils.h"

#include <cstdint>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// Containers recurse through the list overload below or visitMap, so nesting depth is also call
// depth. Strings are the only scalars given quotes here.
std::string ValueJsonStringVisitor::visit(const Value& value) {
    switch (value.getType()) {
    case Value::Type::NONE:
        return "null";
    case Value::Type::UNSIGNED:
        return std::to_string(value.asUnsignedInt());
    case Value::Type::STRING:
        return "\"" + value.asString() + "\"";
    case Value::Type::VECTOR:
        return visit(value.asValueVector());
    case Value::Type::MAP:
        return visitMap(value.asValueMap());
    case Value::Type::INT_KEY_MAP:
        return visitMap(value.asIntKeyMap());
    default:
        // byte, integer, float, double, boolean: the variant's own text form
        return value.asString();
    }
}

std::string ValueJsonStringVisitor::visit(ValueVector list) {
    std::string out = "[";
    for (size_t i = 0; i < list.size(); ++i) {
        // The comma goes before each element but the first, so no trailing one needs removing: two
        // elements give "[1,2]" and an empty list gives "[]".
        if (i) out += ",";
        out += visit(list[i]);
    }
    out += "]";
    return out;
}

namespace {

// Document parse of the whole text with the default (strict) flags; false when it
// does not parse.
bool parseDocument(rapidjson::Document& doc, const std::string& text) {
    // Empty text counts as a parse error too, so it ends in the callers' empty result.
    doc.Parse(text.c_str(), text.size());
    return !doc.HasParseError();
}

} // namespace

// The integer tests overlap in rapidjson: 5 passes IsInt, IsUint and IsInt64 alike. They must
// therefore run from narrow to wide, or small numbers would take the branches meant for large
// ones. A number written as 5.0 is a double and stays one.
Value JsonUtils::parseValueFromJsonValue(const rapidjson::Value& json) {
    if (json.IsNull()) return Value();
    if (json.IsBool()) return Value(json.GetBool());
    if (json.IsObject()) {
        ValueMap map;
        // Assigning by name lets the last of repeated members win: {"a":1,"a":2} leaves a as 2.
        for (auto it = json.MemberBegin(); it != json.MemberEnd(); ++it) {
            // Names and texts end at their first NUL, as C strings.
            map[std::string(it->name.GetString())] = parseValueFromJsonValue(it->value);
        }
        return Value(std::move(map));
    }
    if (json.IsArray()) {
        ValueVector list;
        list.reserve(json.Size());
        for (const auto& element : json.GetArray()) list.push_back(parseValueFromJsonValue(element));
        return Value(std::move(list));
    }
    if (json.IsString()) return Value(std::string(json.GetString()));
    if (json.IsDouble()) return Value(json.GetDouble());
    if (json.IsInt()) return Value(json.GetInt());
    // Values above 2147483647 turn negative in the int: 3000000000 becomes -1294967296.
    if (json.IsUint()) return Value(static_cast<int>(json.GetUint())); // low 32 bits
    // Text keeps all digits of a number too wide for an int. It stays text from then on:
    // 5000000000 is written back by the visitor in quotes.
    if (json.IsInt64()) return Value(std::to_string(json.GetInt64()));
    return Value(); // only a 64-bit unsigned integer is left
}

// The JSON goes through the variant first, so the number conversions above show in the resulting
// text.
std::string JsonUtils::parseStringFromJsonValue(const rapidjson::Value& json) {
    return ValueJsonStringVisitor::visit(parseValueFromJsonValue(json));
}

ValueMap JsonUtils::getValueMapFromRapidJson(const rapidjson::Value& json) {
    Value v = parseValueFromJsonValue(json);
    // A caller can't tell a non-object from an empty object, as both give an empty map.
    if (v.getType() != Value::Type::MAP) return ValueMap();
    return v.asValueMap();
}

ValueVector JsonUtils::getValueVectorFromRapidJson(const rapidjson::Value& json) {
    Value v = parseValueFromJsonValue(json);
    if (v.getType() != Value::Type::VECTOR) return ValueVector();
    return v.asValueVector();
}

ValueMap JsonUtils::getValueMapFromJsonString(const std::string& text) {
    rapidjson::Document doc;
    if (!parseDocument(doc, text)) return ValueMap();
    // The variants hold their own copies of names and texts, so the result outlives the local
    // document.
    return getValueMapFromRapidJson(doc);
}

ValueVector JsonUtils::getValueVectorFromJsonString(const std::string& text) {
    rapidjson::Document doc;
    if (!parseDocument(doc, text)) return ValueVector();
    return getValueVectorFromRapidJson(doc);
}

ValueMap JsonUtils::getValueMapFromJsonFile(const std::string& path) {
    return getValueMapFromJsonString(engine::FileUtils::getInstance()->getStringFromFile(path));
}

ValueVector JsonUtils::getValueVectorFromJsonFile(const std::string& path) {
    return getValueVectorFromJsonString(engine::FileUtils::getInstance()->getStringFromFile(path));
}

std::string JsonUtils::toJsonString(const ValueMap& map) { return ValueJsonStringVisitor::visitMap(map); }

std::string JsonUtils::toJsonString(const ValueVector& list) { return ValueJsonStringVisitor::visit(list); }

std::string JsonUtils::toJsonString(const std::vector<std::string>& texts) {
    ValueVector list;
    // Each text is wrapped as a string variant so that the visitor quotes it: the texts a and b
    // give ["a","b"].
    for (const std::string& t : texts) list.emplace_back(t);
    return ValueJsonStringVisitor::visit(list);
}

std::string JsonUtils::toJsonString(const Value& value) { return ValueJsonStringVisitor::visit(value); }

// Expects compact input, because whitespace already there is copied and would add to the new
// layout. {"a":[1,2]} puts "a" : [ at one indent, 1 and 2 on lines of their own at two, then ] at
// one and } at none.
std::string JsonUtils::convertToJsonFormat(const std::string& compact) {
    std::string out;
    int level = 0;
    auto newline = [&] {
        out += '\n';
        for (int i = 0; i < level; ++i) out += "  ";
    };
    for (size_t i = 0; i < compact.size(); ++i) {
        const char c = compact[i];
        const bool last = i + 1 == compact.size();
        // An empty pair is copied whole and its closing bracket skipped, so it stays on one line
        // and the level doesn't change.
        if (!last && ((c == '[' && compact[i + 1] == ']') || (c == '{' && compact[i + 1] == '}'))) {
            out += c;
            out += compact[i + 1];
            ++i;
            continue;
        }
        switch (c) {
        case ':':
            out += " : ";
            break;
        case '[':
        case '{':
            ++level;
            out += c;
            newline();
            break;
        case ']':
        case '}':
            // The level drops before the line break so that the closing bracket lines up with the
            // line that opened it; opening brackets raise it before theirs to indent their
            // content.
            --level;
            newline();
            out += c;
            break;
        case ',':
            out += c;
            newline();
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string JsonUtils::convertToJsonFormat(const ValueMap& map) {
    return convertToJsonFormat(ValueJsonStringVisitor::visitMap(map));
}
