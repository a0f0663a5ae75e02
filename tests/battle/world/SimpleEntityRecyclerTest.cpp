/*
 * Pins the order in which recycled entities come back and that copies work on the same pool.
 */
#include "battle/world/SimpleEntityRecycler.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Ecs::Entity;

TEST(SimpleEntityRecyclerTest, CopiesShareOnePoolTakenOldestFirst) {
    SimpleEntityRecycler pool(Ecs::Allocator::Persistent);
    // Both copies are made while the pool is empty, yet they see the entities recycled later
    // through the first handle.
    const SimpleEntityRecycler copy = pool;
    SimpleEntityRecycler other = copy;
    for (int i = 1; i <= 3; ++i)
        pool.Recycle(Entity{i, 1});
    Entity taken;
    ASSERT_TRUE(other.TryGet(taken));
    EXPECT_EQ(taken, (Entity{1, 1}));
    EXPECT_EQ(copy.Count(), 2);
    // One Dispose through one handle is enough for all three.
    pool.Dispose();
}

TEST(SimpleEntityRecyclerTest, BatchesTakeAtMostWhatThePoolHolds) {
    struct Case {
        int size;
        std::vector<int> taken;
        int left;
    };
    // With entities 1 to 3 pooled, size 5 yields all three and size 2 leaves one; zero and
    // negative sizes take nothing.
    for (const Case& c : {Case{5, {1, 2, 3}, 0}, Case{2, {1, 2}, 1}, Case{0, {}, 3}, Case{-1, {}, 3}}) {
        SimpleEntityRecycler pool(Ecs::Allocator::Persistent);
        for (int i = 1; i <= 3; ++i)
            pool.Recycle(Entity{i, 1});
        const Ecs::NativeArray<Entity> batch = pool.AllocateBySize(c.size, Ecs::Allocator::Temp);
        std::vector<int> indices;
        for (const Entity e : batch)
            indices.push_back(e.index);
        EXPECT_EQ(indices, c.taken) << "size " << c.size;
        EXPECT_EQ(pool.Count(), c.left) << "size " << c.size;
        // Preset to a non-null value, so the null check below proves that a failed TryGet
        // overwrites it.
        Entity e{9, 9};
        EXPECT_EQ(pool.TryGet(e), c.left > 0);
        if (c.left == 0) {
            EXPECT_TRUE(e.IsNull());
        }
        pool.Dispose();
    }
}

}  // namespace
