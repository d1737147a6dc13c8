/*
 * Converts JSON text to the engine's variant values and back, without keeping any state. Reading
 * runs from file to text to a rapidjson document, then parseValueFromJsonValue walks the tree
 * recursively; text that does not parse, or a root of the wrong kind, gives an empty container.
 * Writing goes through KvValueJsonStringVisitor, which recurses over nested lists and maps.
 * convertToJsonFormat works on the finished text, not on values.
 */
#include "platform/KvJsonUtils.h"

#include "engine/services/FileUtils.h"

#include <cstdint>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// Lists and maps call back into this method for their elements, so nesting needs no extra code.
// INT_KEY_MAP shares visitMap, which writes the number as a quoted name: key 7 becomes "7".
std::string KvValueJsonStringVisitor::visit(const Value& value) {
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

std::string KvValueJsonStringVisitor::visit(ValueVector list) {
    std::string out = "[";
    for (size_t i = 0; i < list.size(); ++i) {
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
    // The strict flags also refuse empty text and anything but white space after the first value,
    // so "{} x" fails as a whole.
    doc.Parse(text.c_str(), text.size());
    return !doc.HasParseError();
}

} // namespace

Value KvJsonUtils::parseValueFromJsonValue(const rapidjson::Value& json) {
    if (json.IsNull()) return Value();
    if (json.IsBool()) return Value(json.GetBool());
    if (json.IsObject()) {
        ValueMap map;
        // Members are assigned in document order, so with a repeated name the last value wins:
        // {"a":1,"a":2} gives a = 2.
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
    // The order of the number tests matters. IsDouble holds only for numbers stored as a double,
    // such as 5.0, while 5 goes on to IsInt. IsInt64 also holds for small integers, so tested
    // earlier it would turn them into text.
    if (json.IsDouble()) return Value(json.GetDouble());
    if (json.IsInt()) return Value(json.GetInt());
    // Reached only above 2147483647, where the cast wraps: 4294967295 is stored as -1.
    if (json.IsUint()) return Value(static_cast<int>(json.GetUint())); // low 32 bits
    // Integers outside the 32-bit ranges become text, so 4294967296 is kept as the string
    // "4294967296" and keeps all its digits.
    if (json.IsInt64()) return Value(std::to_string(json.GetInt64()));
    return Value(); // only a 64-bit unsigned integer is left
}

// Goes through the variant value, so the result can differ from the source: 4294967296 comes out
// in quotes, because it was converted to a string on the way.
std::string KvJsonUtils::parseStringFromJsonValue(const rapidjson::Value& json) {
    return KvValueJsonStringVisitor::visit(parseValueFromJsonValue(json));
}

ValueMap KvJsonUtils::getValueMapFromRapidJson(const rapidjson::Value& json) {
    Value v = parseValueFromJsonValue(json);
    if (v.getType() != Value::Type::MAP) return ValueMap();
    return v.asValueMap();
}

ValueVector KvJsonUtils::getValueVectorFromRapidJson(const rapidjson::Value& json) {
    Value v = parseValueFromJsonValue(json);
    if (v.getType() != Value::Type::VECTOR) return ValueVector();
    return v.asValueVector();
}

// An empty map can mean "{}", a parse error or a root that is not an object; callers cannot tell
// these apart from the result.
ValueMap KvJsonUtils::getValueMapFromJsonString(const std::string& text) {
    rapidjson::Document doc;
    if (!parseDocument(doc, text)) return ValueMap();
    return getValueMapFromRapidJson(doc);
}

ValueVector KvJsonUtils::getValueVectorFromJsonString(const std::string& text) {
    rapidjson::Document doc;
    if (!parseDocument(doc, text)) return ValueVector();
    return getValueVectorFromRapidJson(doc);
}

// A file that reads as empty text gives an empty map, since empty text does not parse.
ValueMap KvJsonUtils::getValueMapFromJsonFile(const std::string& path) {
    return getValueMapFromJsonString(engine::FileUtils::getInstance()->getStringFromFile(path));
}

ValueVector KvJsonUtils::getValueVectorFromJsonFile(const std::string& path) {
    return getValueVectorFromJsonString(engine::FileUtils::getInstance()->getStringFromFile(path));
}

std::string KvJsonUtils::toJsonString(const ValueMap& map) { return KvValueJsonStringVisitor::visitMap(map); }

std::string KvJsonUtils::toJsonString(const ValueVector& list) { return KvValueJsonStringVisitor::visit(list); }

std::string KvJsonUtils::toJsonString(const std::vector<std::string>& texts) {
    ValueVector list;
    for (const std::string& t : texts) list.emplace_back(t);
    return KvValueJsonStringVisitor::visit(list);
}

std::string KvJsonUtils::toJsonString(const Value& value) { return KvValueJsonStringVisitor::visit(value); }

// Scans once, with level counting the open brackets. For {"a":[1,2]} it is 1 after the brace and 2
// after the bracket, so 1 and 2 stand on lines of their own four spaces in; it falls to 1 before
// the closing bracket and to 0 before the closing brace.
std::string KvJsonUtils::convertToJsonFormat(const std::string& compact) {
    std::string out;
    int level = 0;
    // Reads level by reference at the moment of the call, so level must be changed before it:
    // raised after an opener, lowered before a closer.
    auto newline = [&] {
        out += '\n';
        for (int i = 0; i < level; ++i) out += "  ";
    };
    for (size_t i = 0; i < compact.size(); ++i) {
        const char c = compact[i];
        const bool last = i + 1 == compact.size();
        // An empty pair stays together as [] or {}. The extra ++i steps over the closer, which
        // would otherwise lower a level that was never raised. The test of last keeps compact[i +
        // 1] inside the text.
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
            // A closer without an opener takes level below 0; newline then writes no indent.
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

std::string KvJsonUtils::convertToJsonFormat(const ValueMap& map) {
    return convertToJsonFormat(KvValueJsonStringVisitor::visitMap(map));
}
