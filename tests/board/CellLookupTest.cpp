// Looking up a cell's objects: the text-key order of objects and attributes must walk maps
// exactly as std::string's own order does (walks decide which object moves or updates
// first), and an object is found only as its own class.
#include "BoardTestSupport.h"

#include "board/Block.h"
#include "board/Gem.h"
#include "board/KeyOrder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

TEST(KeyOrder, OrdersEveryPairAsStdStringDoes) {
    using namespace std::string_literals;
    const std::vector<std::string> keys = {
        ""s,          "a"s,         "b"s,      "block"s,  "blockchangecolor"s, "bottle"s, "cage"s,
        "changetype"s, "convertgemtoblock"s, "gem"s, "gems"s, "ge"s, "Gem"s, "item"s, "null"s,
        "\xe9t\xe9"s,  "\x7f"s,     "a\0b"s,   "a\0"s,    "z"s,
    };
    const KeyOrder less;
    for (const std::string& a : keys)
        for (const std::string& b : keys)
            EXPECT_EQ(less(a, b), a < b) << '"' << a << "\" < \"" << b << '"';
}

TEST(KeyOrder, MapsWalkInTheSameOrderAndFindLiterals) {
    const char* inserted[] = {"slime", "gem", "blockchangecolor", "block", "cage", "tele", "null", "item"};
    std::map<std::string, int> plain;
    std::map<std::string, int, KeyOrder> ordered;
    for (int i = 0; i < 8; ++i) plain[inserted[i]] = ordered[inserted[i]] = i;
    ASSERT_EQ(plain.size(), ordered.size());
    auto p = plain.begin();
    for (auto o = ordered.begin(); o != ordered.end(); ++o, ++p) EXPECT_EQ(o->first, p->first);
    EXPECT_EQ(ordered.find("block")->second, 3);
    EXPECT_EQ(ordered.find(std::string_view("blockchangecolor"))->second, 2);
    EXPECT_EQ(ordered.find("bloc"), ordered.end());
    EXPECT_EQ(ordered.count("enemy"), 0u);
}

TEST(CellLookup, AnObjectIsFoundOnlyAsItsOwnClass) {
    boardtest::CellHandle cell;
    Block* block = Block::create();
    cell->children["gem"] = block;
    EXPECT_EQ(cell->getChild<Gem*>(), nullptr);
    EXPECT_EQ(cell->getChild<Block*>(), nullptr);
    cell->children.erase("gem");
    cell->children["block"] = block;
    EXPECT_EQ(cell->getChild<Block*>(), block);
    EXPECT_EQ(cell->getChild<Gem*>(), nullptr);
    cell->children.erase("block");
    block->release();
}

} // namespace
