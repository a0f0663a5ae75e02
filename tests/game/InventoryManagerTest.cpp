/*
 * Checks how equipment and artifacts move between the bag and the heroes wearing them, and what is
 * reported on the way. The fixture writes the inventory's events into one list of strings, so a
 * test can compare their order across event types. Tests add raw items, equip or remove them
 * through the inventory, and then compare the bag, the map of wearers, the hero's own records and
 * its property total, which have to agree. The last test puts a hero on a battle entity and
 * follows the same calls into its components.
 */
#include "game/InventoryManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/world/CombatComponents.h"
#include "battle/world/EventComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Format.h"
#include "tables/ArtifactBreakoutConfigItem.h"
#include "tables/ArtifactConfigItem.h"
#include "tables/EquipmentLevelFactorConfigItem.h"
#include "tables/EquipmentUpgradeConfigItem.h"
#include "tables/MainPropConfigItem.h"
#include "tests/game/RosterTesting.h"

namespace {

using Inventory = Manager::InventoryManager;
using Manager::EGetEquipmentSrcType;
using ItemPtr = Inventory::ItemPtr;
using HeroPtr = Inventory::HeroPtr;

// Items of the sample equipment rows: 1 a weapon and 2 a helmet for tanks and warriors, 3 an armour for
// hunters and mages. Rank 1 needs vocation level 1, rank 2 level 10.
class InventoryManagerTest : public GameTesting::RosterTest {
protected:
    // The tables are loaded before any item is added, since items are built from their rows. The
    // three heroes are owned from the start, so tests can equip them at once.
    void SetUp() override {
        RosterTest::SetUp();
        Load<Config::EquipmentLevelFactorConfigItem>(
            "equipment.EquipmentLevelFactorConfig",
            {{{"i_id", 1}, {"i_hero_level", 1}}, {{"i_id", 2}, {"f_factor", 1.1}, {"i_hero_level", 10}}});
        Load<Config::EquipmentUpgradeConfigItem>("equipment.EquipmentUpgradeConfig", {{{"i_id", 1}}});
        Load<Config::MainPropConfigItem>("equipment.MainPropConfig", {{{"i_id", 1}}});
        Load<Config::ArtifactConfigItem>("artifact.ArtifactConfig", {{{"i_id", 1}}});
        Load<Config::ArtifactBreakoutConfigItem>("artifact.ArtifactBreakoutConfig", {{{"i_id", 1}}});
        Own({1001, 1002, 1003});
        const auto name = [](const HeroPtr& hero) { return std::to_string(hero->m_heroInfo->id); };
        m_inventory->OnItemListChangedEvent.Add([this] { m_events.push_back("list"); });
        m_inventory->OnGetEquipmentEvent.Add([this](EGetEquipmentSrcType source, ItemPtr item) {
            m_events.push_back(Runtime::Format("get {0} {1}", int(source), item->rawInfo->uid));
        });
        m_inventory->OnEquipEquipmentEvent.Add([this, name](HeroPtr hero, ItemPtr item, bool lastOne) {
            m_events.push_back(Runtime::Format("equip {0} {1} {2}", name(hero), item->rawInfo->uid, lastOne));
        });
        m_inventory->OnUnequipEquipmentEvent.Add([this, name](HeroPtr hero, ItemPtr item, bool lastOne) {
            m_events.push_back(
                Runtime::Format("unequip {0} {1} {2}", name(hero), item->rawInfo->uid, lastOne));
        });
        m_inventory->OnArtifactListChangedEvent.Add([this] { m_events.push_back("artifacts"); });
    }

    // Makes an item whose main property is 100 life, both as base and as current value. Worn items
    // can then be counted from a hero's total: 200 life means two of them.
    static std::shared_ptr<Manager::RawEquipmentInfo> Raw(uint64_t uid, int32_t id, int32_t rank = 1) {
        auto info = std::make_shared<Manager::RawEquipmentInfo>();
        info->uid = uid;
        info->id = id;
        info->rank = rank;
        info->quality = Manager::EQuality(1);
        info->rawMainProp = {EPropertyAddType::MaxLife, 100.0f};
        info->mainProp = info->rawMainProp;
        return info;
    }
    ItemPtr Add(uint64_t uid, int32_t id, int32_t rank = 1) {
        return m_inventory->AddEquipment(EGetEquipmentSrcType(3), Raw(uid, id, rank));
    }
    // The pair is a base value and a gain per level. The level is left at its default, and the
    // battle test below relies on that: 150 damage before the level is set, 165 at level 2.
    static std::shared_ptr<Manager::RawArtifactInfo> RawArtifact(uint64_t uid) {
        auto info = std::make_shared<Manager::RawArtifactInfo>();
        info->uid = uid;
        info->id = 1;
        info->breakoutLevel = 1;
        info->rawFixProps = {{EPropertyAddType::AttackDamage, {100.0f, 5.0f}}};
        return info;
    }
    std::vector<ItemPtr> Bag() const { return m_inventory->AllBagItem(); }
    // Null means that nobody wears the item. Items are looked up by pointer, so it must be the
    // object the inventory holds.
    HeroPtr WearerOf(const ItemPtr& item) const {
        const auto found = m_inventory->EquippedItemMap().find(item);
        return found == m_inventory->EquippedItemMap().end() ? nullptr : found->second;
    }

    std::vector<std::string> m_events;
};

TEST_F(InventoryManagerTest, EquipChecksBagLevelAndVocation) {
    const ItemPtr sword = Add(1, 1);
    const ItemPtr heavy = Add(2, 2, 2);
    const ItemPtr armour = Add(3, 3);
    using R = Inventory::EEquipItemResult;
    m_heroes->SetVocationLevel(ERoleVocation::Tank, 9);
    // Rank 2 needs vocation level 10 and the tanks have 9. The vocation would fit, so the level
    // alone decides.
    EXPECT_EQ(m_inventory->EquipItem(HeroOf(1001), heavy, true), R::LevelMismatch);
    EXPECT_EQ(m_inventory->EquipItem(HeroOf(1001), armour, true), R::VocationMismatch);
    EXPECT_EQ(m_inventory->EquipItem(HeroOf(1001), sword, true), R::Success);
    // Hero 1002 could wear this weapon by vocation, but it left the bag when 1001 put it on, and
    // equipping takes items from the bag.
    EXPECT_EQ(m_inventory->EquipItem(HeroOf(1002), sword, true), R::InvalidItem);  // worn by 1001
    EXPECT_EQ(Bag(), (std::vector<ItemPtr>{heavy, armour}));
    m_heroes->SetVocationLevel(ERoleVocation::Tank, 10);
    // Level 10 meets the requirement exactly, so the bound is inclusive. This call just asks and
    // does not put the item on.
    EXPECT_EQ(m_inventory->CanEquipItem(HeroOf(1001), heavy), R::Success);
}

TEST_F(InventoryManagerTest, AFilledPartGivesItsItemBackBeforeTheNewOneIsWorn) {
    const ItemPtr first = Add(1, 1);
    const ItemPtr second = Add(2, 1);
    const HeroPtr tank = HeroOf(1001);
    // The lastOne flag is false for this first item; its events are cleared below in any case.
    ASSERT_EQ(m_inventory->EquipItem(tank, first, false), Inventory::EEquipItemResult::Success);
    m_events.clear();
    ASSERT_EQ(m_inventory->EquipItem(tank, second, true), Inventory::EEquipItemResult::Success);
    // The old item is taken off completely, with its own list, get and unequip events, before the
    // list and equip events of the new one. In both halves the list event comes first.
    EXPECT_EQ(m_events, (std::vector<std::string>{"list", "get 0 1", "unequip 1001 1 True", "list",
                                                  "equip 1001 2 True"}));
    EXPECT_EQ(Bag(), (std::vector<ItemPtr>{first}));
    EXPECT_EQ(WearerOf(second), tank);
    EXPECT_FALSE(WearerOf(first));
    EXPECT_EQ(tank->m_equippedItemDict.at(Manager::EEquipmentPart::Weapon), second);
    // The total is 100 and not 200, so the first weapon's life was taken out again when it was
    // replaced.
    EXPECT_FLOAT_EQ(tank->TotalPropertyAdd().maxLife, 100.0f);
}

TEST_F(InventoryManagerTest, OnlyTheWearerUnequips) {
    const ItemPtr sword = Add(1, 1);
    const HeroPtr tank = HeroOf(1001);
    const HeroPtr warrior = HeroOf(1002);
    m_inventory->EquipItem(tank, sword, true);
    const auto artifact = m_inventory->AddArtifact(RawArtifact(50), true);
    m_inventory->EquipArtifact(tank, artifact);
    m_events.clear();
    // The warrior does not wear either piece. Both calls are refused, each with its own result,
    // and the checks below make sure that the tank's side is untouched too.
    EXPECT_EQ(m_inventory->UnequipItem(warrior, sword, true), Inventory::EUnequipItemResult::InvalidItem);
    EXPECT_EQ(m_inventory->UnequipArtifact(warrior, artifact), Inventory::EUnequipArtifactResult::NonEquip);
    EXPECT_TRUE(m_events.empty());
    EXPECT_TRUE(Bag().empty());
    EXPECT_EQ(WearerOf(sword), tank);
    EXPECT_EQ(tank->m_artifactData, artifact);
    EXPECT_EQ(m_inventory->EquippedArtifactMap().at(artifact), tank);
    EXPECT_TRUE(warrior->m_equippedItemDict.empty());

    // Unequipped by its wearer with lastOne false: no list event.
    EXPECT_EQ(m_inventory->UnequipItem(tank, sword, false), Inventory::EUnequipItemResult::Success);
    // The item's return to the bag is still reported by a get event with source 0; lastOne only
    // holds back the list event.
    EXPECT_EQ(m_events, (std::vector<std::string>{"get 0 1", "unequip 1001 1 False"}));
    // The item is back in the bag, so a second attempt finds no wearer.
    EXPECT_EQ(m_inventory->UnequipItem(tank, sword, false), Inventory::EUnequipItemResult::InvalidItem);
}

TEST_F(InventoryManagerTest, DuplicateUidsAreLoggedAndIgnored) {
    const ItemPtr sword = Add(1, 1);
    // The second argument decides whether the artifact is marked as new: with true it is not, with
    // false it is, as uid 51 shows at the end.
    const auto artifact = m_inventory->AddArtifact(RawArtifact(50), true);
    EXPECT_TRUE(Inventory::s_newArtifactUidSet.empty());
    m_events.clear();
    Engine::LogCapture log;
    // The uid alone makes a duplicate: this item has a different id, 2, and is still refused.
    // Equipment then gives null, whereas a duplicate artifact gives back the one already held.
    EXPECT_FALSE(Add(1, 2));
    EXPECT_FALSE(m_inventory->AddEquipment(EGetEquipmentSrcType(3), sword));
    EXPECT_EQ(m_inventory->AddArtifact(RawArtifact(50), false), artifact);
    EXPECT_TRUE(Inventory::s_newArtifactUidSet.empty());
    m_inventory->InitInventory({{1002, nullptr, {Raw(1, 1)}}});
    EXPECT_TRUE(m_events.empty());
    // One error for each refused item: two from AddEquipment with the same text, one from
    // AddArtifact and one from InitInventory, which has its own wording.
    EXPECT_EQ(log->Count(Engine::LogType::Error), 4u);
    EXPECT_TRUE(log->Contains("发现重复uid(1), 不予添加"));
    EXPECT_TRUE(log->Contains("发现重复至宝uid(50), 不予添加"));
    EXPECT_TRUE(log->Contains("发现重复装备uid(1), 不予添加"));
    EXPECT_EQ(m_inventory->AllItem(), (std::vector<ItemPtr>{sword}));
    EXPECT_TRUE(HeroOf(1002)->m_equippedItemDict.empty());
    m_inventory->AddArtifact(RawArtifact(51), false);
    EXPECT_TRUE(Inventory::s_newArtifactUidSet.contains(51));
}

TEST_F(InventoryManagerTest, RemovingItemsRaisesOnceAndTakesWornOnesOff) {
    m_inventory->RemoveEquipments({});
    EXPECT_TRUE(m_events.empty());
    // Unknown uids are skipped, yet the list event is raised once; an empty request raises
    // nothing.
    m_inventory->RemoveEquipments({7, 8});
    EXPECT_EQ(m_events, (std::vector<std::string>{"list"}));

    const ItemPtr sword = Add(1, 1);
    const ItemPtr helmet = Add(2, 2);
    const HeroPtr tank = HeroOf(1001);
    m_inventory->EquipItem(tank, sword, true);
    m_events.clear();
    // Uid 1 is worn and uid 9 does not exist. The worn item comes off without an unequip event, so
    // listeners learn of it through the list event.
    m_inventory->RemoveEquipments({1, 9});
    EXPECT_EQ(m_events, (std::vector<std::string>{"list"}));
    EXPECT_FALSE(WearerOf(sword));
    EXPECT_TRUE(tank->m_equippedItemDict.empty());
    EXPECT_FLOAT_EQ(tank->TotalPropertyAdd().maxLife, 0.0f);
    EXPECT_EQ(m_inventory->AllItem(), (std::vector<ItemPtr>{helmet}));
    EXPECT_EQ(Bag(), (std::vector<ItemPtr>{helmet}));
    EXPECT_FALSE(m_inventory->AllItemMap().contains(1));
}

TEST_F(InventoryManagerTest, InitInventoryKeepsEveryItemHeldAndSkipsUnknownHeroes) {
    // Held before the inventory is initialised, so that the entry for hero 1002 meets a uid that
    // is already known.
    const auto held = m_inventory->AddArtifact(RawArtifact(50), true);
    m_events.clear();
    Engine::LogCapture log;
    // Entries and their items are walked from the last: item 11 displaces item 12 in the weapon part.
    m_inventory->InitInventory({{1001, RawArtifact(60), {Raw(11, 1), Raw(12, 1), Raw(13, 2)}},
                                {4242, RawArtifact(70), {Raw(20, 1)}},
                                {1002, RawArtifact(50), {}}});
    EXPECT_TRUE(m_events.empty());
    // The one error is for hero 4242. The artifact already held is not treated as an error here,
    // unlike in AddArtifact.
    EXPECT_EQ(log->Count(Engine::LogType::Error), 1u);
    EXPECT_TRUE(log->Contains("4242"));
    const HeroPtr tank = HeroOf(1001);
    const auto& items = m_inventory->AllItemMap();
    // Items 11, 12 and 13. Item 20 belongs to the unknown hero and is dropped along with artifact
    // 70.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(tank->m_equippedItemDict.at(Manager::EEquipmentPart::Weapon), items.at(11));
    EXPECT_EQ(Bag(), (std::vector<ItemPtr>{items.at(12)}));
    EXPECT_FALSE(WearerOf(items.at(12)));
    EXPECT_EQ(WearerOf(items.at(13)), tank);
    // Items 11 and 13 give 100 each. Item 12 was worn for a moment and must not leave its 100
    // behind.
    EXPECT_FLOAT_EQ(tank->TotalPropertyAdd().maxLife, 200.0f);
    // The new artifact is held like any other; the held one is worn as it is.
    ASSERT_TRUE(m_inventory->AllArtifactMap().contains(60));
    EXPECT_EQ(tank->m_artifactData, m_inventory->AllArtifactMap().at(60));
    EXPECT_EQ(m_inventory->AllArtifact().size(), 2u);
    // The hero wears the object added earlier, not a second one made from the raw data with the
    // same uid.
    EXPECT_EQ(HeroOf(1002)->m_artifactData, held);
    EXPECT_FALSE(m_inventory->AllArtifactMap().contains(70));
    EXPECT_EQ(m_inventory->UnequipArtifact(tank, tank->m_artifactData),
              Inventory::EUnequipArtifactResult::Success);
}

TEST_F(InventoryManagerTest, BattleUpdatesReachTheHerosUnit) {
    const ItemPtr sword = Add(1, 1);
    const auto artifact = m_inventory->AddArtifact(RawArtifact(50), true);
    GameTesting::RosterState& state = EnterBattle();
    Ecs::EntityManager em = m_world->GetEntityManager();
    // The unit gets the components that the inventory writes to: the dirty flag in RoleData, the
    // item buffer and the buffer of added properties.
    const Ecs::Entity unit = em.CreateEntity();
    em.AddComponent(unit, RoleData{});
    em.AddBuffer<ItemBuffer>(unit);
    em.AddBuffer<PropertyAddBuffer>(unit);
    state.Place(HeroOf(1001), unit);
    // Equipping reaches the battle as an entity carrying an event component. No system runs here
    // to consume these entities, so the queries count what has been sent so far.
    const Ecs::Query equips = em.CreateQuery(Ecs::QueryDesc().All<EquipItemEvent>());
    const Ecs::Query unequips = em.CreateQuery(Ecs::QueryDesc().All<UnequipItemEvent>());

    m_inventory->EquipItem(HeroOf(1001), sword, true);
    ASSERT_EQ(equips.Count(), 1);
    const EquipItemEvent equip = em.GetComponent<EquipItemEvent>(equips.FirstEntity());
    EXPECT_EQ(equip.entity, unit);
    EXPECT_EQ(equip.uid, 1u);
    EXPECT_EQ(equip.itemId, 1);
    EXPECT_FLOAT_EQ(equip.perperty.maxLife, 100.0f);

    // The hub's equip step, as it would run next frame; a strengthening then writes the item in place.
    ItemInstance worn;
    worn.uid = 1;
    worn.property = equip.perperty;
    em.GetBuffer<ItemBuffer>(unit).Add({worn});
    m_inventory->SetEquipmentStrengthenLevel(sword, 2);
    // The item is found in the unit's buffer and rewritten there, from 100 to 120, and the dirty
    // flag marks the unit for recalculation.
    EXPECT_FLOAT_EQ(em.GetBuffer<ItemBuffer>(unit)[0].itemInstance.property.maxLife, 120.0f);
    EXPECT_TRUE(em.GetComponent<RoleData>(unit).isItemDirty);

    // An artifact skips the event step and goes straight into the property buffer.
    m_inventory->EquipArtifact(HeroOf(1001), artifact);
    ASSERT_EQ(em.GetBuffer<PropertyAddBuffer>(unit).Length(), 1);
    EXPECT_FLOAT_EQ(em.GetBuffer<PropertyAddBuffer>(unit)[0].propertyAdd.attackDamage, 150.0f);
    m_inventory->SetArtifactLevel(artifact, 2);
    // Still one entry: the new level replaces the old values. The expected damage is (2 x 5 + 100)
    // x 1.5 = 165, after (0 x 5 + 100) x 1.5 = 150 before.
    ASSERT_EQ(em.GetBuffer<PropertyAddBuffer>(unit).Length(), 1);
    EXPECT_FLOAT_EQ(em.GetBuffer<PropertyAddBuffer>(unit)[0].propertyAdd.attackDamage, 165.0f);
    m_inventory->UnequipArtifact(HeroOf(1001), artifact);
    EXPECT_EQ(em.GetBuffer<PropertyAddBuffer>(unit).Length(), 0);

    // A worn item removed from the inventory leaves the unit too.
    m_inventory->RemoveEquipments({1});
    ASSERT_EQ(unequips.Count(), 1);
    EXPECT_EQ(em.GetComponent<UnequipItemEvent>(unequips.FirstEntity()).uid, 1u);
    // A hero without a unit in the battle sends nothing.
    m_inventory->EquipItem(HeroOf(1002), Add(2, 2), true);
    // The count is still 1 from the first hero, so nothing was added for hero 1002.
    EXPECT_EQ(equips.Count(), 1);
}

}  // namespace
