/*
 * Checks what callers can observe of the native containers: element order, counts, capacity
 * growth, sharing between copies and disposal. The order tests copy a container's contents into a
 * std::vector and compare it with a literal list, so an element that is lost, duplicated or out of
 * place shows in one comparison. The larger map tests add thousands of keys, remove or clear some,
 * then look up both the removed and the surviving keys. Several repeat this on one map, so state
 * left behind by an earlier round would show in the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/ecs/Entity.h"
#include "platform/ecs/Math.h"
#include "platform/ecs/NativeArray.h"
#include "platform/ecs/NativeBitArray.h"
#include "platform/ecs/NativeHashMap.h"
#include "platform/ecs/NativeHashSet.h"
#include "platform/ecs/NativeList.h"
#include "platform/ecs/NativeMultiHashMap.h"
#include "platform/ecs/NativeQueue.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Errors.h"

using namespace Ecs;

namespace {

// Copies the elements out, so that the comparison no longer depends on the array, which is often a
// temporary in the calls below.
template <class T>
std::vector<T> ToVector(const NativeArray<T>& array) {
    // The braces pick the iterator-pair constructor, because the iterators do not convert to the
    // element types used here.
    return {array.begin(), array.end()};
}

// The adds interleave two keys, yet the flattened arrays group them by first insertion: c-a, d-x,
// c-b, c-c reads back as keys c, c, c, d and values a, b, c, x. A key is repeated once per value,
// which keeps the two arrays aligned index by index.
TEST(NativeMultiHashMapTest, ValuesInInsertionOrderAndFlatteningGroupsKeys) {
    NativeMultiHashMap<char, char> map(8, Allocator::Temp);
    map.Add('c', 'a');
    map.Add('d', 'x');
    map.Add('c', 'b');
    map.Add('c', 'c');
    const auto values = map.GetValues('c');
    EXPECT_EQ(std::vector<char>(values.begin(), values.end()), (std::vector<char>{'a', 'b', 'c'}));
    EXPECT_EQ(ToVector(map.GetKeyArray(Allocator::Temp)), (std::vector<char>{'c', 'c', 'c', 'd'}));
    EXPECT_EQ(ToVector(map.GetValueArray(Allocator::Temp)), (std::vector<char>{'a', 'b', 'c', 'x'}));
    // Count is the number of values, 4 here, not the 2 distinct keys.
    EXPECT_EQ(map.Count(), 4);
    // Remove drops the key with its whole list and returns how many values went.
    EXPECT_EQ(map.Remove('c'), 3);
    map.Add('c', 'z');  // a re-added key goes last
    EXPECT_EQ(ToVector(map.GetKeyArray(Allocator::Temp)), (std::vector<char>{'d', 'c'}));
    EXPECT_EQ(map.CountValuesForKey('q'), 0);
}

// Many keys share probe sequences in the key index: removing some must leave every other one
// findable with its own values, and a cleared map must not show values of its earlier keys.
TEST(NativeMultiHashMapTest, RemovalAndClearKeepTheOtherKeysIntact) {
    NativeMultiHashMap<int, int> map(16, Allocator::Persistent);
    // The second round reuses the cleared map with the same keys, so a value left from the first
    // would appear as an extra element.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The keys are multiples of 64, so their low six bits are equal. Key 0 gets 0 twice, since
        // -0 is 0 for an int, and both copies must be kept for its Remove to return 2.
        for (int key = 0; key < 3000; ++key) {
            map.Add(key * 64, key);
            map.Add(key * 64, -key);
        }
        for (int key = 0; key < 3000; key += 3)
            EXPECT_EQ(map.Remove(key * 64), 2);
        // Of 3000 keys, 1000 are removed, which leaves 2000 with two values each.
        EXPECT_EQ(map.Count(), 2 * 2000);
        for (int key = 0; key < 3000; ++key) {
            const auto values = map.GetValues(key * 64);
            if (key % 3 == 0) {
                ASSERT_TRUE(values.empty()) << key;
            } else {
                ASSERT_EQ(std::vector<int>(values.begin(), values.end()), (std::vector<int>{key, -key}))
                    << key;
            }
        }
        // The flattened keys keep first-insertion order: 1, 2, 4, 5, 7, ... times 64.
        const auto keys = ToVector(map.GetKeyArray(Allocator::Temp));
        ASSERT_EQ(keys.size(), 4000u);
        // Each surviving key fills two neighbouring places, so positions 0, 2 and 4 hold the first
        // three survivors: 1, 2 and 4 times 64.
        EXPECT_EQ(keys[0], 64);
        EXPECT_EQ(keys[2], 128);
        EXPECT_EQ(keys[4], 256);
        map.Clear();
        EXPECT_FALSE(map.ContainsKey(64));
        // Key 64 held 1 and -1 before the Clear; after it the new 7 must stand alone.
        map.Add(64, 7);
        EXPECT_EQ(ToVector(map.GetValueArray(Allocator::Temp)), (std::vector<int>{7}));
        map.Clear();
    }
    map.Dispose();
}

// A map set from groups reads as if each value had been added in turn, and goes on like one.
TEST(NativeMultiHashMapTest, SetGroupsReadsAsTheSameAdds) {
    NativeMultiHashMap<int, int> map(4, Allocator::Persistent);
    map.Add(9, 90);
    map.Add(5, 50);
    const int keys[] = {5, 7, 3};
    const int counts[] = {2, 1, 3};
    // SetGroups fixes the keys and the size of each list; the values are then written through
    // GroupValues. Its argument is the position in the keys array, not the key: group 1 is key 7.
    map.SetGroups(keys, counts);
    const std::vector<int> values[] = {{51, 52}, {71}, {31, 32, 33}};
    for (int k = 0; k < 3; ++k) {
        const std::span<int> out = map.GroupValues(k);
        ASSERT_EQ(out.size(), size_t(counts[k]));
        std::copy(values[k].begin(), values[k].end(), out.begin());
    }
    EXPECT_EQ(map.Count(), 6);
    // The map began with capacity 4 and now has room for exactly the 2 + 1 + 3 values of the
    // groups.
    EXPECT_EQ(map.Capacity(), 6);
    EXPECT_FALSE(map.ContainsKey(9));
    EXPECT_EQ(ToVector(map.GetKeyArray(Allocator::Temp)), (std::vector<int>{5, 5, 7, 3, 3, 3}));
    EXPECT_EQ(ToVector(map.GetValueArray(Allocator::Temp)), (std::vector<int>{51, 52, 71, 31, 32, 33}));
    // Past the groups, adds append: a new key goes last, an old key's value after its own.
    map.Add(3, 34);
    map.Add(8, 80);
    EXPECT_EQ(ToVector(map.GetKeyArray(Allocator::Temp)), (std::vector<int>{5, 5, 7, 3, 3, 3, 3, 8}));
    EXPECT_EQ(map.Remove(7), 1);
    const auto three = map.GetValues(3);
    EXPECT_EQ(std::vector<int>(three.begin(), three.end()), (std::vector<int>{31, 32, 33, 34}));
    // Fewer groups the next time: the old keys are gone.
    const int two[] = {2};
    // The one-element span passes just key 5, now with two values. Only element 1 is written and
    // read back, so nothing here depends on what element 0 holds before it is assigned.
    map.SetGroups(std::span<const int>(keys, 1), two);
    map.GroupValues(0)[1] = 1;
    EXPECT_EQ(map.Count(), 2);
    EXPECT_FALSE(map.ContainsKey(3));
    EXPECT_FALSE(map.ContainsKey(8));
    EXPECT_EQ(map.GetValues(5)[1], 1);
    map.Dispose();
}

// The same keys in the same order again keep their index: only the lists change, each to its new size,
// and the map goes on as one filled by adds.
TEST(NativeMultiHashMapTest, SetGroupsWithTheSameKeysReplacesTheirValues) {
    // Starting from capacity 0, the first Add already has to grow the map.
    NativeMultiHashMap<int, int> map(0, Allocator::Persistent);
    map.Add(5, 50);
    map.Add(7, 70);
    map.Add(5, 51);
    const int keys[] = {5, 7};
    const int counts[] = {1, 3};  // two values before, and one
    // The adds left the keys in the order 5, 7, which is the order passed here. Key 5 shrinks from
    // two values to one while key 7 grows from one to three, so the total becomes 4.
    map.SetGroups(keys, counts);
    map.GroupValues(0)[0] = 52;
    const std::vector<int> seven = {71, 72, 73};
    ASSERT_EQ(map.GroupValues(1).size(), 3u);
    std::copy(seven.begin(), seven.end(), map.GroupValues(1).begin());
    EXPECT_EQ(map.Count(), 4);
    EXPECT_EQ(ToVector(map.GetKeyArray(Allocator::Temp)), (std::vector<int>{5, 7, 7, 7}));
    EXPECT_EQ(ToVector(map.GetValueArray(Allocator::Temp)), (std::vector<int>{52, 71, 72, 73}));
    map.Add(9, 90);
    // Added after 9, yet 53 must join the list of 5, ahead of the 7s and the 9 in the flattened
    // arrays.
    map.Add(5, 53);
    EXPECT_EQ(ToVector(map.GetKeyArray(Allocator::Temp)), (std::vector<int>{5, 5, 7, 7, 7, 9}));
    const auto nine = map.GetValues(9);
    EXPECT_EQ(std::vector<int>(nine.begin(), nine.end()), (std::vector<int>{90}));
    // Keys that differ now (9 came after them) are replaced whole: 9 is gone, and a later add of it
    // starts an empty list.
    const int ones[] = {1, 1};
    map.SetGroups(keys, ones);
    map.GroupValues(0)[0] = 54;
    map.GroupValues(1)[0] = 74;
    EXPECT_FALSE(map.ContainsKey(9));
    map.Add(9, 91);
    EXPECT_EQ(ToVector(map.GetKeyArray(Allocator::Temp)), (std::vector<int>{5, 7, 9}));
    EXPECT_EQ(ToVector(map.GetValueArray(Allocator::Temp)), (std::vector<int>{54, 74, 91}));
    map.Dispose();
}

// Clearing a few keys out of a far larger index empties it key by key; runs of keys that share slots
// must go whole, whatever order the keys come in.
TEST(NativeMultiHashMapTest, ClearOfAFewKeysInALargeIndexForgetsEveryKey) {
    // Room for 65536 entries against 2000 keys per round.
    NativeMultiHashMap<int, int> map(1 << 16, Allocator::Persistent);
    // The round is added to each key, so the rounds use different keys. The largest, 1999 * 7919 +
    // 2 = 15830083, stays well within an int.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        for (int key = 0; key < 2000; ++key)
            map.Add(key * 7919 + round, key);
        map.Clear();
        for (int key = 0; key < 2000; ++key)
            ASSERT_FALSE(map.ContainsKey(key * 7919 + round)) << key;
        // This key is the one that key 0 produced in the loop above, so its earlier value 0 must
        // not come back beside -1.
        map.Add(round, -1);
        EXPECT_EQ(map.Count(), 1);
        EXPECT_EQ(ToVector(map.GetValueArray(Allocator::Temp)), (std::vector<int>{-1}));
        map.Clear();
    }
    map.Dispose();
}

// Fills a map made for 8 entries with 1600 coordinate pairs, then removes those with an even x.
// The 800 pairs with an odd x must keep their values, and the removed ones must not be found.
TEST(NativeHashMapTest, RemovalKeepsEveryOtherKeyFindable) {
    NativeHashMap<Math::int2, int> map(8, Allocator::Persistent);
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 40; ++y)
            ASSERT_TRUE(map.TryAdd({x, y}, x * 100 + y));
    for (int x = 0; x < 40; x += 2)
        for (int y = 0; y < 40; ++y)
            ASSERT_TRUE(map.Remove({x, y}));
    EXPECT_EQ(map.Count(), 800);
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 40; ++y) {
            int value = -1;
            ASSERT_EQ(map.TryGetValue({x, y}, value), x % 2 == 1) << x << "," << y;
            if (x % 2 == 1) {
                ASSERT_EQ(value, x * 100 + y);
            }
        }
    // The 40 pairs with x = 0 were added first and are gone, so the oldest survivor is (1, 0).
    EXPECT_EQ(map.Entries()[0].first, Math::int2(1, 0));
    map.Dispose();
}

TEST(NativeHashMapTest, EnumeratesInInsertionOrderAfterRemoval) {
    NativeHashMap<int, int> map(4, Allocator::Persistent);
    for (int key : {5, 1, 9, 3})
        EXPECT_TRUE(map.TryAdd(key, key * 10));
    // TryAdd refuses a key that is already present.
    EXPECT_FALSE(map.TryAdd(1, 0));
    EXPECT_TRUE(map.Remove(1));
    // Set does two jobs: it overwrites 9 where it stands, between 5 and 3, and appends 7, which is
    // absent.
    map.Set(9, 99);
    map.Set(7, 70);
    std::vector<std::pair<int, int>> entries(map.begin(), map.end());
    EXPECT_EQ(entries, (std::vector<std::pair<int, int>>{{5, 50}, {9, 99}, {3, 30}, {7, 70}}));
    EXPECT_EQ(map.Get(3), 30);
    int value = 0;
    EXPECT_FALSE(map.TryGetValue(1, value));
    // A missing key makes Get throw, whereas TryGetValue reports it through its return value.
    EXPECT_THROW(map.Get(1), Runtime::KeyNotFoundException);
    // Removing 1 made room for 7, so four entries still fit in 4; the fifth, 11, doubles the
    // capacity.
    EXPECT_EQ(map.Capacity(), 4);
    map.TryAdd(11, 0);
    EXPECT_EQ(map.Capacity(), 8);
}

TEST(NativeHashSetTest, AddReportsNewnessAndKeepsOrder) {
    NativeHashSet<Math::int2> set(2, Allocator::Temp);
    EXPECT_TRUE(set.Add({1, 2}));
    EXPECT_TRUE(set.Add({0, 0}));
    EXPECT_FALSE(set.Add({1, 2}));
    // The third distinct value goes past the initial capacity of 2, so order must also survive
    // growth.
    EXPECT_TRUE(set.Add({3, 3}));
    set.Remove({0, 0});
    EXPECT_EQ(ToVector(set.ToNativeArray(Allocator::Temp)), (std::vector<Math::int2>{{1, 2}, {3, 3}}));
    EXPECT_TRUE(set.Contains({3, 3}));
}

TEST(NativeListTest, CapacityIsExact) {
    NativeList<int> list(128, Allocator::Persistent);
    EXPECT_EQ(list.Capacity(), 128);
    list.SetCapacity(256);
    EXPECT_EQ(list.Capacity(), 256);
    for (int i = 0; i < 257; ++i)
        list.Add(i);
    // The 257th element did not fit in 256, and growth doubled the capacity.
    EXPECT_EQ(list.Capacity(), 512);
    list.RemoveAt(0);
    // RemoveAt keeps the order by moving later elements down: the old element 1 is now at index 0.
    // A removal that filled the gap with the last element would show 256 here.
    EXPECT_EQ(list[0], 1);
    EXPECT_EQ(list.Length(), 256);
}

// Adding past the capacity behaves differently by build: with NDEBUG the elements are kept and a
// warning is logged, without it the process dies with a message.
TEST(NativeListTest, AddNoResizePastCapacity) {
    NativeList<int> list(1, Allocator::Temp);
    list.AsParallelWriter().AddNoResize(1);
#ifdef NDEBUG
    Engine::LogCapture log;
    list.AsParallelWriter().AddNoResize(2);
    list.AddNoResize(3);
    EXPECT_EQ(list.Length(), 3);
    EXPECT_EQ(list[1], 2);
    // Two adds went past the capacity, but they produce one warning between them.
    EXPECT_EQ(log->Count(Engine::LogType::Warning), 1u);
#else
    // The statement runs in a child process, so its death does not end the test run.
    EXPECT_DEATH(list.AsParallelWriter().AddNoResize(2), "past the container's capacity");
#endif
}

TEST(NativeQueueTest, CopiesShareOneQueueOldestFirst) {
    NativeQueue<Entity> pool(Allocator::Persistent);
    const NativeQueue<Entity> copy = pool;
    for (int i = 1; i <= 3; ++i)
        copy.AsParallelWriter().Enqueue({i, 1});
    EXPECT_EQ(pool.Count(), 3);
    // Taking five from a pool of three gives the three oldest and empties it.
    std::vector<Entity> taken;
    // The size is tested first, so once five are taken no further entity is dequeued and then
    // lost.
    for (Entity e; taken.size() < 5 && pool.TryDequeue(e);)
        taken.push_back(e);
    EXPECT_EQ(taken, (std::vector<Entity>{{1, 1}, {2, 1}, {3, 1}}));
    EXPECT_TRUE(copy.IsEmpty());
    pool.Dispose();
    // Disposing through one handle is seen by the other, because both refer to the same queue.
    EXPECT_FALSE(copy.IsCreated());
}

TEST(NativeQueueTest, ParallelEnqueueFromThreadsKeepsEveryElement) {
    NativeQueue<int> queue(Allocator::TempJob);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([writer = queue.AsParallelWriter()] {
            for (int i = 0; i < 1000; ++i)
                writer.Enqueue(i);
        });
    // Joining comes before the count, so no enqueue is still running; destroying a joinable
    // std::thread would also end the process.
    for (auto& thread : threads)
        thread.join();
    // Only the total of 4 * 1000 is checked, because the order between threads is not fixed.
    EXPECT_EQ(queue.Count(), 4000);
}

TEST(NativeContainerTest, DisposeOfDefaultOrDisposedContainerIsANoOp) {
    NativeArray<int> array;
    NativeList<int> list;
    NativeHashMap<int, int> map;
    NativeMultiHashMap<int, int> multi;
    NativeHashSet<int> set;
    NativeQueue<int> queue;
    NativeBitArray bits;
    array.Dispose();
    list.Dispose();
    map.Dispose();
    multi.Dispose();
    set.Dispose();
    queue.Dispose();
    bits.Dispose();
    NativeArray<int> made(3, Allocator::Temp);
    made.Dispose();
    // The second call meets a container that was created and is already disposed, unlike the
    // default-made ones above.
    made.Dispose();
    EXPECT_FALSE(made.IsCreated());
}

TEST(NativeArrayTest, ClearedAndSharedByCopies) {
    NativeArray<int> array(4, Allocator::TempJob);
    const NativeArray<int> copy = array;
    // The const covers the handle, not the elements, so this write goes through and is visible in
    // the original. The other elements read 0 because a new array starts cleared.
    copy[2] = 5;
    EXPECT_EQ(ToVector(array), (std::vector<int>{0, 0, 5, 0}));
    EXPECT_EQ(array.AsReadOnly()[2], 5);
}

// 130 bits span three 64-bit words: bit 129 lies in the third, bit 128 beside it.
TEST(NativeBitArrayTest, EachBitIsSetAndClearedAloneAcrossWords) {
    NativeBitArray bits(130, Allocator::Temp);
    bits.Set(0, true);
    bits.Set(129, true);
    bits.Set(0, false);
    EXPECT_FALSE(bits.IsSet(0));
    EXPECT_TRUE(bits.IsSet(129));
    EXPECT_FALSE(bits.IsSet(128));
    // Bit 64 has the same place in the second word as bit 0 has in the first, so picking the wrong
    // word would show here.
    EXPECT_FALSE(bits.IsSet(64));
}

}  // namespace
