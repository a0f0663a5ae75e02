/*
 * Pins down when ObjectPool creates, resets and hands out objects. Items count their own resets
 * and record how they were made, so a test can read an object's history from the object itself.
 */
#include "foundation/ObjectPool.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Item {
    int resets = 0;
    int madeBy = 0;  // 0: parameterless constructor, 1: create function
};

using Pool = Utils::ObjectPool<Item>;

Pool::ResetAction CountResets() {
    // The count sits on the item, so one action shared by a whole pool still shows which item was
    // reset.
    return [](const std::shared_ptr<Item>& item) { ++item->resets; };
}

TEST(ObjectPoolTest, InitPreMakesObjectsWithoutResettingThem) {
    struct Case {
        const char* what;
        bool withCreate;
        int expectedMadeBy;
    };
    const Case cases[] = {{"parameterless constructor", false, 0}, {"create function", true, 1}};
    for (const Case& c : cases) {
        Pool pool;
        // Left empty in the first case, which makes the pool fall back on the parameterless
        // constructor.
        Pool::CreateFunc create;
        if (c.withCreate) {
            create = [] { return std::make_shared<Item>(Item{0, 1}); };
        }
        pool.Init(50, create, CountResets());
        EXPECT_EQ(pool.Count(), 50) << c.what;
        for (const auto& item : pool.GetIter()) {
            EXPECT_EQ(item->resets, 0) << c.what;
            EXPECT_EQ(item->madeBy, c.expectedMadeBy) << c.what;
        }
    }
}

// One round trip costs two resets: the count goes from 0 when fresh to 1 on Store and 2 on the
// next GetObject. A reset action must therefore bear being run twice in a row.
TEST(ObjectPoolTest, ResetRunsOnStoreAndAgainOnTakeButNotForFreshObjects) {
    Pool pool;
    pool.Init(0, nullptr, CountResets());

    const auto fresh = pool.GetObject();
    EXPECT_EQ(fresh->resets, 0);

    pool.Store(fresh);
    EXPECT_EQ(fresh->resets, 1);
    EXPECT_EQ(pool.Count(), 1);

    const auto again = pool.GetObject();
    EXPECT_EQ(again, fresh);
    EXPECT_EQ(again->resets, 2);
    EXPECT_EQ(pool.Count(), 0);
}

TEST(ObjectPoolTest, StoreOfAnEmptyObjectChangesNothing) {
    Pool pool;
    int resets = 0;
    // Counts outside the items, as a null object could not carry a count.
    pool.Init(0, nullptr, [&resets](const std::shared_ptr<Item>&) { ++resets; });
    pool.Store(nullptr);
    EXPECT_EQ(pool.Count(), 0);
    EXPECT_EQ(resets, 0);
}

TEST(ObjectPoolTest, LastStoredComesOutFirstAndClearDropsEverything) {
    Pool pool;
    const auto a = std::make_shared<Item>();
    const auto b = std::make_shared<Item>();
    pool.Store(a);
    pool.Store(b);

    std::vector<std::shared_ptr<Item>> order(pool.GetIter().begin(), pool.GetIter().end());
    EXPECT_EQ(order, (std::vector<std::shared_ptr<Item>>{b, a}));
    // Takes b and leaves a resting, so that Clear has something to drop and the last check can
    // tell whether a is gone.
    EXPECT_EQ(pool.GetObject(), b);

    pool.Clear();
    EXPECT_EQ(pool.Count(), 0);
    EXPECT_NE(pool.GetObject(), a);
}

TEST(ObjectPoolTest, PoolWithoutInitIsEmptyAndStillWorks) {
    Pool pool;
    EXPECT_EQ(pool.Count(), 0);
    EXPECT_TRUE(pool.GetIter().empty());
    EXPECT_NE(pool.GetObject(), nullptr);
}

}  // namespace
