#include "battle/behaviour/ItemAbilityFactory.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "battle/combat/AfterBeginSimulationSystem.h"
#include "platform/engine/Log.h"
#include "tests/battle/behaviour/AbilityTestSupport.h"

namespace {

using Entry = AbilityFactory::EAbilityState;
using Hub = AfterBeginSimulationSystem;

// The item loop of the ability runtime on a friendly unit of role 0 carrying ability 1 (3 s of cooldown
// left); the bundle's settings hold ability 2 (1.5 s cooldown), the one the items give.
class ItemAbilityFactoryTest : public AbilityTest {
protected:
    ItemAbilityFactoryTest() {
        AbilityTestBehaviours::Install(kKnight);
        m_settings = Ecs::NativeHashMap<int32_t, Ecs::BlobRef<AbilitySetting>>(2, Ecs::Allocator::Persistent);
        m_settings.TryAdd(2, Setting(2, kKnight, [](AbilitySetting& s) { s.cooldown = 1.5f; }));
        Hub::s_baseComponentData.abilitySettingMap = m_settings;
        m_unit = Caster(m_battle, {Setting(1, kKnight)});
        m_battle.Em().GetBuffer<AbilityBuffer>(m_unit)[0].abilityInstance.currentCooldown = 3.0f;
        m_battle.Em().AddComponent(m_unit, RoleData{});
        m_battle.Em().AddBuffer<ItemBuffer>(m_unit);
    }
    ~ItemAbilityFactoryTest() override {
        Hub::s_baseComponentData = {};
        m_settings.Dispose();
    }
    // Equips an item of the given template and parameters, as the hub's equip event does.
    void Equip(EItemAbilityType type, std::vector<int32_t> intParams) {
        ItemInstance item;
        item.settingRef = m_store.Create<ItemSetting>([&](Ecs::BlobBuilder& b, ItemSetting& s) {
            s.id = 40;
            s.abilityTemplate = type;
            s.intParams = b.Array(std::span<const int32_t>(intParams));
        });
        item.isBeginEquip = true;
        Items().Add(ItemBuffer{item});
    }
    void Unequip() { Items()[0].itemInstance.isBeginUnequip = true; }
    Ecs::DynamicBuffer<ItemBuffer> Items() { return m_battle.Em().GetBuffer<ItemBuffer>(m_unit); }
    std::vector<int32_t> AbilityIds() {
        std::vector<int32_t> ids;
        for (const AbilityBuffer& a : m_battle.Em().GetBuffer<AbilityBuffer>(m_unit).AsSpan())
            ids.push_back(a.abilityInstance.settingRef->id);
        return ids;
    }
    // The entries the unit's abilities ran in the last step.
    std::vector<std::pair<Entry, int32_t>> Step() {
        AbilityTestBehaviours::s_calls.clear();
        m_battle.Step();
        std::vector<std::pair<Entry, int32_t>> entries;
        for (const AbilityCall& call : AbilityTestBehaviours::s_calls)
            entries.emplace_back(call.entry, call.abilityId);
        return entries;
    }

    BehaviourWorld m_battle;
    Ecs::NativeHashMap<int32_t, Ecs::BlobRef<AbilitySetting>> m_settings;
    Entity m_unit;
};

TEST_F(ItemAbilityFactoryTest, AReplacingItemSwapsOnEquipAndBackOnUnequip) {
    Step();  // ability 1 starts
    Equip(EItemAbilityType::ReplaceAbility, {2, 1});
    // The item loop runs after the ability loop: the swap is made, and seen by the abilities next frame.
    EXPECT_EQ(Step(), (std::vector<std::pair<Entry, int32_t>>{{Entry::Update, 1}}));
    EXPECT_EQ(AbilityIds(), (std::vector<int32_t>{1, 2}));
    ItemInstance item = Items()[0].itemInstance;
    EXPECT_FALSE(item.isBeginEquip);
    EXPECT_EQ(item.tempInt2Params.x, 1);
    // The smaller of the old 3 s (less one frame) and the new 1.5 s.
    EXPECT_EQ(m_battle.Em().GetBuffer<AbilityBuffer>(m_unit)[1].abilityInstance.currentCooldown, 1.5f);
    EXPECT_EQ(Step(), (std::vector<std::pair<Entry, int32_t>>{{Entry::Init, 2}, {Entry::Destroy, 1}}));
    EXPECT_EQ(AbilityIds(), (std::vector<int32_t>{2}));

    // Unequipping swaps back (ability 1 from the settings: it must be there too) and drops the item.
    m_settings.TryAdd(1, Setting(1, kKnight));
    Unequip();
    Step();
    EXPECT_EQ(AbilityIds(), (std::vector<int32_t>{2, 1}));
    EXPECT_TRUE(Items().IsEmpty());
    EXPECT_TRUE(m_battle.Em().GetComponent<RoleData>(m_unit).isItemDirty);
    EXPECT_EQ(Step(), (std::vector<std::pair<Entry, int32_t>>{{Entry::Init, 1}, {Entry::Destroy, 2}}));
}

TEST_F(ItemAbilityFactoryTest, ItemsThatReplaceNothingKeepTheAbilitiesAndStillTakeTheirFlags) {
    struct Case {
        const char* name;
        EItemAbilityType type;
        std::vector<int32_t> intParams;
        size_t errors;
    };
    const Case cases[] = {
        {"the ability to replace is not on the unit", EItemAbilityType::ReplaceAbility, {2, 99}, 0},
        {"no ability effect", EItemAbilityType::None, {2, 1}, 0},
        {"one parameter short", EItemAbilityType::ReplaceAbility, {2}, 2},  // on equip and on unequip
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Engine::LogCapture log;
        Equip(c.type, c.intParams);
        Step();
        EXPECT_EQ(AbilityIds(), std::vector<int32_t>{1});
        EXPECT_FALSE(Items()[0].itemInstance.isBeginEquip);
        EXPECT_EQ(Items()[0].itemInstance.tempInt2Params.x, 0);
        Unequip();
        Step();
        EXPECT_EQ(AbilityIds(), std::vector<int32_t>{1});
        EXPECT_TRUE(Items().IsEmpty());
        EXPECT_EQ(log->Count(Engine::LogType::Error), c.errors);
    }
    // An item equipped without its setting has no routine; it is still unequipped.
    ItemInstance unknown;
    unknown.isBeginEquip = true;
    Items().Add(ItemBuffer{unknown});
    Step();
    Unequip();
    Step();
    EXPECT_TRUE(Items().IsEmpty());
}

}  // namespace
