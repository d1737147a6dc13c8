#pragma once
// A variant value: null, byte, int, unsigned, float, double, bool, text, list,
// text-keyed map and int-keyed map. Used for level properties, text tables, bridge
// messages and everything else the game keeps as loosely typed data.
//
// Maps are ordered (std::map) so that iteration - and so every text or JSON form
// built from a map - is deterministic. Conversions between kinds are documented in
// engine/docs/values.md; they never fail: an impossible conversion gives 0, false,
// "" or an empty container.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Value;

using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;
using ValueMapIntKey = std::map<int, Value>;

class Value {
public:
    enum class Type { NONE, BYTE, INTEGER, UNSIGNED, FLOAT, DOUBLE, BOOLEAN, STRING, VECTOR, MAP, INT_KEY_MAP };

    // The shared null value (returned by lookups that find nothing).
    static const Value Null;

    Value();
    explicit Value(unsigned char v);
    explicit Value(int v);
    explicit Value(unsigned int v);
    explicit Value(float v);
    explicit Value(double v);
    explicit Value(bool v);
    explicit Value(const char* v);  // nullptr gives the empty text
    explicit Value(const std::string& v);
    explicit Value(std::string&& v);
    explicit Value(const ValueVector& v);
    explicit Value(ValueVector&& v);
    explicit Value(const ValueMap& v);
    explicit Value(ValueMap&& v);
    explicit Value(const ValueMapIntKey& v);
    explicit Value(ValueMapIntKey&& v);

    Value(const Value& other);
    Value(Value&& other) noexcept;
    ~Value();

    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    Value& operator=(unsigned char v);
    Value& operator=(int v);
    Value& operator=(unsigned int v);
    Value& operator=(float v);
    Value& operator=(double v);
    Value& operator=(bool v);
    Value& operator=(const char* v);
    Value& operator=(const std::string& v);
    Value& operator=(std::string&& v);
    Value& operator=(const ValueVector& v);
    Value& operator=(ValueVector&& v);
    Value& operator=(const ValueMap& v);
    Value& operator=(ValueMap&& v);
    Value& operator=(const ValueMapIntKey& v);
    Value& operator=(ValueMapIntKey&& v);

    // Same kind and equal content (a float 1 and an int 1 are different values).
    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    Type getType() const { return type_; }
    bool isNull() const { return type_ == Type::NONE; }

    // Scalar conversions (see engine/docs/values.md for the full table).
    unsigned char asByte() const;
    int asInt() const;
    unsigned int asUnsignedInt() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    std::string asString() const;

    // Container access. On a value of another kind the const forms give a shared
    // empty container; the non-const forms give a scratch empty container whose
    // changes are discarded (the value itself is never changed by a read).
    const ValueVector& asValueVector() const;
    ValueVector& asValueVector();
    const ValueMap& asValueMap() const;
    ValueMap& asValueMap();
    const ValueMapIntKey& asIntKeyMap() const;
    ValueMapIntKey& asIntKeyMap();

    // A readable dump for logs and test messages (nested, deterministic).
    std::string getDescription() const;

    // Back to null.
    void clear();

private:
    void reset(Type type);

    Type type_ = Type::NONE;
    union {
        unsigned char byteVal;
        int intVal;
        unsigned int unsignedVal;
        float floatVal;
        double doubleVal;
        bool boolVal;
    } scalar_{};
    std::string string_;
    std::unique_ptr<ValueVector> vector_;
    std::unique_ptr<ValueMap> map_;
    std::unique_ptr<ValueMapIntKey> intKeyMap_;
};

// Name of a kind ("NONE", "INTEGER", ...), for messages.
const char* valueTypeName(Value::Type type);

} // namespace engine
