#include "foundation/StructComparser.h"

#include <gtest/gtest.h>

#include <array>
#include <latch>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

// A composite key in the shape the resource maps use: typed equality and a folded hash.
struct LoadKey {
    std::string fileName;
    int type = 0;

    bool Equals(const LoadKey& other) const { return type == other.type && fileName == other.fileName; }
    int GetHashCode() const {
        unsigned hash = 5381;
        for (const unsigned char c : fileName) {
            hash = hash * 33 + c;
        }
        return static_cast<int>(hash * 33 + static_cast<unsigned>(type));
    }
};

struct OtherKey {
    bool flag = false;
    bool Equals(const OtherKey& other) const { return flag == other.flag; }
    int GetHashCode() const { return flag ? 1 : 0; }
};

using Comparer = Utils::StructComparser<LoadKey>;

TEST(StructComparserTest, ForwardsToTheKeysOwnEqualityAndHash) {
    const Comparer& comparer = Comparer::Default();
    const LoadKey a{"ui/main.prefab", 3};
    const LoadKey same{"ui/main.prefab", 3};
    const LoadKey otherType{"ui/main.prefab", 4};

    EXPECT_TRUE(comparer.Equals(a, same));
    EXPECT_EQ(comparer.GetHashCode(a), comparer.GetHashCode(same));
    EXPECT_FALSE(comparer.Equals(a, otherType));
}

// Threads that meet at a latch race the first use of the key type's comparer: a per-thread or
// unsynchronised lazy instance would hand out more than one address.
TEST(StructComparserTest, DefaultIsOneInstanceSharedAcrossThreads) {
    constexpr int threadCount = 8;
    std::latch start(threadCount);
    std::array<const void*, threadCount> seen{};
    {
        std::vector<std::jthread> threads;
        for (int i = 0; i < threadCount; ++i) {
            threads.emplace_back([&, i] {
                start.arrive_and_wait();
                seen[i] = &Utils::StructComparser<OtherKey>::Default();
            });
        }
    }
    const void* const onMain = &Utils::StructComparser<OtherKey>::Default();
    for (const void* address : seen) {
        EXPECT_EQ(address, onMain);
    }
}

TEST(StructComparserTest, ServesAsHasherAndEqualityOfAMap) {
    std::unordered_map<LoadKey, int, Comparer, Comparer> map;
    map[{"a", 1}] = 10;
    map[{"a", 2}] = 20;
    map[{"a", 1}] += 1;
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ((map.at({"a", 1})), 11);
}

}  // namespace
