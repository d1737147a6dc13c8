// A cell's children map: every change made through it leaves the map as a plain
// std::map<std::string, Ref*> would be, and each board key's direct entry answering
// what a lookup of that key in the map answers (null for an absent key or a kept null).
#include "BoardTestSupport.h"

#include "board/Block.h"
#include "board/BoardKeys.h"
#include "board/ChildMap.h"
#include "board/Gem.h"
#include "board/Item.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Plain = std::map<std::string, engine::Ref*>;

// Distinct non-null values; the container never looks through them.
struct Values {
    // Holds the reference that create() returns for each block; the destructor gives it back, so
    // the maps under test need not own anything.
    Block* items[4];
    Values() {
        for (Block*& b : items) b = Block::create();
    }
    ~Values() {
        for (Block* b : items) b->release();
    }
    // A negative index stands for null, which lets a step store a null under a key.
    engine::Ref* operator[](int i) const { return i < 0 ? nullptr : items[i]; }
};

std::string describe(const ChildMap& map) {
    std::ostringstream out;
    for (const auto& [key, value] : map) out << key << '=' << value << ' ';
    return out.str();
}

// Same keys in the same order with the same values, and each slot as the map says.
void expectSame(const ChildMap& actual, const Plain& expected, const std::string& where) {
    SCOPED_TRACE(where + " | " + describe(actual));
    // An assertion, because the loop below walks both maps in step and would run past the end of a
    // shorter expected map. It leaves this function but not the test that called it.
    ASSERT_EQ(actual.size(), expected.size());
    EXPECT_EQ(actual.empty(), expected.empty());
    auto e = expected.begin();
    for (auto a = actual.begin(); a != actual.end(); ++a, ++e) {
        EXPECT_EQ(a->first, e->first);
        EXPECT_EQ(a->second, e->second);
    }
    // Goes through all board keys and not just the present ones, so a direct entry still pointing
    // at an erased or swapped-away object is caught. atSlot() gives null both for an absent key
    // and for a kept null; count() tells the two apart.
    for (int slot = 0; slot < kBoardKeyCount; ++slot) {
        const std::string key(kBoardKeyTexts[slot]);
        auto it = expected.find(key);
        EXPECT_EQ(actual.atSlot(slot), it == expected.end() ? nullptr : it->second) << key;
        EXPECT_EQ(actual.count(key), expected.count(key)) << key;
    }
}

// One step of a scripted case, applied to the container and the plain map alike. Two
// containers (and two plain maps) take part, so swaps, copies and moves can be checked.
struct Step {
    // Set with the default value of -1 stores a null, while Erase and EraseFound reach the two
    // ways of erasing, by key and by iterator.
    enum Kind { Set, Touch, Erase, EraseFound, Clear, Swap, CopyFromOther, MoveFromOther, SelfCopy } kind;
    const char* key = "";
    int value = -1;
};

// maps[i] and plain[i] belong together: a change to one is mirrored in the other, and the index is
// the "side" of a step.
struct Pair {
    ChildMap maps[2];
    Plain plain[2];
};

// Makes one change on both kinds of map and checks just the results the calls return; comparing
// the contents is left to expectSame() afterwards.
void apply(Pair& p, int side, const Step& step, const Values& values) {
    ChildMap& m = p.maps[side];
    Plain& plain = p.plain[side];
    const int other = 1 - side;
    switch (step.kind) {
    case Step::Set:
        m[step.key] = values[step.value];
        plain[step.key] = values[step.value];
        break;
    case Step::Touch:
        // operator[] used for reading inserts a null value, as the plain map does.
        EXPECT_EQ(m[std::string_view(step.key)], plain[step.key]);
        break;
    case Step::Erase:
        EXPECT_EQ(m.erase(step.key), plain.erase(step.key)) << step.key;
        break;
    case Step::EraseFound:
        // An iterator must point at an element to be erased, so an absent key is skipped here; the
        // plain map's erase by key does nothing in that case either.
        if (auto it = m.find(step.key); it != m.end()) m.erase(it);
        plain.erase(step.key);
        break;
    case Step::Clear:
        m.clear();
        plain.clear();
        break;
    case Step::Swap:
        // A swap involves both containers, so the step's side makes no difference.
        std::swap(p.maps[0], p.maps[1]);
        std::swap(p.plain[0], p.plain[1]);
        break;
    case Step::CopyFromOther:
        m = p.maps[other];
        plain = p.plain[other];
        break;
    case Step::MoveFromOther:
        m = std::move(p.maps[other]);
        plain = std::move(p.plain[other]);
        p.maps[other].clear();  // a moved-from container is only reused after clear()
        p.plain[other].clear();
        break;
    case Step::SelfCopy: {
        // Source and target are the same object here, so an assignment that emptied the target
        // before reading the source would lose everything.
        const ChildMap& self = m;
        m = self;
        break;
    }
    }
}

struct Case {
    const char* name;
    std::vector<std::pair<int, Step>> steps;  // (side, step)
};

// Both containers are compared after each step, including the one the step did not name, because a
// direct entry wrongly shared would show up there. In "copy points at its own nodes" the first map
// changes its "gem" and drops its "slime" after the copy, and the second must still answer with
// the two original values.
TEST(ChildMap, ChangesLeaveItAsAPlainMapWithMatchingSlots) {
    const std::vector<Case> cases = {
        {"insert through []", {{0, {Step::Set, "gem", 0}}, {0, {Step::Set, "block", 1}}, {0, {Step::Set, "null", 2}}}},
        {"overwrite and keep a null", {{0, {Step::Set, "gem", 0}}, {0, {Step::Set, "gem", 1}}, {0, {Step::Set, "gem", -1}}}},
        {"read through [] inserts null", {{0, {Step::Touch, "cage"}}, {0, {Step::Touch, "whatever"}}}},
        {"erase by key", {{0, {Step::Set, "gem", 0}}, {0, {Step::Set, "cage", 1}}, {0, {Step::Erase, "gem"}},
                          {0, {Step::Erase, "gem"}}, {0, {Step::Erase, "absent"}}, {0, {Step::Set, "gem", 2}}}},
        {"erase by iterator", {{0, {Step::Set, "tele", 0}}, {0, {Step::Set, "jumper", 1}}, {0, {Step::EraseFound, "tele"}}}},
        {"clear", {{0, {Step::Set, "item", 0}}, {0, {Step::Set, "x", 1}}, {0, {Step::Clear}}, {0, {Step::Set, "item", 2}}}},
        {"swap of two cells", {{0, {Step::Set, "gem", 0}}, {0, {Step::Set, "cage", 1}}, {1, {Step::Set, "gem", 2}},
                               {1, {Step::Set, "enemy", 3}}, {0, {Step::Swap}}, {0, {Step::Erase, "enemy"}},
                               {1, {Step::Set, "cage", -1}}, {1, {Step::Set, "gem", 3}}}},
        {"swap with an empty cell", {{0, {Step::Set, "bottle", 0}}, {0, {Step::Swap}}, {0, {Step::Set, "bottle", 1}}}},
        {"copy points at its own nodes", {{0, {Step::Set, "gem", 0}}, {0, {Step::Set, "slime", 1}},
                                          {1, {Step::CopyFromOther}}, {0, {Step::Set, "gem", 2}},
                                          {0, {Step::Erase, "slime"}}, {1, {Step::Set, "slime", 3}}}},
        {"copy over a fuller map", {{1, {Step::Set, "enemy", 0}}, {1, {Step::Set, "changetype", 1}},
                                    {0, {Step::Set, "gem", 2}}, {1, {Step::CopyFromOther}}}},
        {"copy onto itself", {{0, {Step::Set, "convertgemtoblock", 0}}, {0, {Step::SelfCopy}}}},
        {"move", {{0, {Step::Set, "blockchangecolor", 0}}, {1, {Step::Set, "gem", 1}}, {1, {Step::MoveFromOther}},
                  {1, {Step::Set, "blockchangecolor", 2}}, {0, {Step::Set, "gem", 3}}}},
        {"unknown keys stay in the map only", {{0, {Step::Set, "gems", 0}}, {0, {Step::Set, "ge", 1}},
                                               {0, {Step::Set, "Gem", 2}}, {0, {Step::Set, "", 3}},
                                               {0, {Step::Erase, "gems"}}}},
        {"every board key, in key order", {{0, {Step::Set, "null", 0}}, {0, {Step::Set, "tele", 1}},
                                           {0, {Step::Set, "jumper", 2}}, {0, {Step::Set, "enemy", 3}},
                                           {0, {Step::Set, "item", 0}}, {0, {Step::Set, "changetype", 1}},
                                           {0, {Step::Set, "convertgemtoblock", 2}},
                                           {0, {Step::Set, "blockchangecolor", 3}}, {0, {Step::Set, "bottle", 0}},
                                           {0, {Step::Set, "slime", 1}}, {0, {Step::Set, "cage", 2}},
                                           {0, {Step::Set, "block", 3}}, {0, {Step::Set, "gem", 0}},
                                           {0, {Step::Set, "tile", 1}}}},
    };
    // Declared before the pairs, so the blocks outlive the maps that point at them; one set serves
    // all cases.
    Values values;
    for (const Case& c : cases) {
        Pair p;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            apply(p, c.steps[i].first, c.steps[i].second, values);
            const std::string where = std::string(c.name) + ", step " + std::to_string(i);
            expectSame(p.maps[0], p.plain[0], where + ", first");
            expectSame(p.maps[1], p.plain[1], where + ", second");
        }
        // Equality has to follow keys and values as in the plain maps. Comparing internal pointers
        // to nodes would make two maps with equal contents differ.
        EXPECT_EQ(p.maps[0] == p.maps[1], p.plain[0] == p.plain[1]) << c.name;
        EXPECT_EQ(p.maps[0] != p.maps[1], p.plain[0] != p.plain[1]) << c.name;
    }
}

// 40 walks of 60 random steps reach orders of changes that the scripted cases do not list. Few
// keys are used, so that overwrites and erases often hit one that is present.
TEST(ChildMap, SeededWalksOfMixedChangesMatchAPlainMap) {
    const char* keys[] = {"gem", "block", "cage", "slime", "null", "tele", "enemy", "item", "gems", "other"};
    Values values;
    // A fixed seed gives the same sequence in each run, so a failure reported by walk and step
    // number can be repeated. The generator runs on from walk to walk, which makes the walks
    // differ.
    std::mt19937 random(20261227);
    for (int walk = 0; walk < 40; ++walk) {
        Pair p;
        for (int i = 0; i < 60; ++i) {
            Step step{};
            // The draws stand in separate statements, which fixes their order and so keeps the
            // sequence the same on all compilers.
            const int roll = static_cast<int>(random() % 100);
            step.key = keys[random() % 10];
            // Gives -1 to 3: a null or one of the four blocks.
            step.value = static_cast<int>(random() % 5) - 1;
            // The thresholds are running sums out of 100: 45 for Set, 10 for Touch, 15 for Erase,
            // 10 for EraseFound, 3 for Clear, 8 for Swap, 5 for a copy and the last 4 for a move.
            // Clear is kept rare so that the maps have time to fill up.
            step.kind = roll < 45   ? Step::Set
                        : roll < 55 ? Step::Touch
                        : roll < 70 ? Step::Erase
                        : roll < 80 ? Step::EraseFound
                        : roll < 83 ? Step::Clear
                        : roll < 91 ? Step::Swap
                        : roll < 96 ? Step::CopyFromOther
                                    : Step::MoveFromOther;
            apply(p, static_cast<int>(random() % 2), step, values);
            const std::string where = "walk " + std::to_string(walk) + ", step " + std::to_string(i);
            expectSame(p.maps[0], p.plain[0], where + ", first");
            expectSame(p.maps[1], p.plain[1], where + ", second");
            // Stops at the first difference, since the later steps would build on maps that no
            // longer agree and bury the step that caused it.
            if (HasFatalFailure() || HasFailure()) return;
        }
    }
}

// Typed lookups must follow the children map when two cells exchange theirs: after the swap each
// cell finds the other's gem, and the item is found in the second cell alone.
TEST(ChildMap, SwappedCellsFindEachOthersObjectsByClass) {
    boardtest::CellHandle a, b;
    Gem* gem = a->addChild<Gem*>("red");
    Item* item = a->addChild<Item*>();
    Gem* other = b->addChild<Gem*>("blue");
    std::swap(a->children, b->children);
    EXPECT_EQ(a->getChild<Gem*>(), other);
    EXPECT_EQ(a->getChild<Item*>(), nullptr);
    EXPECT_EQ(b->getChild<Gem*>(), gem);
    EXPECT_EQ(b->getChild<Item*>(), item);
    // A copy taken before a change keeps what it held.
    const ChildMap before = b->children;
    // Two calls are needed: removeObject() deals with the object, and the key is then erased from
    // the map separately.
    b->removeObject("gem");
    b->children.erase("gem");
    EXPECT_EQ(b->getChild<Gem*>(), nullptr);
    // Compares the pointer without using the gem, which has already been removed from its cell.
    EXPECT_EQ(before.atSlot(BoardKey<Gem>::slot), gem);
    EXPECT_NE(before, b->children);
}

} // namespace
