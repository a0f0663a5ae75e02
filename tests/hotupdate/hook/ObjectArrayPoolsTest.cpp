/*
 * Tests the pools that recycle argument arrays, first as separate pool objects and then through
 * the static calls that use the current pool. Arrays are shared pointers, so comparing them tells
 * a reused array from a new one. The current pool is shared by the process, so tests that change
 * it install a fresh QueuePool at the start and again at the end. The last test follows an array
 * from an Objects holder back into the pool.
 */
#include "hotupdate/hook/ObjectArrayPools.h"

#include <gtest/gtest.h>

#include "hotupdate/hook/Objects.h"
#include "platform/runtime/Errors.h"

namespace {

using IL::ObjectArray;
using IL::ObjectArrayPools;
using Runtime::Value;

// The length must not be negative: the cast would turn -1 into a huge size and the vector would
// throw.
ObjectArray Array(int length) {
    return std::make_shared<std::vector<Value>>(static_cast<std::size_t>(length));
}

TEST(ObjectArrayPoolsTest, QueuePoolKeepsOneArrayThenAQueueOldestFirst) {
    ObjectArrayPools::QueuePool pool;
    const ObjectArray first = Array(2);
    const ObjectArray second = Array(2);
    const ObjectArray third = Array(2);

    pool.Delete(first);
    EXPECT_EQ(pool.New(2), first);
    // The one pooled array has just been handed out, so this call has to allocate.
    const ObjectArray fresh = pool.New(2);
    EXPECT_NE(fresh, first);
    EXPECT_EQ(fresh->size(), 2u);

    pool.Delete(first);
    pool.Delete(second);
    pool.Delete(third);
    EXPECT_EQ(pool.New(3)->size(), 3u);  // lengths have their own entries
    EXPECT_EQ(pool.New(2), first);
    EXPECT_EQ(pool.New(2), second);
    // Going back while `third` still waits, `first` is served after it, which keeps the
    // oldest-first order. Once both are out, the last New allocates again.
    pool.Delete(first);
    EXPECT_EQ(pool.New(2), third);
    EXPECT_EQ(pool.New(2), first);
    EXPECT_NE(pool.New(2), first);
}

TEST(ObjectArrayPoolsTest, QueuePoolServesLengthsOneToTwenty) {
    ObjectArrayPools::QueuePool pool;
    EXPECT_EQ(pool.New(1)->size(), 1u);
    EXPECT_EQ(pool.New(20)->size(), 20u);
    for (const int length : {0, 21, -1}) {
        EXPECT_THROW(pool.New(length), Runtime::IndexOutOfRangeException) << length;
    }
    // There is no -1 here, unlike above, because an array of negative length cannot be built.
    for (const int length : {0, 21}) {
        EXPECT_THROW(pool.Delete(Array(length)), Runtime::IndexOutOfRangeException) << length;
    }
}

TEST(ObjectArrayPoolsTest, ListPoolTakesFromTheFrontAndFillsTheFirstHole) {
    ObjectArrayPools::ListPool pool;
    const ObjectArray two = Array(2);
    const ObjectArray three = Array(3);
    const ObjectArray otherThree = Array(3);
    // The list goes from [two, three] to [hole, three] and then to [otherThree, three]; New(3)
    // takes the first array of fitting length.
    pool.Delete(two);
    pool.Delete(three);
    EXPECT_EQ(pool.New(2), two);  // leaves a hole at the front
    pool.Delete(otherThree);      // fills it, ahead of `three`
    EXPECT_EQ(pool.New(3), otherThree);
    EXPECT_EQ(pool.New(3), three);
    const ObjectArray fresh = pool.New(3);
    EXPECT_NE(fresh, three);
    EXPECT_NE(fresh, otherThree);
}

TEST(ObjectArrayPoolsTest, DefaultPoolAlwaysGivesANewArray) {
    ObjectArrayPools::DefaultPool pool;
    const ObjectArray array = Array(2);
    pool.Delete(array);
    EXPECT_NE(pool.New(2), array);
    // Length 0 is allowed here, although QueuePool rejects it.
    EXPECT_EQ(pool.New(0)->size(), 0u);
}

TEST(ObjectArrayPoolsTest, DeleteClearsTheArrayAndRejectsNull) {
    // A fresh pool holds no arrays from earlier tests, so the New(2) below can return nothing but
    // `array`.
    ObjectArrayPools::SetCurrent(std::make_shared<ObjectArrayPools::QueuePool>());
    const ObjectArray array = ObjectArrayPools::New(2);
    (*array)[0] = Value(1);
    (*array)[1] = Value("text");
    ObjectArrayPools::Delete(array);
    EXPECT_TRUE((*array)[0].IsNull());
    EXPECT_TRUE((*array)[1].IsNull());
    EXPECT_EQ(ObjectArrayPools::New(2), array);
    EXPECT_THROW(ObjectArrayPools::Delete(nullptr), Runtime::NullReferenceException);

    // With the default pool current, the deleted array is not kept, so the next New gives another
    // one.
    ObjectArrayPools::SetDefault();
    ObjectArrayPools::Delete(array);
    EXPECT_NE(ObjectArrayPools::New(2), array);
    ObjectArrayPools::SetCurrent(std::make_shared<ObjectArrayPools::QueuePool>());
}

TEST(ObjectArrayPoolsTest, ObjectsHolderFillsAnArrayOfExactLengthAndReturnsIt) {
    auto pool = std::make_shared<ObjectArrayPools::QueuePool>();
    ObjectArrayPools::SetCurrent(pool);
    ObjectArray seen;
    {
        const IL::Objects holder(1, std::string("two"), 3.0);
        // This extra reference lets the test look at the array after the holder's destructor has
        // cleared it and given it back.
        seen = holder.objs();
        ASSERT_EQ(seen->size(), 3u);
        EXPECT_EQ((*seen)[1].Cast<std::string>(), "two");
    }
    EXPECT_TRUE((*seen)[1].IsNull());
    EXPECT_EQ(pool->New(3), seen);
    ObjectArrayPools::SetCurrent(std::make_shared<ObjectArrayPools::QueuePool>());
}

}  // namespace
