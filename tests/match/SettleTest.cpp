// The settling pass: one pass from a board at rest, written before and after.
#include "RulesTestSupport.h"

#include "board/Gem.h"
#include "board/MTile.h"
#include "board/Tele.h"
#include "match/AlgorithmTransform.h"

#include <functional>

namespace {

using Rows = std::vector<std::string>;

// Builds small boards from text, runs the settler on them and compares the board read back with
// the expected picture. The table test makes a single matchTransForm call per case, while the
// later tests follow one teleported piece over two passes and settle a larger board until it
// rests. Boards are written top row first, but cell coordinates count rows from the bottom: in a
// three-row board (0, 2) is the first character of the first string. The window has to be set
// before the board is built, and teleports or pending erasures are added to the built cells.
struct PassCase {
    const char* name;
    int columns;
    Rows before;
    Rows after;
    bool preferLeft = false;                 // the side preference before the pass
    bool preferLeftAfter = false;            // and after it
    // Runs after build, because it needs cells that already exist.
    std::function<void(RulesTest&)> extra = nullptr;   // teleports, pending erasures
};

class SettlePass : public RulesTest {};

TEST_F(SettlePass, OnePassFromRest) {
    const std::vector<PassCase> cases = {
        {"a column drops by one cell and its top cell takes a new piece", 1,
         {"a", "b", "c", "."}, {"*", "a", "b", "c"}},
        {"new pieces drop through a gap in the outline", 1, {"#", ".", "a", "b"}, {"#", "*", "a", "b"}},
        {"an outside cell that takes no pieces closes its column", 1, {"X", ".", "a", "b"}, {"X", ".", "a", "b"}},
        {"a cell under a fixed block is filled from the upper right first", 3,
         {"a=b", "c.d", "efg"}, {"a=.", "cbd", "efg"}},
        {"after a fill from the upper left, the upper left is tried first", 3,
         {"a=b", "c.d", "efg"}, {".=b", "cad", "efg"}, true, true},
        {"the other side fills when the preferred one cannot", 3,
         {"a==", "c.d", "efg"}, {".==", "cad", "efg"}, false, true},
        {"a column with an erase pending gets no diagonal fill", 3,
         {"a=b", "c.d", "efg"}, {"a=b", "c.d", "efg"}, false, false,
         [](RulesTest& t) { t.at(1, 0)->waitingErase["gem"] = 1.0f; }},
        {"an item slides down past the fixed cell under it", 2,
         {"a.", "1.", "=."}, {"a*", "..", "=1"}},
        {"a teleport exit takes one piece from the first ready entrance of its group", 3,
         {"a=b", "c=d", "e.f"}, {"*=b", "c=d", "eaf"}, false, false,
         [](RulesTest& t) {
             // Both entrances hold a piece, yet only 'a' travels to the exit at (1, 0); 'b' stays,
             // and the emptied top cell is refilled in the same pass.
             t.addTele(0, 2, "in", 1);
             t.addTele(2, 2, "in", 1);
             t.addTele(1, 0, "out", 1);
         }},
        {"an exit whose entrance is shown gets no new piece from the top", 2,
         {"=.", ".a"}, {"=*", ".a"}, false, false,
         [](RulesTest& t) {
             // (1, 1) lies inside the 2 by 2 window, so the exit must wait: the new piece lands in
             // the entrance.
             t.addTele(1, 1, "in", 1);
             t.addTele(0, 0, "out", 1);
         }},
        {"an exit whose entrance is out of view is refilled like a top cell", 2,
         {"=a", ".b"}, {"=a", "*b"}, false, false,
         [](RulesTest& t) {
             // Row 5 is above the two-row window, so no piece could be seen entering there.
             t.addTele(0, 5, "in", 1);
             t.addTele(0, 0, "out", 1);
         }},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.name);
        setWindow(0, c.columns, 0, static_cast<int>(c.before.size()));
        build(c.before);
        if (c.extra) c.extra(*this);
        // Set for each case, since a pass can change the preference and leave it changed for the
        // next one.
        settler->preferLeftToRight = c.preferLeft;
        settler->matchTransForm();
        EXPECT_EQ(read(), c.after);
        EXPECT_EQ(settler->preferLeftToRight, c.preferLeftAfter);
        EXPECT_TRUE(nothingLostOrDoubled());
    }
}

TEST_F(SettlePass, TeleportedPieceIsMarkedAndNotSentThroughTheSameGroupAgain) {
    setWindow(0, 3, 0, 3);
    build({"a=.", "===", "e.f"});
    addTele(0, 2, "in", 1);
    addTele(1, 0, "out", 1);
    settler->matchTransForm();
    MTile* exitCell = at(1, 0);
    ASSERT_EQ(read()[2], "eaf");
    EXPECT_TRUE(exitCell->haveChildThrowTele(1));

    // A marked piece standing in an entrance stops the look: the exit stays as it is.
    Gem* passed = exitCell->getChild<Gem*>();
    exitCell->children.erase("gem");
    // The entrance is a top cell and may have been refilled by the first pass, so it is emptied
    // before the marked piece is put there.
    at(0, 2)->removeObject("gem");
    at(0, 2)->children.erase("gem");
    at(0, 2)->addChild("gem", passed, {45, 45}, true, 1);
    settler->matchTransForm();
    EXPECT_EQ(at(0, 2)->getChild<Gem*>(), passed);
    EXPECT_EQ(exitCell->getChild<Gem*>(), nullptr);

    // The mark lasts until this call clears it, so it outlives the pass that set it.
    settler->unChildenThrowTele();
    EXPECT_FALSE(at(0, 2)->haveChildThrowTele(1));
}

TEST_F(SettlePass, ABoardWithHolesSettlesWithEveryPieceKept) {
    setWindow(0, 8, 0, 9);
    build({"a.b.c.d.", "........", "e=f..=g.", ".=...=..", "h..i..j.", "...=....", "k.1..2.l",
           "..=..=..", "m.n.o.p."});
    // One pass moves pieces by a single step, so the check for open cells needs repeated passes up
    // to rest.
    ASSERT_TRUE(settleBoard());
    EXPECT_TRUE(nothingLostOrDoubled());
    // Every open cell holds a piece once the board is at rest.
    for (const std::string& row : read())
        EXPECT_EQ(row.find('.'), std::string::npos) << row;
}

} // namespace
