/*
 * Checks that a record built in a BlobStore with a nested array reads correctly through a copied
 * reference, and that releasing the store leaves no blocks.
 */
#include "platform/ecs/Blob.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Ecs;

namespace {

struct CurveRecord {
    int32_t id;
    BlobArray<float> points;
};

TEST(BlobStoreTest, RecordsKeepTheirInnerArraysUntilRelease) {
    BlobStore store;
    const std::vector<float> points{0.5f, 1.5f, 2.5f};
    const BlobRef<CurveRecord> ref =
        store.Create<CurveRecord>([&](BlobBuilder& builder, CurveRecord& record) {
            record.id = 4;
            record.points = builder.Array<float>(points);
        });
    const BlobRef<CurveRecord> copy = ref;
    EXPECT_TRUE(copy.IsCreated());
    EXPECT_EQ(copy->id, 4);
    ASSERT_EQ(copy->points.Length(), 3);
    EXPECT_EQ(copy.Value().points[2], 2.5f);
    EXPECT_FALSE(BlobRef<CurveRecord>().IsCreated());
    store.ReleaseAll();
    EXPECT_EQ(store.BlockCount(), 0);
#ifndef NDEBUG
    // Expected only without NDEBUG. The read runs in a child process, so its abort doesn't end the
    // other tests.
    EXPECT_DEATH((void)copy->id, "used after its store released");
#endif
}

}  // namespace
