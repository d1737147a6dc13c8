/*
 * Implements a variant that holds nothing, a scalar, a string or one of three containers, and
 * converts between them on request. type_ decides which storage counts: scalars share scalar_,
 * text sits in string_, and containers live on the heap behind owning pointers. Constructors set
 * the tag and its storage together, and assignments funnel into the move assignment, which leaves
 * its source as NONE. The as...() readers never fail; a type without a sensible conversion yields
 * zero, false or something empty.
 */
#include "engine/base/Value.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

const Value Value::Null;

namespace {

// Truncation toward zero, clamped to the int range (a plain cast would be undefined
// for NaN and out-of-range values).
int doubleToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    // Only values strictly inside the int range get here, so the cast is defined: -3.9 becomes -3,
    // while 3e9 was already clamped to INT_MAX.
    return static_cast<int>(v);
}

// 32-bit wrap-around of a truncated value, as unsigned.
unsigned doubleToUnsigned(double v) {
    if (std::isnan(v)) return 0;
    // As a double this literal rounds to 2^64, the first value that no longer fits unsigned long
    // long.
    if (v >= 18446744073709551615.0) return UINT_MAX;
    if (v <= -9223372036854775808.0) return 0;
    // Casting a negative double straight to an unsigned type is undefined, so it goes through long
    // long: -1.0 becomes 4294967295. Large positive values also keep their low 32 bits, so
    // 4294967298.0 becomes 2.
    if (v < 0) return static_cast<unsigned>(static_cast<long long>(v));
    return static_cast<unsigned>(static_cast<unsigned long long>(v));
}

// atoi-like: leading blanks, optional sign, digits; the rest is ignored; clamped.
long long textToInteger(const std::string& text) {
    // "12abc" gives 12, and text without leading digits gives 0. Values beyond 64 bits stop at the
    // long long limits.
    return std::strtoll(text.c_str(), nullptr, 10);
}

int textToInt(const std::string& text) {
    long long v = textToInteger(text);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// Unlike the integer parser this understands fractions and exponents: "1e3" is 1000 here but 1 in
// textToInt(). The decimal point follows the C locale.
double textToDouble(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

std::string format(const char* fmt, double v) {
    char small[64];
    int n = std::snprintf(small, sizeof small, fmt, v);
    if (n < 0) return std::string();
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    // Large doubles need this second pass: in "%.16f" the biggest has 309 digits before the point.
    // The extra byte holds the terminator and is cut off again.
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(&big[0], big.size(), fmt, v);
    big.resize(static_cast<size_t>(n));
    return big;
}

template <typename T>
T& scratch() {
    thread_local T value;
    value.clear();
    return value;
}

} // namespace

Value::Value() = default;
Value::Value(unsigned char v) : type_(Type::BYTE) { scalar_.byteVal = v; }
Value::Value(int v) : type_(Type::INTEGER) { scalar_.intVal = v; }
Value::Value(unsigned int v) : type_(Type::UNSIGNED) { scalar_.unsignedVal = v; }
Value::Value(float v) : type_(Type::FLOAT) { scalar_.floatVal = v; }
Value::Value(double v) : type_(Type::DOUBLE) { scalar_.doubleVal = v; }
Value::Value(bool v) : type_(Type::BOOLEAN) { scalar_.boolVal = v; }
// A null pointer becomes an empty STRING, not NONE.
Value::Value(const char* v) : type_(Type::STRING), string_(v ? v : "") {}
Value::Value(const std::string& v) : type_(Type::STRING), string_(v) {}
Value::Value(std::string&& v) : type_(Type::STRING), string_(std::move(v)) {}
Value::Value(const ValueVector& v) : type_(Type::VECTOR), vector_(new ValueVector(v)) {}
Value::Value(ValueVector&& v) : type_(Type::VECTOR), vector_(new ValueVector(std::move(v))) {}
Value::Value(const ValueMap& v) : type_(Type::MAP), map_(new ValueMap(v)) {}
Value::Value(ValueMap&& v) : type_(Type::MAP), map_(new ValueMap(std::move(v))) {}
Value::Value(const ValueMapIntKey& v) : type_(Type::INT_KEY_MAP), intKeyMap_(new ValueMapIntKey(v)) {}
Value::Value(ValueMapIntKey&& v) : type_(Type::INT_KEY_MAP), intKeyMap_(new ValueMapIntKey(std::move(v))) {}

Value::Value(const Value& other) { *this = other; }

Value::Value(Value&& other) noexcept { *this = std::move(other); }

Value::~Value() = default;

// Drops all storage, not just the part the old type used, so no stale string or container stays
// behind the new tag. A container type set here would still need its pointer filled, because
// readers dereference it unchecked.
void Value::reset(Type type) {
    type_ = type;
    scalar_ = {};
    string_.clear();
    vector_.reset();
    map_.reset();
    intKeyMap_.reset();
}

void Value::clear() { reset(Type::NONE); }

Value& Value::operator=(const Value& other) {
    if (this == &other) return *this;
    // Copy first: `other` may live inside one of our own containers.
    Value copy;
    copy.type_ = other.type_;
    copy.scalar_ = other.scalar_;
    copy.string_ = other.string_;
    // Containers are cloned, so the two values share nothing and later changes to one do not show
    // in the other.
    if (other.vector_) copy.vector_.reset(new ValueVector(*other.vector_));
    if (other.map_) copy.map_.reset(new ValueMap(*other.map_));
    if (other.intKeyMap_) copy.intKeyMap_.reset(new ValueMapIntKey(*other.intKeyMap_));
    // Everything that can throw has happened by now; if an allocation fails earlier, this value
    // keeps its old content.
    return *this = std::move(copy);
}

Value& Value::operator=(Value&& other) noexcept {
    if (this == &other) return *this;
    type_ = other.type_;
    scalar_ = other.scalar_;
    string_ = std::move(other.string_);
    // Keep our old containers alive until the end: `other` may be inside them.
    std::unique_ptr<ValueVector> oldVector = std::move(vector_);
    std::unique_ptr<ValueMap> oldMap = std::move(map_);
    std::unique_ptr<ValueMapIntKey> oldIntKeyMap = std::move(intKeyMap_);
    vector_ = std::move(other.vector_);
    map_ = std::move(other.map_);
    intKeyMap_ = std::move(other.intKeyMap_);
    // The container pointers are already null after the move, so the tag must go back to NONE to
    // match them.
    other.type_ = Type::NONE;
    other.scalar_ = {};
    other.string_.clear();
    return *this;
}

// This and the following assignments build a complete temporary first and then move it in. An
// argument that refers to this value's own string or container is therefore read before the old
// content goes away.
Value& Value::operator=(unsigned char v) { return *this = Value(v); }
Value& Value::operator=(int v) { return *this = Value(v); }
Value& Value::operator=(unsigned int v) { return *this = Value(v); }
Value& Value::operator=(float v) { return *this = Value(v); }
Value& Value::operator=(double v) { return *this = Value(v); }
Value& Value::operator=(bool v) { return *this = Value(v); }
Value& Value::operator=(const char* v) { return *this = Value(v); }
Value& Value::operator=(const std::string& v) { return *this = Value(v); }
Value& Value::operator=(std::string&& v) { return *this = Value(std::move(v)); }
Value& Value::operator=(const ValueVector& v) { return *this = Value(v); }
Value& Value::operator=(ValueVector&& v) { return *this = Value(std::move(v)); }
Value& Value::operator=(const ValueMap& v) { return *this = Value(v); }
Value& Value::operator=(ValueMap&& v) { return *this = Value(std::move(v)); }
Value& Value::operator=(const ValueMapIntKey& v) { return *this = Value(v); }
Value& Value::operator=(ValueMapIntKey&& v) { return *this = Value(std::move(v)); }

// No conversion takes place: INTEGER 1 differs from DOUBLE 1.0 and from STRING "1". Floating-point
// values compare exactly, so a NaN is not even equal to itself.
bool Value::operator==(const Value& other) const {
    if (type_ != other.type_) return false;
    switch (type_) {
    case Type::NONE: return true;
    case Type::BYTE: return scalar_.byteVal == other.scalar_.byteVal;
    case Type::INTEGER: return scalar_.intVal == other.scalar_.intVal;
    case Type::UNSIGNED: return scalar_.unsignedVal == other.scalar_.unsignedVal;
    case Type::FLOAT: return scalar_.floatVal == other.scalar_.floatVal;
    case Type::DOUBLE: return scalar_.doubleVal == other.scalar_.doubleVal;
    case Type::BOOLEAN: return scalar_.boolVal == other.scalar_.boolVal;
    case Type::STRING: return string_ == other.string_;
    // Containers compare by content, not by pointer. The dereference relies on a VECTOR tag coming
    // with a non-null vector_, and likewise for both map types.
    case Type::VECTOR: return *vector_ == *other.vector_;
    case Type::MAP: return *map_ == *other.map_;
    case Type::INT_KEY_MAP: return *intKeyMap_ == *other.intKeyMap_;
    }
    return false;
}

unsigned char Value::asByte() const {
    switch (type_) {
    case Type::BYTE: return scalar_.byteVal;
    // Keeps the low eight bits: 300 becomes 44.
    case Type::UNSIGNED: return static_cast<unsigned char>(scalar_.unsignedVal);
    case Type::INTEGER:
    case Type::FLOAT:
    case Type::DOUBLE:
    case Type::BOOLEAN:
    // These take two steps, first to int with its clamping and then to the low byte: 300.7 becomes
    // 300 and then 44, and -1 becomes 255.
    case Type::STRING: return static_cast<unsigned char>(asInt());
    default: return 0;
    }
}

int Value::asInt() const {
    switch (type_) {
    case Type::BYTE: return scalar_.byteVal;
    case Type::INTEGER: return scalar_.intVal;
    // Wraps rather than clamps, unlike the floating-point and string cases: with a 32-bit int,
    // 3000000000 reads as -1294967296.
    case Type::UNSIGNED: return static_cast<int>(scalar_.unsignedVal);
    case Type::FLOAT: return doubleToInt(scalar_.floatVal);
    case Type::DOUBLE: return doubleToInt(scalar_.doubleVal);
    case Type::BOOLEAN: return scalar_.boolVal ? 1 : 0;
    case Type::STRING: return textToInt(string_);
    default: return 0;
    }
}

unsigned int Value::asUnsignedInt() const {
    switch (type_) {
    case Type::BYTE: return scalar_.byteVal;
    case Type::INTEGER: return static_cast<unsigned>(scalar_.intVal);
    case Type::UNSIGNED: return scalar_.unsignedVal;
    case Type::FLOAT: return doubleToUnsigned(scalar_.floatVal);
    case Type::DOUBLE: return doubleToUnsigned(scalar_.doubleVal);
    case Type::BOOLEAN: return scalar_.boolVal ? 1u : 0u;
    // Parsed as 64 bits and then cut to 32, so "4294967295" survives intact and "-1" gives the
    // same number. Going through asInt() would clamp the first to INT_MAX.
    case Type::STRING: return static_cast<unsigned>(textToInteger(string_));
    default: return 0;
    }
}

float Value::asFloat() const {
    switch (type_) {
    case Type::FLOAT: return scalar_.floatVal;
    case Type::STRING: return static_cast<float>(textToDouble(string_));
    default: return static_cast<float>(asDouble());
    }
}

double Value::asDouble() const {
    switch (type_) {
    case Type::BYTE: return scalar_.byteVal;
    case Type::INTEGER: return scalar_.intVal;
    case Type::UNSIGNED: return scalar_.unsignedVal;
    case Type::FLOAT: return scalar_.floatVal;
    case Type::DOUBLE: return scalar_.doubleVal;
    case Type::BOOLEAN: return scalar_.boolVal ? 1.0 : 0.0;
    case Type::STRING: return textToDouble(string_);
    default: return 0.0;
    }
}

bool Value::asBool() const {
    switch (type_) {
    case Type::BYTE: return scalar_.byteVal != 0;
    case Type::INTEGER: return scalar_.intVal != 0;
    case Type::UNSIGNED: return scalar_.unsignedVal != 0;
    case Type::FLOAT: return scalar_.floatVal != 0.0f;
    case Type::DOUBLE: return scalar_.doubleVal != 0.0;
    case Type::BOOLEAN: return scalar_.boolVal;
    // Only these exact spellings are false; "False", "0.0" and " " all count as true.
    case Type::STRING: return !(string_.empty() || string_ == "0" || string_ == "false");
    default: return false;
    }
}

std::string Value::asString() const {
    switch (type_) {
    case Type::BYTE: return std::to_string(static_cast<unsigned>(scalar_.byteVal));
    case Type::INTEGER: return std::to_string(scalar_.intVal);
    case Type::UNSIGNED: return std::to_string(scalar_.unsignedVal);
    // Fixed notation with trailing zeros kept: 1.5 becomes "1.5000000". Magnitudes too small for
    // seven decimals print as zero.
    case Type::FLOAT: return format("%.7f", static_cast<double>(scalar_.floatVal));
    case Type::DOUBLE: return format("%.16f", scalar_.doubleVal);
    case Type::BOOLEAN: return scalar_.boolVal ? "true" : "false";
    case Type::STRING: return string_;
    // NONE and the containers have no text form here; getDescription() renders them.
    default: return std::string();
    }
}

const ValueVector& Value::asValueVector() const {
    // One shared empty container serves all mismatches, so the returned reference stays valid
    // after this Value is gone. In the matching case it lives only as long as the held vector.
    static const ValueVector empty;
    return type_ == Type::VECTOR ? *vector_ : empty;
}

// On a match this is the live container, and edits change the Value. Otherwise it is the scratch
// object, and the Value does not turn into a VECTOR.
ValueVector& Value::asValueVector() { return type_ == Type::VECTOR ? *vector_ : scratch<ValueVector>(); }

const ValueMap& Value::asValueMap() const {
    static const ValueMap empty;
    return type_ == Type::MAP ? *map_ : empty;
}

ValueMap& Value::asValueMap() { return type_ == Type::MAP ? *map_ : scratch<ValueMap>(); }

const ValueMapIntKey& Value::asIntKeyMap() const {
    static const ValueMapIntKey empty;
    return type_ == Type::INT_KEY_MAP ? *intKeyMap_ : empty;
}

ValueMapIntKey& Value::asIntKeyMap() { return type_ == Type::INT_KEY_MAP ? *intKeyMap_ : scratch<ValueMapIntKey>(); }

namespace {

// Appends v to out, recursing into containers with depth + 1. The caller has already written the
// indentation and any key for the first line, so pad serves only inner lines and the closing
// bracket. Entries end in a line break without commas, and quotes inside strings are not escaped,
// so the result is not JSON.
void describe(const Value& v, int depth, std::string& out) {
    const std::string pad(static_cast<size_t>(depth) * 2, ' ');
    switch (v.getType()) {
    case Value::Type::NONE: out += "null"; break;
    case Value::Type::STRING: out += '"' + v.asString() + '"'; break;
    case Value::Type::VECTOR:
        out += "[\n";
        for (const Value& item : v.asValueVector()) {
            out += pad + "  ";
            describe(item, depth + 1, out);
            out += "\n";
        }
        out += pad + "]";
        break;
    case Value::Type::MAP:
        out += "{\n";
        for (const auto& entry : v.asValueMap()) {
            out += pad + "  \"" + entry.first + "\": ";
            describe(entry.second, depth + 1, out);
            out += "\n";
        }
        out += pad + "}";
        break;
    case Value::Type::INT_KEY_MAP:
        out += "{\n";
        for (const auto& entry : v.asIntKeyMap()) {
            out += pad + "  " + std::to_string(entry.first) + ": ";
            describe(entry.second, depth + 1, out);
            out += "\n";
        }
        out += pad + "}";
        break;
    // Scalars use their asString() form, so a FLOAT of 1.5 shows as 1.5000000.
    default: out += v.asString(); break;
    }
}

} // namespace

std::string Value::getDescription() const {
    std::string out;
    describe(*this, 0, out);
    return out;
}

const char* valueTypeName(Value::Type type) {
    switch (type) {
    case Value::Type::NONE: return "NONE";
    case Value::Type::BYTE: return "BYTE";
    case Value::Type::INTEGER: return "INTEGER";
    case Value::Type::UNSIGNED: return "UNSIGNED";
    case Value::Type::FLOAT: return "FLOAT";
    case Value::Type::DOUBLE: return "DOUBLE";
    case Value::Type::BOOLEAN: return "BOOLEAN";
    case Value::Type::STRING: return "STRING";
    case Value::Type::VECTOR: return "VECTOR";
    case Value::Type::MAP: return "MAP";
    case Value::Type::INT_KEY_MAP: return "INT_KEY_MAP";
    }
    // Reached only by a number cast to Type that matches no enumerator.
    return "?";
}

} // namespace engine
