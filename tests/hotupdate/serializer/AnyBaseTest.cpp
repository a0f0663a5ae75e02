#include "hotupdate/serializer/AnyBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hotupdate/serializer/AnyID.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Errors.h"

namespace {

using namespace qorm::Nested;

std::vector<std::string> Keys(const AnyBase& node) {
    std::vector<std::string> keys;
    for (const auto& child : node.items()) {
        keys.push_back(child->dataKey);
    }
    return keys;
}

TEST(AnyBaseTest, CreateAndGetFindTheFirstChildOfTheKey) {
    Any0 root;
    const auto a = root.Create("a", 13);
    const auto second = root.Create("a", 1);
    EXPECT_NE(std::dynamic_pointer_cast<Any1>(a), nullptr);
    EXPECT_EQ(a->typeFlags, 13);
    std::shared_ptr<AnyBase> found;
    EXPECT_TRUE(root.Get("a", found));
    EXPECT_EQ(found, a);
    EXPECT_FALSE(root.Get("b", found));
    EXPECT_EQ(found, nullptr);

    auto copy = root.items();
    copy.push_back(root.CreateItem());
    EXPECT_EQ(root.items().size(), 2u);
}

TEST(AnyBaseTest, ChildrenOfAnotherClassAreReportedAndHeldAsNull) {
    Engine::LogCapture log;
    Any0 root;
    root.SetItems({std::make_shared<Any1>(), std::make_shared<Any2>()});
    EXPECT_TRUE(log->Contains("items add null!"));
    const auto children = root.items();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[1], nullptr);
    std::shared_ptr<AnyBase> found;
    EXPECT_THROW(root.Get("x", found), Runtime::NullReferenceException);
}

TEST(AnyBaseTest, LeafRefusesChildren) {
    AnyEnd leaf;
    std::shared_ptr<AnyBase> found;
    const auto expectMessage = [](auto operation, const char* message) {
        try {
            operation();
            FAIL() << message;
        } catch (const Runtime::Exception& error) {
            EXPECT_STREQ(error.what(), message);
        }
    };
    expectMessage([&] { leaf.Create("a", 0); }, "AnyEnd.Create");
    expectMessage([&] { leaf.Get("a", found); }, "AnyEnd.Get");
    expectMessage([&] { leaf.items(); }, "AnyEnd.items Get");
    expectMessage([&] { leaf.SetItems({}); }, "AnyEnd.items set");
    expectMessage([&] { leaf.CreateItem(); }, "AnyEnd.CreateItem()");
}

// Eight levels of records below the root: the eighth child is a leaf that holds a value only.
TEST(AnyBaseTest, TreeReachesDepthEightAndClonesWhole) {
    Any0 root;
    root.dataKey = ".root";
    std::shared_ptr<AnyBase> node = root.Create("level1", 0);
    for (int level = 2; level <= 8; ++level) {
        node = node->Create("level" + std::to_string(level), 0);
    }
    EXPECT_EQ(node->depth(), 8);
    node->baseValue = "deep";
    EXPECT_THROW(node->Create("level9", 0), Runtime::Exception);

    const auto copy = root.clone();
    EXPECT_NE(std::dynamic_pointer_cast<Any0>(copy), nullptr);
    EXPECT_EQ(copy->dataKey, ".root");
    std::shared_ptr<AnyBase> walk = copy;
    for (int level = 1; level <= 8; ++level) {
        ASSERT_TRUE(walk->Get("level" + std::to_string(level), walk));
    }
    EXPECT_EQ(walk->baseValue, "deep");
    EXPECT_NE(walk, node);
}

TEST(AnyBaseTest, BlendKeepsTheOlderOrderAndTheNewerNodes) {
    auto now = std::make_shared<Any0>();
    now->baseValue = "now";
    const auto b = now->Create("b", 1);
    now->Create("c", 1);
    auto old = std::make_shared<Any0>();
    const auto oldA = old->Create("a", 1);
    const auto oldB = old->Create("b", 2);
    oldB->Create("kept", 0);

    AnyBase::Blend(now, old);
    EXPECT_EQ(Keys(*now), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(now->items()[0], oldA);
    EXPECT_EQ(now->items()[1], b);
    EXPECT_EQ(b->typeFlags, 1);
    EXPECT_EQ(Keys(*b), std::vector<std::string>{"kept"});
    EXPECT_EQ(now->baseValue, "now");

    AnyBase::Blend(now, nullptr);
    EXPECT_EQ(now->items().size(), 3u);
}

TEST(AnyBaseTest, BlendReachesDepthEightAndRefusesRepeatedNewerKeys) {
    const auto chain = [](const std::string& value) {
        auto root = std::make_shared<Any0>();
        std::shared_ptr<AnyBase> node = root;
        for (int level = 1; level <= 8; ++level) {
            node = node->Create("k", 0);
        }
        node->baseValue = value;
        return root;
    };
    const auto now = chain("new");
    AnyBase::Blend(now, chain("old"));
    std::shared_ptr<AnyBase> walk = now;
    for (int level = 1; level <= 8; ++level) {
        ASSERT_TRUE(walk->Get("k", walk));
    }
    EXPECT_EQ(walk->baseValue, "new");

    auto repeated = std::make_shared<Any0>();
    repeated->Create("x", 0);
    repeated->Create("x", 0);
    EXPECT_THROW(AnyBase::Blend(repeated, std::make_shared<Any0>()), Runtime::ArgumentException);
}

TEST(AnyBaseTest, CopyToCopiesTheValuesButNotTheChildren) {
    Any2 from;
    from.dataKey = "k";
    from.typeName = "T";
    from.valueType = 2;
    from.typeFlags = 3;
    from.baseValue = "v";
    from.listCount = 4;
    from.elementTypeFlags = 5;
    from.Create("child", 0);
    Any2 to;
    from.CopyTo(to);
    EXPECT_EQ(to.dataKey, "k");
    EXPECT_EQ(to.typeName, "T");
    EXPECT_EQ(to.valueType, 2);
    EXPECT_EQ(to.typeFlags, 3);
    EXPECT_EQ(to.baseValue, "v");
    EXPECT_EQ(to.listCount, 4);
    EXPECT_EQ(to.elementTypeFlags, 5);
    EXPECT_TRUE(to.items().empty());
}

}  // namespace
