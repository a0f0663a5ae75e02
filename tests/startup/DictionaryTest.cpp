#include "startup/Dictionary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace AutoUpdate {
namespace {

std::vector<std::string> Keys(const Dictionary<int>& map) {
    std::vector<std::string> keys;
    map.ForEach([&](const std::string& key, int) { keys.push_back(key); });
    return keys;
}

TEST(DictionaryTest, EnumeratesInInsertionOrderWithFreedSlotsTakenLastFreedFirst) {
    Dictionary<int> map;
    for (const char* key : {"a", "b", "c", "d"}) {
        map.Set(key, 1);
    }
    map.Remove("b");
    map.Remove("d");
    map.Set("e", 2);
    map.Set("f", 3);
    map.Set("g", 4);
    map.Set("a", 5);
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"a", "f", "c", "e", "g"}));
    EXPECT_EQ(*map.Find("a"), 5);
    EXPECT_EQ(map.Count(), 5u);
    EXPECT_FALSE(map.Remove("b"));
}

}  // namespace
}  // namespace AutoUpdate
