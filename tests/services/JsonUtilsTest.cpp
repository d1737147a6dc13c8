// JSON text to variant values and back, at the edges of the number types.
#include "ServicesFixture.h"

#include "services/JsonUtils.h"

namespace {

using engine::Value;
using services_test::ServicesTest;

// Feeds JSON text to the converters and checks the type as well as the value of what comes out,
// then writes values back and compares the exact text. A failed parse or a root of the wrong kind
// shows up only as an empty map or vector, so a caller cannot tell it from an empty document. The
// tests need no state from one another.
class JsonConversion : public ServicesTest {};

TEST_F(JsonConversion, NumbersByRange) {
    const engine::ValueMap m = JsonUtils::getValueMapFromJsonString(
        R"({"d":1.0,"i":1,"neg":-2147483648,"u":4294967295,"big":4294967296,)"
        R"("nbig":-2147483649,"u64":18446744073709551615,"exp":1e2,"n":null,"t":true,"s":"a\u0000b"})");
    ASSERT_EQ(m.size(), 11u);
    EXPECT_EQ(m.at("d").getType(), Value::Type::DOUBLE);
    EXPECT_DOUBLE_EQ(m.at("d").asDouble(), 1.0);
    EXPECT_EQ(m.at("i"), Value(1));
    EXPECT_EQ(m.at("neg"), Value(-2147483647 - 1));
    // A number that fits only an unsigned 32-bit integer keeps its bits and reads as signed, so
    // 4294967295 becomes -1. One step further, 4294967296 fits neither form and is kept as text.
    EXPECT_EQ(m.at("u"), Value(-1));
    EXPECT_EQ(m.at("big"), Value(std::string("4294967296")));
    EXPECT_EQ(m.at("nbig"), Value(std::string("-2147483649")));
    // Beyond the signed 64-bit range the value is null, but its key stays in the map and counts
    // among the 11.
    EXPECT_TRUE(m.at("u64").isNull());
    EXPECT_EQ(m.at("exp").getType(), Value::Type::DOUBLE);
    EXPECT_TRUE(m.at("n").isNull());
    EXPECT_EQ(m.at("t"), Value(true));
    EXPECT_EQ(m.at("s"), Value(std::string("a"))); // texts end at a NUL
}

TEST_F(JsonConversion, RootKindAndStrictParsing) {
    // With a repeated key the last value wins.
    EXPECT_EQ(JsonUtils::getValueMapFromJsonString(R"({"a":1,"a":2})").at("a"), Value(2));
    const char* notAMap[] = {"[1,2]", "", R"({"a":1,})", R"({"a":1} {"b":2})", "{/*c*/}", "nul"};
    for (const char* text : notAMap) EXPECT_TRUE(JsonUtils::getValueMapFromJsonString(text).empty()) << text;
    EXPECT_TRUE(JsonUtils::getValueVectorFromJsonString(R"({"a":1})").empty());
    EXPECT_TRUE(JsonUtils::getValueVectorFromJsonString("[1,]").empty());
    EXPECT_EQ(JsonUtils::getValueVectorFromJsonString(" [1, [2], {}] ").size(), 3u);
    EXPECT_TRUE(JsonUtils::getValueMapFromJsonFile("no/such/file.json").empty());
}

TEST_F(JsonConversion, CompactWriter) {
    engine::ValueVector list{Value(1), Value("a"), Value()};
    EXPECT_EQ(JsonUtils::toJsonString(list), R"([1,"a",null])");
    EXPECT_EQ(JsonUtils::toJsonString(Value(true)), "true");
    // Doubles are written with 16 decimals and floats with 7, so the type of the value decides the
    // text.
    EXPECT_EQ(JsonUtils::toJsonString(Value(0.5)), "0.5000000000000000");
    EXPECT_EQ(JsonUtils::toJsonString(Value(0.5f)), "0.5000000");
    EXPECT_EQ(JsonUtils::toJsonString(Value(4000000000u)), "4000000000");
    EXPECT_EQ(JsonUtils::toJsonString(Value(std::string("say \"hi\""))), "\"say \"hi\"\"");
    EXPECT_EQ(JsonUtils::toJsonString(std::vector<std::string>{"a", "b"}), R"(["a","b"])");
    engine::ValueMapIntKey byInt{{2, Value(1)}, {-1, Value("x")}};
    EXPECT_EQ(JsonUtils::toJsonString(Value(byInt)), R"({"-1":"x","2":1})");

    rapidjson::Document doc;
    doc.Parse(R"({"b":[1,2.5],"a":{}})");
    // Keys come out sorted: "b" stands first in the source and second in the result.
    EXPECT_EQ(JsonUtils::parseStringFromJsonValue(doc), R"({"a":{},"b":[1,2.5000000000000000]})");
}

TEST_F(JsonConversion, Reindenting) {
    EXPECT_EQ(JsonUtils::convertToJsonFormat(R"({"a":[1,2],"b":{}})"),
              "{\n  \"a\" : [\n    1,\n    2\n  ],\n  \"b\" : {}\n}");
    // An empty pair of brackets stays on one line, at the root as well as inside an object.
    EXPECT_EQ(JsonUtils::convertToJsonFormat("[]"), "[]");
    EXPECT_EQ(JsonUtils::convertToJsonFormat(R"({"t":"a:b"})"), "{\n  \"t\" : \"a : b\"\n}");
    EXPECT_EQ(JsonUtils::convertToJsonFormat("}"), "\n}"); // unbalanced text does not fail
}

} // namespace
