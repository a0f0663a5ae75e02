#include "battle/behaviour/CommonHelper.h"

#include <gtest/gtest.h>

#include "battle/world/ComponentCatalogue.h"
#include "battle/world/CoreDataRecords.h"
#include "platform/ecs/Blob.h"
#include "platform/ecs/EntityManager.h"
#include "platform/engine/Log.h"

namespace {

using Ecs::Entity;

// A unit of role 70 (basic-attack level 4, final-ability level 6) carrying ability 1, whose setting
// the bundle's map lacks; the map holds abilities 2 (basic attack, 1.5 s cooldown), 3 (final ability,
// 10 s) and 4 (a captain ability, 1 s).
class CommonHelperTest : public ::testing::Test {
protected:
    CommonHelperTest() {
        RegisterBattleComponents();
        m_data.abilitySettingMap =
            Ecs::NativeHashMap<int32_t, Ecs::BlobRef<AbilitySetting>>(4, Ecs::Allocator::Persistent);
        for (const auto& [id, type, cooldown] : {std::tuple{2, EAbilityType::BasicAttack, 1.5f},
                                                 std::tuple{3, EAbilityType::FinalAbility, 10.0f},
                                                 std::tuple{4, EAbilityType::CaptainAbility, 1.0f}})
            m_data.abilitySettingMap.TryAdd(id, Setting(id, type, cooldown));
        m_data.abilityLevelMap = Ecs::NativeHashMap<int32_t, Ecs::Math::int2>(1, Ecs::Allocator::Persistent);
        m_data.abilityLevelMap.TryAdd(70, {4, 6});
        m_data.abilityBufferFromEntity = m_entities.GetBufferLookup<AbilityBuffer>();
        m_data.roleDataFromEntity = m_entities.GetComponentLookup<RoleData>();
        m_unit = m_entities.CreateEntity();
        m_entities.AddComponent(m_unit, RoleData{.roleId = 70});
        AbilityInstance old;
        old.settingRef = Setting(1, EAbilityType::BasicAttack, 2.0f);
        old.currentCooldown = 3.0f;
        old.state = uint8_t(AbilityInstance::State::Spelling);
        m_entities.AddBuffer<AbilityBuffer>(m_unit).Add(AbilityBuffer{old});
    }
    ~CommonHelperTest() override {
        m_data.abilitySettingMap.Dispose();
        m_data.abilityLevelMap.Dispose();
    }
    Ecs::BlobRef<AbilitySetting> Setting(int32_t id, EAbilityType type, float cooldown) {
        return m_store.Create<AbilitySetting>([&](Ecs::BlobBuilder&, AbilitySetting& s) {
            s.id = id;
            s.abilityType = uint8_t(type);
            s.cooldown = cooldown;
        });
    }
    Ecs::DynamicBuffer<AbilityBuffer> Abilities() { return m_entities.GetBuffer<AbilityBuffer>(m_unit); }

    Ecs::BlobStore m_store;
    Ecs::EntityManager m_entities = Ecs::EntityManager::Create();
    BaseComponentData m_data;
    Entity m_unit;
};

TEST_F(CommonHelperTest, TheSwapMarksTheOldAbilityAndAppendsTheNewAtTheHerosLevel) {
    struct Case {
        int32_t src;
        int32_t roleId;
        uint8_t level;
        float cooldown;  // the smaller of the old's 3 s left and the new one's own
    };
    const Case cases[] = {
        {2, 70, 4, 1.5f}, {3, 70, 6, 3.0f}, {4, 70, 0, 1.0f}, {2, 0, 0, 1.5f}, {3, 99, 0, 3.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ability " << c.src << " for role " << c.roleId);
        m_entities.SetComponent(m_unit, RoleData{.roleId = c.roleId});
        ASSERT_TRUE(CommonHelper::ChangeAbility(m_unit, m_data, c.src, 1));
        ASSERT_EQ(Abilities().Length(), 2);
        const AbilityInstance old = Abilities()[0].abilityInstance;
        EXPECT_TRUE(old.isDestroy);
        EXPECT_EQ(old.state, uint8_t(AbilityInstance::State::Spelling));  // the ability loop stops it
        const AbilityInstance fresh = Abilities()[1].abilityInstance;
        EXPECT_EQ(fresh.settingRef->id, c.src);
        EXPECT_EQ(fresh.level, c.level);
        EXPECT_EQ(fresh.currentCooldown, c.cooldown);
        EXPECT_EQ(fresh.state, uint8_t(AbilityInstance::State::Idle));
        EXPECT_FALSE(fresh.isInit || fresh.isDestroy);
        Abilities().RemoveAt(1);
        Abilities()[0].abilityInstance.isDestroy = false;
    }
}

TEST_F(CommonHelperTest, AFailedSwapChangesNothing) {
    const Engine::LogCapture log;
    // The ability to replace is not on the unit: quietly refused.
    EXPECT_FALSE(CommonHelper::ChangeAbility(m_unit, m_data, 2, 5));
    EXPECT_EQ(log->Count(Engine::LogType::Error), 0u);
    // The ability to put in has no setting: refused with an error line, before the old one is marked.
    EXPECT_FALSE(CommonHelper::ChangeAbility(m_unit, m_data, 8, 1));
    EXPECT_EQ(log->Count(Engine::LogType::Error), 1u);
    EXPECT_TRUE(log->Contains("ability 8 has no setting"));
    ASSERT_EQ(Abilities().Length(), 1);
    EXPECT_FALSE(Abilities()[0].abilityInstance.isDestroy);
    // A unit without abilities.
    Entity bare = m_entities.CreateEntity();
    EXPECT_FALSE(CommonHelper::ChangeAbility(bare, m_data, 2, 1));
}

}  // namespace
