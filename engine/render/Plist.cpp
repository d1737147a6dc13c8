/*
 * Turns property-list XML into a Value tree and brace-delimited number strings into floats. parse
 * takes the first element under the plist root and hands it to readElement, which converts by tag
 * name and recurses through readDict for dictionaries. A failure at any depth fails the whole
 * parse. The public functions reset their outputs first, so a refused input leaves them empty or
 * zero.
 */
#include "engine/render/Plist.h"

#include "engine/services/FileUtils.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace engine {
namespace plist {
namespace {

// Declared ahead because readDict and readElement call each other.
bool readElement(const tinyxml2::XMLElement* element, Value& out, int depth);

bool readDict(const tinyxml2::XMLElement* element, Value& out, int depth) {
    ValueMap map;
    for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        // Children must alternate key and value; a value without a key, or a final key without a
        // value, refuses the dictionary.
        if (std::strcmp(child->Name(), "key") != 0) return false;
        const char* key = child->GetText();
        const tinyxml2::XMLElement* valueElement = child->NextSiblingElement();
        if (!valueElement) return false;
        Value value;
        if (!readElement(valueElement, value, depth + 1)) return false;
        // An empty key element has null text and is stored under ""; a repeated key keeps its last
        // value.
        map[key ? key : ""] = std::move(value);
        // Steps onto the value so that the loop's own step lands on the next key.
        child = valueElement;
    }
    out = Value(std::move(map));
    return true;
}

bool readElement(const tinyxml2::XMLElement* element, Value& out, int depth) {
    // Deep nesting only comes from damaged or hostile files; stop well before the stack does.
    if (depth > 64) return false;
    const char* name = element->Name();
    const char* text = element->GetText();
    // GetText is null for an empty element, so an empty string element gives "" and an empty
    // integer gives 0.
    std::string content = text ? text : "";
    // Depth is passed unchanged because readDict adds the level for its values, as the array
    // branch does.
    if (std::strcmp(name, "dict") == 0) return readDict(element, out, depth);
    if (std::strcmp(name, "array") == 0) {
        ValueVector items;
        for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child;
             child = child->NextSiblingElement()) {
            Value value;
            if (!readElement(child, value, depth + 1)) return false;
            items.push_back(std::move(value));
        }
        out = Value(std::move(items));
        return true;
    }
    // Dates and data stay as raw text; base64 is not decoded.
    if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0 || std::strcmp(name, "data") == 0) {
        out = Value(content);
        return true;
    }
    if (std::strcmp(name, "integer") == 0) {
        out = Value(static_cast<int>(std::strtol(content.c_str(), nullptr, 10)));
        return true;
    }
    if (std::strcmp(name, "real") == 0) {
        out = Value(std::strtod(content.c_str(), nullptr));
        return true;
    }
    if (std::strcmp(name, "true") == 0) {
        out = Value(true);
        return true;
    }
    if (std::strcmp(name, "false") == 0) {
        out = Value(false);
        return true;
    }
    return false;
}

// Splits "{a,b}" or "{{a,b},{c,d}}" into its numbers, ignoring braces and spaces.
bool readNumbers(const std::string& text, std::vector<float>& numbers) {
    numbers.clear();
    std::string token;
    int open = 0;
    auto flush = [&]() {
        if (token.empty()) return false;
        char* end = nullptr;
        float v = std::strtof(token.c_str(), &end);
        // The whole token must be a number: "1.5x" is refused.
        if (end == token.c_str() || *end != '\0') return false;
        numbers.push_back(v);
        token.clear();
        return true;
    };
    for (char c : text) {
        if (c == '{') {
            ++open;
        } else if (c == '}') {
            if (!token.empty() && !flush()) return false;
            --open;
        } else if (c == ',') {
            // After a closing brace the token is already empty, so in "{{1,2},{3,4}}" the middle
            // comma adds nothing and the result is 1, 2, 3, 4.
            if (!token.empty() && !flush()) return false;
        } else if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
            token += c;
        }
    }
    // Catches a last number with no brace after it, as in "3,4".
    if (!token.empty() && !flush()) return false;
    return open == 0;
}

} // namespace

bool parse(const std::string& text, Value& out) {
    out = Value();
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS) return false;
    const tinyxml2::XMLElement* root = doc.FirstChildElement("plist");
    if (!root) return false;
    const tinyxml2::XMLElement* top = root->FirstChildElement();
    if (!top) return false;
    // Built aside, so a tree that fails halfway never reaches out.
    Value value;
    if (!readElement(top, value, 0)) return false;
    out = std::move(value);
    return true;
}

bool readDictionary(const std::string& filename, ValueMap& out) {
    out.clear();
    std::string text = FileUtils::getInstance()->getStringFromFile(filename);
    if (text.empty()) return false;
    Value value;
    // A list whose top element is an array parses but is refused here.
    if (!parse(text, value) || value.getType() != Value::Type::MAP) return false;
    out = value.asValueMap();
    return true;
}

bool parsePoint(const std::string& text, float& x, float& y) {
    std::vector<float> n;
    x = y = 0;
    // Nesting is flattened, so the count alone decides: "{{1,2},{3,4}}" fails here and passes as a
    // rectangle.
    if (!readNumbers(text, n) || n.size() != 2) return false;
    x = n[0];
    y = n[1];
    return true;
}

bool parseRect(const std::string& text, float& x, float& y, float& w, float& h) {
    std::vector<float> n;
    x = y = w = h = 0;
    if (!readNumbers(text, n) || n.size() != 4) return false;
    x = n[0];
    y = n[1];
    w = n[2];
    h = n[3];
    return true;
}

} // namespace plist
} // namespace engine
