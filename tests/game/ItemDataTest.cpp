/*
 * Checks the totals that equipment and artifacts compute from their raw properties, and the
 * comparers that sort them in lists. Items are built directly from raw info, without adding them
 * to an inventory, against small tables loaded by the fixtures. A total is formed when the item is
 * built. The comparers also read static state, namely the direction, the target element and
 * vocation and the set of new artifacts, so a test sets these before sorting and the fixture puts
 * them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "game/ArtifactData.h"
#include "game/EquipmentData.h"
#include "game/InventoryManager.h"
#include "tables/ArtifactBreakoutConfigItem.h"
#include "tests/game/GameTables.h"

namespace {

using Manager::ArtifactData;
using Manager::EquipmentData;
using T = EPropertyAddType;

// Spreads attack damage over two groups, 3 in the main property and 1 in the secondary ones, so a
// total of 4 shows that they are added up and do not overwrite each other.
std::shared_ptr<EquipmentData> Equipment(int id, Manager::EQuality quality, int rank) {
    auto info = std::make_shared<Manager::RawEquipmentInfo>();
    info->id = id;
    info->quality = quality;
    info->rank = rank;
    info->mainProp = {T::AttackDamage, 3.0f};
    info->secProps = {{T::AttackDamage, 1.0f}, {T::Defence, 2.0f}};
    info->litProps = {{T::MaxLife, 4.0f}};
    return std::make_shared<EquipmentData>(info);
}

class ItemDataTest : public GameTesting::TableTest {
protected:
    void SetUp() override {
        // Ids and parts have the same numbers, so an id passed to Equipment also picks the part
        // that the sort tests look at.
        Load<Config::EquipmentConfigItem>("equipment.EquipmentConfig", {{{"i_id", 1}, {"i_item_part", 1}},
                                                                        {{"i_id", 2}, {"i_item_part", 2}},
                                                                        {{"i_id", 3}, {"i_item_part", 3}}});
        EquipmentData::s_isAscendingOrder = false;
        ArtifactData::s_isAscendingOrder = false;
        Manager::InventoryManager::s_newArtifactUidSet.clear();
    }
    // The statics would otherwise carry this test's sort settings into whichever test runs next.
    void TearDown() override {
        EquipmentData::s_sortTargetElement = {};
        EquipmentData::s_sortTargetVocation = {};
        EquipmentData::s_isAscendingOrder = false;
        ArtifactData::s_isAscendingOrder = false;
        Manager::InventoryManager::s_newArtifactUidSet.clear();
    }
};

TEST_F(ItemDataTest, EquipmentTotalAddsEveryPropertyIntoItsKind) {
    const auto item = Equipment(1, Manager::EQuality::Blue, 1);
    EXPECT_EQ(item->totalProperty.srcType, 0);
    EXPECT_FLOAT_EQ(item->totalProperty.attackDamage, 4.0f);
    EXPECT_FLOAT_EQ(item->totalProperty.defence, 2.0f);
    EXPECT_FLOAT_EQ(item->totalProperty.maxLife, 4.0f);
    // The raw info is changed after the item was built, so the total has to be refreshed by hand.
    // Value 70 is not a known property kind, and the refresh throws instead of skipping it.
    item->rawInfo->litProps.push_back({static_cast<T>(70), 1.0f});
    EXPECT_THROW(item->RefreshTotalProp(), Runtime::ArgumentException);
}

TEST_F(ItemDataTest, EquipmentSortsByQualityRankThenPartAndFlipsWhole) {
    std::vector<std::shared_ptr<EquipmentData>> items = {
        Equipment(1, Manager::EQuality::Blue, 2), Equipment(3, Manager::EQuality::Purple, 1),
        Equipment(2, Manager::EQuality::Blue, 2), Equipment(1, Manager::EQuality::Blue, 5)};
    // Sorts the shared list in place and returns quality and part. The rank is missing from the
    // pairs, so the two {3, 1} entries look alike and the checks on items tell them apart.
    const auto order = [&items] {
        std::vector<std::pair<int, int>> seen;
        std::sort(items.begin(), items.end(),
                  [](const auto& a, const auto& b) { return EquipmentData::SortComparer_Quality(a, b) < 0; });
        for (const auto& e : items) {
            seen.emplace_back(static_cast<int>(e->rawInfo->quality), e->configItem->item_part);
        }
        return seen;
    };
    // Purple comes first. Among the blue items rank 5 precedes rank 2, and at equal rank part 1
    // precedes part 2: the part runs upward while quality and rank run downward.
    EXPECT_EQ(order(), (std::vector<std::pair<int, int>>{{4, 3}, {3, 1}, {3, 1}, {3, 2}}));
    EXPECT_EQ(items[1]->rawInfo->rank, 5);
    EquipmentData::s_isAscendingOrder = true;
    // Lowest quality first and, among equal quality and rank, the highest part.
    EXPECT_EQ(order(), (std::vector<std::pair<int, int>>{{3, 2}, {3, 1}, {3, 1}, {4, 3}}));
    EXPECT_EQ(items[2]->rawInfo->rank, 5);
}

// Rank first, or quality first with the combat rank for the sort's element and vocation before the
// part; larger values first.
TEST_F(ItemDataTest, RankAndCombatComparersOrderByTheirChains) {
    // These two values form the key under which the comparers look up an item's combat rank, so
    // they must match the key filled in below.
    EquipmentData::s_sortTargetElement = EElementType::Fire;
    EquipmentData::s_sortTargetVocation = ERoleVocation::Mage;
    struct Made {
        int id;
        Manager::EQuality quality;
        int rank;
        int32_t combat;
    };
    std::vector<std::shared_ptr<EquipmentData>> items;
    // The last number is the combat rank, put into the cache by hand. It differs for each item and
    // so also serves as its label in the expected orders.
    for (const Made m : {Made{1, Manager::EQuality::Blue, 2, 10}, Made{2, Manager::EQuality::Blue, 2, 20},
                         Made{3, Manager::EQuality::Purple, 1, 5}, Made{1, Manager::EQuality::Blue, 5, 0}}) {
        items.push_back(Equipment(m.id, m.quality, m.rank));
        items.back()
            ->rawInfo->m_combatRankCacheDict[{int32_t(EElementType::Fire), int32_t(ERoleVocation::Mage)}] =
            m.combat;
    }
    using Comparer =
        int32_t (*)(const std::shared_ptr<EquipmentData>&, const std::shared_ptr<EquipmentData>&);
    struct Case {
        const char* name;
        Comparer comparer;
        std::vector<int32_t> combats;  // the order, by each item's combat rank
    };
    // Combat rank settles just the tie between the two blue items of rank 2. By rank, part 1 goes
    // first, giving 10 before 20; in both combat orders 20 goes before 10. The item labelled 0
    // stays ahead of them because its rank is 5.
    const Case cases[] = {
        {"rank", EquipmentData::SortComparer_Rank, {0, 10, 20, 5}},
        {"combat by quality", EquipmentData::SortComparer_Combat_Quality, {5, 0, 20, 10}},
        {"combat by rank", EquipmentData::SortComparer_Combat_Rank, {0, 20, 10, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy gives each comparer the same starting order.
        std::vector<std::shared_ptr<EquipmentData>> sorted = items;
        std::sort(sorted.begin(), sorted.end(),
                  [&](const auto& a, const auto& b) { return c.comparer(a, b) < 0; });
        std::vector<int32_t> combats;
        for (const auto& e : sorted)
            combats.push_back(e->rawInfo->m_combatRankCacheDict.begin()->second);
        EXPECT_EQ(combats, c.combats);
        // An item compared with itself must give 0; std::sort requires that nothing is ordered
        // before itself.
        EXPECT_EQ(c.comparer(items[0], items[0]), 0);
    }
}

class ArtifactDataTest : public ItemDataTest {
protected:
    void SetUp() override {
        ItemDataTest::SetUp();
        // Each percentage property has its own threshold at the same position in the list. For
        // artifact 1 the first applies from breakout level 0 and the second from 2.5.
        Load<Config::ArtifactConfigItem>(
            "artifact.ArtifactConfig",
            {{{"i_id", 1}, {"i_quality", 6}, {"fl_percent_prop_need_breakout_level", {0, 2.5}}},
             {{"i_id", 2}, {"i_quality", 4}, {"fl_percent_prop_need_breakout_level", {0, 0}}}});
        // The row id is the breakout level. The last factor in a row is the one used for the red
        // artifact 1.
        Load<Config::ArtifactBreakoutConfigItem>("artifact.ArtifactBreakoutConfig",
                                                 {{{"i_id", 2}, {"fl_value_add_factor", {1, 1.5, 2}}},
                                                  {{"i_id", 3}, {"fl_value_add_factor", {1, 1.5, 3}}}});
    }

    static std::shared_ptr<ArtifactData> Artifact(int id, int level, int breakout, uint64_t uid = 0) {
        auto info = std::make_shared<Manager::RawArtifactInfo>();
        info->uid = uid;
        info->id = id;
        info->level = level;
        info->breakoutLevel = breakout;
        info->rawFixProps = {{T::AttackDamage, {100.0f, 5.0f}}};
        info->rawPercentProps = {{T::AttackDamagePercent, 0.1f}, {T::DefencePercent, 0.2f}};
        return std::make_shared<ArtifactData>(info);
    }
};

TEST_F(ArtifactDataTest, PercentPropertiesJoinFromTheirBreakoutLevel) {
    struct Case {
        int breakout;
        float attack;  // (level 4 x 5 + 100) x the red factor of the breakout row
        float defencePercent;
    };
    // Breakout level 2 gives (4 x 5 + 100) x 2 = 240, and level 3 gives 120 x 3 = 360. The
    // threshold of 2.5 lies between them, so the second percentage is missing at 2 and present at
    // 3; cut down to a whole 2 it would already apply at 2.
    for (const Case& c : {Case{2, 240.0f, 0.0f}, Case{3, 360.0f, 0.2f}}) {
        SCOPED_TRACE(c.breakout);
        const auto artifact = Artifact(1, 4, c.breakout);
        EXPECT_EQ(artifact->totalProperty.srcType, static_cast<uint8_t>(EPropertyAddSrcType::Artifact));
        EXPECT_FLOAT_EQ(artifact->totalProperty.attackDamage, c.attack);
        EXPECT_FLOAT_EQ(artifact->totalProperty.attackDamagePercent, 0.1f);
        EXPECT_FLOAT_EQ(artifact->totalProperty.defencePercent, c.defencePercent);
    }
    // There is no breakout row 9, and the total is formed while the artifact is built, so
    // construction itself throws.
    EXPECT_THROW(Artifact(1, 4, 9), Runtime::KeyNotFoundException);
}

TEST_F(ArtifactDataTest, NewArtifactsComeFirstWhateverTheOrder) {
    // Uid 7 belongs to the purple artifact, which has the lower quality and a low level, so its
    // place in front can come from the mark alone.
    Manager::InventoryManager::s_newArtifactUidSet = {7};
    const auto redLow = Artifact(1, 1, 2, 1);
    const auto purpleNew = Artifact(2, 1, 2, 7);
    const auto redHigh = Artifact(1, 9, 2, 2);
    for (const bool ascending : {false, true}) {
        SCOPED_TRACE(ascending);
        ArtifactData::s_isAscendingOrder = ascending;
        EXPECT_LT(ArtifactData::SortComparer_AllArtifact_Quality(purpleNew, redHigh), 0);
        EXPECT_GT(ArtifactData::SortComparer_AllArtifact_Level(redLow, purpleNew), 0);
        // The comparers without AllArtifact in their names ignore the new mark, so the result
        // turns round with the direction.
        EXPECT_EQ(ArtifactData::SortComparer_Level(redHigh, redLow) < 0, !ascending);
        EXPECT_EQ(ArtifactData::SortComparer_Quality(redLow, purpleNew) < 0, !ascending);
    }
}

}  // namespace
