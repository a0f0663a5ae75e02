#include "tables/ConfigFinder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/Errors.h"
#include "tables/AConfigItem.h"

namespace {

using StaticConfig::ConfigFinder;

// Each test gets a table of its own through the tag.
template <int Tag>
struct NamedRow : StaticConfig::AConfigItem {
    void Init(const StaticConfig::JsonValue& row) override {
        StaticConfig::Read(row, "i_id", id);
        StaticConfig::Read(row, "s_name", name);
    }
    std::string name;
};

template <int Tag>
std::vector<int32_t> Ids() {
    std::vector<int32_t> ids;
    for (const auto& row : ConfigFinder<NamedRow<Tag>>::All()) {
        ids.push_back(row->id);
    }
    return ids;
}

TEST(ConfigFinderTest, UnloadedAndEmptyTablesFindNothing) {
    using Unloaded = ConfigFinder<NamedRow<0>>;
    EXPECT_TRUE(Unloaded::All().empty());
    EXPECT_FALSE(Unloaded::Contains(0));
    EXPECT_THROW(Unloaded::Find(0), Runtime::KeyNotFoundException);

    using Empty = ConfigFinder<NamedRow<1>>;
    Empty::LoadFromText(R"([{"i_id": 1, "s_name": "a"}])");
    Empty::LoadFromText("[]");
    EXPECT_TRUE(Empty::All().empty());
    EXPECT_TRUE(Empty::Dict().empty());
    EXPECT_FALSE(Empty::Contains(1));
}

TEST(ConfigFinderTest, MissingIdRaisesKeyNotFoundWithTheId) {
    using Finder = ConfigFinder<NamedRow<2>>;
    Finder::LoadFromText(R"([{"i_id": 1, "s_name": "a"}])");
    try {
        Finder::Find(7);
        FAIL() << "no error for a missing id";
    } catch (const Runtime::KeyNotFoundException& error) {
        EXPECT_STREQ(error.what(), "表中不存在key: 7");
    }
    EXPECT_EQ(Finder::Find(1)->name, "a");
}

TEST(ConfigFinderTest, RowsKeepFileOrderAndIgnoreExtraKeys) {
    using Finder = ConfigFinder<NamedRow<3>>;
    Finder::LoadFromText(R"([{"s_name": "c", "i_id": 30, "i_unused": "x"},
                             {"i_id": "10", "s_name": "a"},
                             {"i_id": 20, "s_name": "b"}])");
    EXPECT_EQ(Ids<3>(), (std::vector<int32_t>{30, 10, 20}));
    EXPECT_EQ(Finder::Dict().size(), 3u);
    EXPECT_EQ(Finder::Find(10), Finder::All()[1]);
}

TEST(ConfigFinderTest, ObjectRootTakesMemberValuesInFileOrder) {
    ConfigFinder<NamedRow<4>>::LoadFromText(
        R"({"z": {"i_id": 2, "s_name": "b"}, "a": {"i_id": 1, "s_name": "a"}})");
    EXPECT_EQ(Ids<4>(), (std::vector<int32_t>{2, 1}));
}

TEST(ConfigFinderTest, FailedLoadRaisesAndKeepsThePreviousRows) {
    using Finder = ConfigFinder<NamedRow<5>>;
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {R"([{"i_id": 3, "s_name": "x"}, {"i_id": 3, "s_name": "y"}])", "System.ArgumentException"},
        {R"([{"i_id": 3, "s_name": "x"}, {"i_id": 4}])", "System.Collections.Generic.KeyNotFoundException"},
        {R"([{"i_id": 3, "s_name": "x"}, {"i_id": 4, "s_name": null}])", "System.NullReferenceException"},
        {R"([{"i_id": 3, "s_name": "x"}, {"i_id": "4.5", "s_name": "y"}])", "System.FormatException"},
        {R"([{"i_id": 3, "s_name": "x"}, 5])", "System.InvalidCastException"},
        {R"(5)", "System.InvalidCastException"},
        {R"("rows")", "System.InvalidCastException"},
        {R"([{"i_id": 3, "s_name": "x"})", "System.FormatException"},
        {"", "System.FormatException"},
    };
    Finder::LoadFromText(R"([{"i_id": 1, "s_name": "a"}, {"i_id": 2, "s_name": "b"}])");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            Finder::LoadFromText(c.text);
            ADD_FAILURE() << "no error";
        } catch (const Runtime::Exception& error) {
            EXPECT_STREQ(error.TypeName(), c.error);
        }
        EXPECT_EQ(Ids<5>(), (std::vector<int32_t>{1, 2}));
        EXPECT_TRUE(Finder::Contains(2));
        EXPECT_FALSE(Finder::Contains(3));
    }
}

TEST(ConfigFinderTest, ReloadReplacesRowsWhileHeldRowsStayValid) {
    using Finder = ConfigFinder<NamedRow<6>>;
    Finder::LoadFromText(R"([{"i_id": 1, "s_name": "old"}])");
    const auto held = Finder::Find(1);
    Finder::LoadFromText(R"([{"i_id": 1, "s_name": "new"}, {"i_id": 2, "s_name": "two"}])");
    EXPECT_EQ(held->name, "old");
    EXPECT_EQ(Finder::Find(1)->name, "new");
    EXPECT_EQ(Ids<6>(), (std::vector<int32_t>{1, 2}));
}

}  // namespace
