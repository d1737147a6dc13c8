// The platform library's copy of the JSON conversion.
#include "platform/KvJsonUtils.h"

#include <gtest/gtest.h>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

TEST(PlatformJsonUtils, ReadsByTheMappingTable) {
    const ValueMap map = KvJsonUtils::getValueMapFromJsonString(
        "{\"i\":-3,\"u\":4294967295,\"big\":9007199254740993,\"huge\":18446744073709551615,\"d\":1.5,"
        "\"e\":1e2,\"b\":true,\"n\":null,\"s\":\"a\",\"l\":[1,\"x\"],\"o\":{},\"dup\":1,\"dup\":2}");
    EXPECT_EQ(map.at("i"), Value(-3));
    // 4294967295 is thirty-two one bits, so keeping the low 32 bits as a signed int gives -1. No
    // error or wider type is used.
    EXPECT_EQ(map.at("u"), Value(-1));
    // This is 2^53 + 1, the first whole number a double cannot hold, so its digits are kept as
    // text.
    EXPECT_EQ(map.at("big"), Value("9007199254740993"));
    // 2^64 - 1 is beyond a signed 64-bit integer. Only this entry turns null and its neighbours
    // still load.
    EXPECT_TRUE(map.at("huge").isNull());
    EXPECT_EQ(map.at("d"), Value(1.5));
    EXPECT_EQ(map.at("e"), Value(100.0));
    EXPECT_EQ(map.at("b"), Value(true));
    EXPECT_TRUE(map.at("n").isNull());
    EXPECT_EQ(map.at("l"), Value(ValueVector{Value(1), Value("x")}));
    EXPECT_EQ(map.at("o"), Value(ValueMap{}));
    EXPECT_EQ(map.at("dup"), Value(2));
    // A failed parse yields an empty map, not a partial one: the fifth text loses its valid "a"
    // entry because of the trailing comma.
    for (const char* bad : {"", "[1]", "{\"a\":1} x", "{a:1}", "{\"a\":1,}"}) {
        EXPECT_TRUE(KvJsonUtils::getValueMapFromJsonString(bad).empty()) << bad;
    }
    EXPECT_TRUE(KvJsonUtils::getValueVectorFromJsonString("{}").empty());
    EXPECT_EQ(KvJsonUtils::getValueVectorFromJsonString(" [1, 2] ").size(), 2u);
    EXPECT_TRUE(KvJsonUtils::getValueMapFromJsonFile("no/such/file.json").empty());
}

TEST(PlatformJsonUtils, WritesCompactText) {
    EXPECT_EQ(KvJsonUtils::toJsonString(ValueMap{{"a", Value(1)}, {"b", Value(ValueVector{Value(true), Value()})}}),
              "{\"a\":1,\"b\":[true,null]}");
    EXPECT_EQ(KvJsonUtils::toJsonString(std::vector<std::string>{"a", "b"}), "[\"a\",\"b\"]");
    EXPECT_EQ(KvJsonUtils::toJsonString(Value(7u)), "7");
    // JSON names must be strings, so the int key 3 is written in quotes.
    EXPECT_EQ(KvValueJsonStringVisitor::visitMap(engine::ValueMapIntKey{{3, Value("x")}}), "{\"3\":\"x\"}");
    EXPECT_EQ(KvJsonUtils::convertToJsonFormat("{\"a\":[1,2],\"b\":{}}"), "{\n  \"a\" : [\n    1,\n    2\n  ],\n  \"b\" : {}\n}");
}
