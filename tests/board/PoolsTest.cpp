// Object pools: first in first out, one reference while pooled, never an object in a
// cell and in a pool at once.
#include "BoardTestSupport.h"

#include "board/Enemy.h"
#include "board/Gem.h"
#include "board/Item.h"
#include "board/Jumper.h"
#include "board/NullObject.h"
#include "board/Tele.h"
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

using boardtest::CellHandle;
using boardtest::LevelHandle;

namespace {

// Empties a pool so the test sees only its own objects (they stay alive: creation ref).
template <typename P>
std::vector<P> takeAll() {
    // The size is checked before each take because getObject makes a new object when the pool is
    // empty, so the loop could not end by waiting for null. The caller should push the objects
    // back when done.
    std::vector<P> taken;
    while (Factory::poolSize(BoardKey<std::remove_pointer_t<P>>::value) > 0) taken.push_back(Factory::getObject<P>());
    return taken;
}

TEST(Pools, FirstInFirstOutWithOneReferenceWhilePooled) {
    // Jumpers left by other tests would come out first and upset both the order and the size
    // checked below.
    auto earlier = takeAll<Jumper*>();
    Jumper* a = Factory::getObject<Jumper*>();
    Jumper* b = Factory::getObject<Jumper*>();
    EXPECT_NE(a, b);
    EXPECT_EQ(a->referenceCount(), 1u);
    ASSERT_NE(a->sprite, nullptr);
    EXPECT_EQ(a->sprite->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    Factory::pushObject<Jumper*>(a);
    Factory::pushObject<Jumper*>(b);
    Factory::pushObject<Jumper*>(a);  // already pooled: keeps its place
    EXPECT_EQ(Factory::poolSize("jumper"), 2u);
    // One reference from creation and one from the pool. The repeated push of a must not add a
    // third, since taking it out gives back only one.
    EXPECT_EQ(a->referenceCount(), 2u);
    EXPECT_EQ(Factory::getObject<Jumper*>(), a);
    EXPECT_EQ(a->referenceCount(), 1u);
    EXPECT_EQ(Factory::getObject<Jumper*>(), b);
    // Both pooled jumpers are out by now, so this one has to be newly made.
    Jumper* fresh = Factory::getObject<Jumper*>();
    EXPECT_NE(fresh, a);
    EXPECT_NE(fresh, b);
    for (Jumper* j : {a, b, fresh}) Factory::pushObject<Jumper*>(j);
    for (Jumper* j : earlier) Factory::pushObject<Jumper*>(j);
}

// Covers a gem's sprite through a full round: made with the gem, attached and altered, detached by
// the push, and back to its defaults for the next user.
TEST(Pools, NewObjectsGetTheirSpritesAndPushDetachesThem) {
    auto earlier = takeAll<Gem*>();
    Gem* gem = Factory::getObject<Gem*>();
    ASSERT_NE(gem->sprite, nullptr);
    EXPECT_EQ(gem->sprite->getAnchorPoint(), engine::Vec2(0.5f, 0.0f));
    // Pending releases have to run first; only then does the count show the gem's own reference
    // alone.
    boardtest::drain();
    EXPECT_EQ(gem->sprite->referenceCount(), 1u);  // the gem's own reference
    NullObject* marker = Factory::getObject<NullObject*>();
    EXPECT_NE(marker, nullptr);

    engine::Node* parent = engine::Node::create();
    parent->retain();
    parent->addChild(gem->sprite);
    // Hidden, shrunk and running the selection effect: three leftovers that would show on the next
    // piece if the pool did not clear them.
    gem->sprite->setVisible(false);
    gem->sprite->setScale(0.3f);
    gem->setFrameSelect();
    Factory::pushObject<Gem*>(gem);
    EXPECT_EQ(gem->sprite->getParent(), nullptr);
    EXPECT_EQ(gem->sprite->getNumberOfRunningActions(), 0);
    EXPECT_EQ(Factory::getObject<Gem*>(), gem);
    EXPECT_TRUE(gem->sprite->isVisible());
    EXPECT_EQ(gem->sprite->getScale(), 1.0f);
    Factory::pushObject<Gem*>(gem);
    Factory::pushObject<NullObject*>(marker);
    // Pools are asked by key, so a gem that is waiting in the gem pool is not found under another
    // name.
    EXPECT_FALSE(Factory::isPooled("tile", gem));
    for (Gem* g : earlier) Factory::pushObject<Gem*>(g);
    parent->release();
    boardtest::drain();
}

// Adding under a key that is in use pools the old object, but only if it is a different one.
// Otherwise the gem would sit in the cell and in the pool, and could be handed out a second time.
TEST(Pools, AnObjectMovingIntoTheCellThatHoldsItIsNotPooled) {
    CellHandle cell;
    Gem* gem = cell->addChild<Gem*>("red");
    // The last two arguments mark the gem as thrown by a teleport with the number 3; the cell then
    // answers for 3 but not for 2, until unChildThrowTele clears the mark.
    cell->addChild("gem", gem, {40, 80}, true, 3);
    EXPECT_EQ(cell->getChild<Gem*>(), gem);
    EXPECT_FALSE(Factory::isPooled("gem", gem));
    EXPECT_TRUE(cell->haveChildThrowTele(3));
    EXPECT_FALSE(cell->haveChildThrowTele(2));
    cell->unChildThrowTele();
    EXPECT_FALSE(cell->haveChildThrowTele(3));

    // A different object under the key sends the old one to its pool.
    CellHandle source;
    Gem* arriving = source->addChild<Gem*>("blue");
    // The key is taken out by hand so that only one cell holds the arriving gem.
    source->children.erase("gem");
    cell->addChild("gem", arriving, {40, 160}, false, 0);
    EXPECT_TRUE(Factory::isPooled("gem", gem));
    EXPECT_EQ(cell->getChild<Gem*>(), arriving);
    EXPECT_EQ(arriving->sprite->getParent(), cell->tileSprite);
    EXPECT_EQ(arriving->sprite->getPosition(), engine::Vec2(40, 160));
    EXPECT_EQ(arriving->attrs["speed"], "10.00");
}

TEST(Pools, RemovingAllObjectsOfAKindTakesTheKeysOutToo) {
    LevelHandle level(1);
    ASSERT_NE(level.get(), nullptr);
    std::vector<Gem*> gems;
    // The pointers are collected first, because after the removal the cells no longer lead to the
    // gems.
    for (MTile* cell : level->tilesInScene) gems.push_back(cell->getChild<Gem*>());
    level->removeAllObject("gem");
    // The key itself has to be gone; an entry left behind with a null pointer would still count as
    // 1.
    for (MTile* cell : level->tilesInScene) EXPECT_EQ(cell->children.count("gem"), 0u);
    for (Gem* gem : gems) EXPECT_TRUE(Factory::isPooled("gem", gem));
}

// A reset empties children, attributes and pending erases, but the highlight sprite belongs to the
// cell and stays attached, hidden.
TEST(Pools, ResetReturnsEveryObjectAndKeepsOneHighlight) {
    CellHandle cell;
    Gem* gem = cell->addChild<Gem*>("red");
    Tele* tele = cell->addChild<Tele*>(boardtest::definition({{"name", "tele"}, {"state", "in"}}));
    cell->setAttr<bool>("NF", true);
    cell->setTypeWaittingErase("gem", 1);
    cell->reset();
    // The second reset meets an already empty cell and must not attach another highlight.
    cell->reset();
    EXPECT_TRUE(cell->children.empty());
    EXPECT_TRUE(cell->attrs.empty());
    EXPECT_TRUE(cell->waitingErase.empty());
    EXPECT_TRUE(Factory::isPooled("gem", gem));
    EXPECT_TRUE(Factory::isPooled("tele", tele));
    ASSERT_NE(cell->selectSprite, nullptr);
    EXPECT_EQ(cell->selectSprite->getParent(), cell->tileSprite);
    EXPECT_FALSE(cell->selectSprite->isVisible());
    int highlights = 0;
    // Each comparison adds 1 when it is true, so the sum is the number of times the highlight is
    // attached.
    for (engine::Node* child : cell->tileSprite->getChildren()) highlights += child == cell->selectSprite;
    EXPECT_EQ(highlights, 1);
}

TEST(Pools, SecondNullMarkerReplacesTheFirstWhichGoesBackToItsPool) {
    CellHandle cell;
    NullObject* first = cell->addChild<NullObject*>();
    NullObject* second = cell->addChild<NullObject*>();
    EXPECT_EQ(cell->getChild<NullObject*>(), second);
    // If the first marker is pooled before the second is taken, and the pool was empty, both calls
    // give the same object. It is then in the cell, so it must not be expected in the pool.
    if (first != second) {
        EXPECT_TRUE(Factory::isPooled("null", first));
    }
    EXPECT_FALSE(Factory::isPooled("null", second));
}

} // namespace
