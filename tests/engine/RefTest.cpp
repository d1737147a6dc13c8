/*
 * Checks when reference counting frees an object, using a type that counts its live instances. One
 * test drains the autorelease pool, the other lets a RefVector and its copy share an item.
 */
#include "engine/base/Ref.h"
#include "engine/base/RefVector.h"

#include <gtest/gtest.h>

namespace {

struct Counted : engine::Ref {
    static int alive;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
    bool init() { return true; }
};
int Counted::alive = 0;

TEST(RefCounting, AutoreleaseDrainFreesUnretainedObjects) {
    auto* kept = engine::createAutoreleased<Counted>();
    auto* dropped = engine::createAutoreleased<Counted>();
    kept->retain();
    EXPECT_EQ(Counted::alive, 2);
    // The drain takes one reference from each object: "dropped" had only that one, while "kept"
    // has its retain left.
    engine::AutoreleasePool::current().drain();
    EXPECT_EQ(Counted::alive, 1);
    EXPECT_EQ(kept->referenceCount(), 1u);
    (void)dropped;
    kept->release();
    EXPECT_EQ(Counted::alive, 0);
}

TEST(RefCounting, RefVectorRetainsWhileHolding) {
    auto* item = new Counted();
    {
        engine::RefVector<Counted> list;
        list.pushBack(item);
        engine::RefVector<Counted> copy = list;
        EXPECT_EQ(item->referenceCount(), 3u);
        EXPECT_TRUE(copy.eraseObject(item));
        // A second erase finds nothing and must not release again, so the count stays 2.
        EXPECT_FALSE(copy.eraseObject(item));
        EXPECT_EQ(item->referenceCount(), 2u);
    }
    EXPECT_EQ(item->referenceCount(), 1u);
    item->release();
    EXPECT_EQ(Counted::alive, 0);
}

} // namespace
