#include "foundation/StructComparser.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_map>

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

TEST(StructComparserTest, DefaultIsOneSharedInstancePerKeyType) {
    EXPECT_EQ(&Comparer::Default(), &Comparer::Default());
    EXPECT_EQ(&Utils::StructComparser<OtherKey>::Default(), &Utils::StructComparser<OtherKey>::Default());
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
