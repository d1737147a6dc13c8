// Variant values: kinds, conversions and their text forms, copying and containers.

#include "engine/base/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using engine::Value;
using engine::ValueMap;
using engine::ValueMapIntKey;
using engine::ValueVector;

namespace {

// One input with its expected answer for each conversion. `name` becomes part of the generated
// test name, so it has to be unique and made of letters and digits. The bool column is independent
// of the numeric ones: "abc" is 0 as a number but true, while "", "0" and "false" are false.
struct ConversionCase {
    const char* name;
    Value value;
    int asInt;
    unsigned asUnsigned;
    double asDouble;
    bool asBool;
    const char* asString;
    unsigned char asByte;
};

// A case prints as its name (not as the bytes of the struct) in test lists and failures.
void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }

class ValueConversion : public ::testing::TestWithParam<ConversionCase> {};

// Float has no column of its own because it must equal the double answer narrowed. The byte is the
// low eight bits of the int answer: -7 gives 256 - 7 = 249, and 1e10 gives 255 from the clamped
// 2147483647, not 0 from the wrapped unsigned value.
TEST_P(ValueConversion, FollowsTheDocumentedTable) {
    const ConversionCase& c = GetParam();
    EXPECT_EQ(c.value.asInt(), c.asInt);
    EXPECT_EQ(c.value.asUnsignedInt(), c.asUnsigned);
    EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
    EXPECT_FLOAT_EQ(c.value.asFloat(), static_cast<float>(c.asDouble));
    EXPECT_EQ(c.value.asBool(), c.asBool);
    EXPECT_EQ(c.value.asString(), c.asString);
    EXPECT_EQ(c.value.asByte(), c.asByte);
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Out of range, signed answers clamp and unsigned ones wrap: 1e10 gives 2147483647 as int, but
// 1e10 - 2 * 2^32 = 1410065408 as unsigned. An unsigned source is the exception, as 4294967295
// reads as int -1. Fractions are cut toward zero, so -2.75 becomes -2. Text is read up to the
// first character that does not fit, which makes "1e2" 1 as int but 100 as double. Floats print
// seven decimals and doubles sixteen. Lists and maps convert to zero, false and empty text, even
// when they hold elements.
INSTANTIATE_TEST_SUITE_P(
    Table, ValueConversion,
    ::testing::Values(
        ConversionCase{"null", Value(), 0, 0u, 0.0, false, "", 0},
        ConversionCase{"byte", Value(static_cast<unsigned char>(65)), 65, 65u, 65.0, true, "65", 65},
        ConversionCase{"int", Value(-7), -7, 4294967289u, -7.0, true, "-7", 249},
        ConversionCase{"intZero", Value(0), 0, 0u, 0.0, false, "0", 0},
        ConversionCase{"unsignedHigh", Value(4294967295u), -1, 4294967295u, 4294967295.0, true, "4294967295", 255},
        ConversionCase{"float", Value(0.5f), 0, 0u, 0.5, true, "0.5000000", 0},
        ConversionCase{"floatTruncates", Value(-2.75f), -2, 4294967294u, -2.75, true, "-2.7500000", 254},
        ConversionCase{"double", Value(0.5), 0, 0u, 0.5, true, "0.5000000000000000", 0},
        ConversionCase{"doubleBeyondInt", Value(1e10), 2147483647, 1410065408u, 1e10, true,
                       "10000000000.0000000000000000", 255},
        ConversionCase{"boolTrue", Value(true), 1, 1u, 1.0, true, "true", 1},
        ConversionCase{"boolFalse", Value(false), 0, 0u, 0.0, false, "false", 0},
        ConversionCase{"textNumber", Value("42"), 42, 42u, 42.0, true, "42", 42},
        ConversionCase{"textLeadingNumber", Value("12abc"), 12, 12u, 12.0, true, "12abc", 12},
        ConversionCase{"textFraction", Value(" 3.9"), 3, 3u, 3.9, true, " 3.9", 3},
        ConversionCase{"textExponent", Value("1e2"), 1, 1u, 100.0, true, "1e2", 1},
        ConversionCase{"textWord", Value("abc"), 0, 0u, 0.0, true, "abc", 0},
        ConversionCase{"textEmpty", Value(""), 0, 0u, 0.0, false, "", 0},
        ConversionCase{"textZero", Value("0"), 0, 0u, 0.0, false, "0", 0},
        ConversionCase{"textFalse", Value("false"), 0, 0u, 0.0, false, "false", 0},
        ConversionCase{"textNegative", Value("-1"), -1, 4294967295u, -1.0, true, "-1", 255},
        ConversionCase{"textOverflowClamps", Value("99999999999"), 2147483647, 1215752191u, 99999999999.0, true,
                       "99999999999", 255},
        ConversionCase{"list", Value(ValueVector{Value(1)}), 0, 0u, 0.0, false, "", 0},
        ConversionCase{"map", Value(ValueMap{{"a", Value(1)}}), 0, 0u, 0.0, false, "", 0}),
    [](const ::testing::TestParamInfo<ConversionCase>& info) { return std::string(info.param.name); });

// Casting NaN or an out-of-range floating value to an integer is undefined in C++, so the
// conversion has to test before it casts. NaN becomes 0 and the infinities go to the nearest int
// limit.
TEST(ValueTest, NonFiniteNumbersConvertWithoutUndefinedBehaviour) {
    EXPECT_EQ(Value(kNaN).asInt(), 0);
    EXPECT_EQ(Value(kNaN).asUnsignedInt(), 0u);
    EXPECT_EQ(Value(std::numeric_limits<float>::infinity()).asInt(), 2147483647);
    // The minimum is written as a subtraction because 2147483648 does not fit an int literal.
    EXPECT_EQ(Value(-std::numeric_limits<double>::infinity()).asInt(), -2147483647 - 1);
    EXPECT_EQ(Value(kNaN).asString(), "nan");
}

TEST(ValueTest, KindsAndEqualityDistinguishNumericKinds) {
    EXPECT_TRUE(Value().isNull());
    EXPECT_TRUE(Value::Null.isNull());
    EXPECT_EQ(Value(1).getType(), Value::Type::INTEGER);
    EXPECT_EQ(Value(1u).getType(), Value::Type::UNSIGNED);
    // The cast selects the text constructor; a null pointer then counts as empty text.
    EXPECT_EQ(Value(static_cast<const char*>(nullptr)).asString(), "");
    EXPECT_EQ(Value(1), Value(1));
    // Equality looks at the kind before the content, so equal numbers of different kinds are
    // different values. Lists compare element by element.
    EXPECT_NE(Value(1), Value(1.0f));
    EXPECT_NE(Value(1), Value("1"));
    EXPECT_EQ(Value(ValueVector{Value(1), Value("a")}), Value(ValueVector{Value(1), Value("a")}));
    EXPECT_STREQ(engine::valueTypeName(Value(ValueMapIntKey{}).getType()), "INT_KEY_MAP");
}

TEST(ValueTest, CopiesAreDeepAndAssignmentChangesTheKind) {
    ValueMap inner{{"k", Value(1)}};
    Value original(ValueVector{Value(inner)});
    Value copy = original;
    // Writes two levels down, through the list into the map inside it, so a copy that shared
    // either level would change the original as well.
    copy.asValueVector()[0].asValueMap()["k"] = 2;
    EXPECT_EQ(original.asValueVector()[0].asValueMap().at("k").asInt(), 1);
    EXPECT_EQ(copy.asValueVector()[0].asValueMap().at("k").asInt(), 2);

    Value moved = std::move(copy);
    EXPECT_TRUE(copy.isNull());  // NOLINT(bugprone-use-after-move): moved-from is null by contract
    EXPECT_EQ(moved.asValueVector().size(), 1u);

    // Assigning text discards the list that was held, and asking for a list afterwards gives an
    // empty one.
    moved = "text";
    EXPECT_EQ(moved.getType(), Value::Type::STRING);
    EXPECT_TRUE(moved.asValueVector().empty());
}

TEST(ValueTest, AssigningFromItsOwnElementIsSafe) {
    Value v(ValueVector{Value(ValueMap{{"deep", Value("x")}}), Value(2)});
    // The right-hand side lives inside `v`, so the element must be taken out before the old list
    // is destroyed. The ASSERT below stops the test before `at` could throw on a value of the
    // wrong kind.
    v = v.asValueVector()[0];
    ASSERT_EQ(v.getType(), Value::Type::MAP);
    EXPECT_EQ(v.asValueMap().at("deep").asString(), "x");

    Value w(ValueVector{Value(ValueVector{Value(7)})});
    // The same hazard with a move: the list [[7]] must end up as [7].
    w = std::move(w.asValueVector()[0]);
    ASSERT_EQ(w.getType(), Value::Type::VECTOR);
    EXPECT_EQ(w.asValueVector()[0].asInt(), 7);
}

TEST(ValueTest, ContainerReadsOnOtherKindsNeverChangeTheValue) {
    Value number(5);
    // Asking a number for a mutable map yields a temporary container, not a change of kind. The
    // next request has to find it empty again, so "lost" may not show up there.
    number.asValueMap()["lost"] = Value(1);  // scratch: discarded
    EXPECT_EQ(number.getType(), Value::Type::INTEGER);
    EXPECT_TRUE(number.asValueMap().empty());
    const Value& constNumber = number;
    EXPECT_TRUE(constNumber.asValueVector().empty());
    EXPECT_TRUE(constNumber.asIntKeyMap().empty());
}

TEST(ValueTest, MapsIterateInKeyOrder) {
    ValueMap map;
    // Text keys sort by character code: "10" comes before "2" because '1' is less than '2', and
    // capitals come before small letters. Integer keys below sort by value, negatives first.
    for (const char* key : {"zeta", "alpha", "10", "2", "Beta"}) map[key] = Value(key);
    std::string order;
    for (const auto& entry : map) order += entry.first + ",";
    EXPECT_EQ(order, "10,2,Beta,alpha,zeta,");

    ValueMapIntKey intMap{{5, Value(5)}, {-1, Value(-1)}, {3, Value(3)}};
    std::string intOrder;
    for (const auto& entry : intMap) intOrder += std::to_string(entry.first) + ",";
    EXPECT_EQ(intOrder, "-1,3,5,");

    // Since the order depends on the keys alone, a copied map has to give the same description.
    EXPECT_EQ(Value(map).getDescription(), Value(ValueMap(map)).getDescription());
}

} // namespace
