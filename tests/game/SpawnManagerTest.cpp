/*
 * Exercises the life cycle of battle units: spawn from a template, recycle into a pool kept per
 * template, and spawn again from that pool. The tests compare the entity handles and the
 * components before and after, to show what a reused unit keeps, what is reset and what is taken
 * away. They run on the roster fixture, which supplies the tables, the world and a battle.
 * Recycling disables a unit but does not destroy it, so its handle stays usable for checks while
 * it is pooled.
 */
#include "game/SpawnManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/world/CombatComponents.h"
#include "battle/world/CoreData.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/PresentationComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/engine/Log.h"
#include "tests/game/RosterTesting.h"

namespace {

using Ecs::Entity;

// Monster ranks: 2001 level 1, 2002 level 3 (a boss), 2003 level 2.
class SpawnManagerTest : public GameTesting::RosterTest {
protected:
    // The base SetUp calls this before the battle tables load, so the levels are already in the
    // templates that the units are spawned from.
    void EditTables() override {
        for (auto& row : m_tables.Rows("role.RoleInfoConfig.json")) {
            const int id = row["i_id"];
            if (id == 2002)
                row["i_level"] = 3;
            if (id == 2003)
                row["i_level"] = 2;
        }
    }
    // The base SetUp must come first, since it creates the world and initialises the manager that
    // the lines after it use.
    void SetUp() override {
        RosterTest::SetUp();
        EnterBattle();
        m_spawns = Manager::GameManager::Instance().Get<Manager::SpawnManager>();
        m_em = m_world->GetEntityManager();
    }
    Entity Enemy(int32_t roleId) {
        return m_spawns->Spawn(PrefabOf(roleId), 0, 0, false, false, false, true);
    }
    // One flag fills two arguments, so a captain made here also gets a command.
    Entity Friend(int32_t roleId, bool captain = false) {
        return m_spawns->Spawn(PrefabOf(roleId), 1, 0, true, captain, captain, false);
    }
    template <class T>
    bool Has(Entity e) const {
        return m_em.HasComponent<T>(e);
    }

    std::shared_ptr<Manager::SpawnManager> m_spawns;
    // Assigned in SetUp, because the world does not exist when the fixture is constructed.
    Ecs::EntityManager m_em;
};

TEST_F(SpawnManagerTest, APooledEnemyComesBackUntintedAndAFriendKeepsItsTint) {
    const Ecs::Math::float4 tint{0.5f, 0.2f, 0.2f, 1.0f};
    for (const bool isFriend : {false, true}) {
        SCOPED_TRACE(isFriend);
        const Entity unit = isFriend ? Friend(1001) : Enemy(2001);
        // The tint is added after the spawn, as a battle effect would do, so the next spawn has
        // something to clear or keep.
        m_em.AddComponent(unit, MaterialMulColor{tint});
        m_em.AddComponent(unit, MaterialAddColor{tint});
        m_spawns->Recycle(unit);
        EXPECT_TRUE(Has<Ecs::Disabled>(unit));
        const Entity again = isFriend ? Friend(1001) : Enemy(2001);
        // The pool holds just this unit, so the same entity must return. The checks below would
        // say nothing about reuse on a new one.
        ASSERT_EQ(again, unit);
        EXPECT_FALSE(Has<Ecs::Disabled>(unit));
        // Exact values: the spawn writes them, nothing computes them.
        EXPECT_TRUE(m_em.GetComponent<MaterialMulColor>(unit).Value ==
                    (isFriend ? tint : Ecs::Math::float4(1.0f)));
        EXPECT_TRUE(m_em.GetComponent<MaterialAddColor>(unit).Value ==
                    (isFriend ? tint : Ecs::Math::float4(0.0f)));
        EXPECT_EQ(Has<FriendForcesTag>(unit), isFriend);
        EXPECT_EQ(Has<EnemyForcesTag>(unit), !isFriend);
        EXPECT_EQ(Has<DisableAutoUseFinalAbilityTag>(unit), isFriend);
    }
}

// Level 1 gives the normal tag and level 3 the boss tag together with FixTag. Hero 1001 gets no
// rank tag even when spawned on the enemy side.
TEST_F(SpawnManagerTest, MonsterLevelsGiveTheirRankTags) {
    struct Case {
        int32_t roleId;
        bool normal, strong, boss;
    };
    const Case cases[] = {
        {2001, true, false, false}, {2002, false, false, true}, {1001, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roleId);
        const Entity unit = Enemy(c.roleId);
        EXPECT_EQ(Has<NormalMonsterTag>(unit), c.normal);
        EXPECT_EQ(Has<StrongMonsterTag>(unit), c.strong);
        EXPECT_EQ(Has<BossTag>(unit), c.boss);
        EXPECT_EQ(Has<FixTag>(unit), c.boss);
        // Pooling takes FixTag away; the next spawn gives it back only to a boss.
        m_spawns->Recycle(unit);
        EXPECT_FALSE(Has<FixTag>(unit));
        EXPECT_EQ(Has<FixTag>(Enemy(c.roleId)), c.boss);
    }
}

// Two units of one template are pooled in the order a, b and come back in that order; a third
// spawn finds the pool empty and creates a new entity.
TEST_F(SpawnManagerTest, PooledUnitsComeBackFirstInFirstOutWithTheirLastLife) {
    const Entity a = Friend(1001, true);
    const Entity b = Friend(1001);
    EXPECT_NE(a, b);
    EXPECT_TRUE(Has<CaptainTag>(a) && Has<CommandComp>(a));
    // GetComponent gives a copy here, so the changed maxima count only after SetComponent writes
    // them back.
    PropertyComp property = m_em.GetComponent<PropertyComp>(a);
    property.finalProperty.maxLife = 1234.0f;
    property.finalProperty.maxEnergy = 60.0f;
    m_em.SetComponent(a, property);
    // The unit goes into the pool with 3 life left and must return with the full 1234.
    m_em.AddComponent(a, LifeStateComp{1234.0f, 3.0f});
    m_spawns->Recycle(a);
    m_spawns->Recycle(b);
    EXPECT_EQ(m_spawns->PooledCount(PrefabOf(1001)), 2);
    EXPECT_EQ(Friend(1001), a);
    // Spawned without a command, the former captain keeps neither tag nor command.
    EXPECT_FALSE(Has<CaptainTag>(a) || Has<CommandComp>(a));
    const LifeStateComp life = m_em.GetComponent<LifeStateComp>(a);
    EXPECT_FLOAT_EQ(life.maxLife, 1234.0f);
    EXPECT_FLOAT_EQ(life.currentLife, 1234.0f);
    // Maximum energy follows the stored property, 60, but the points start again from 0.
    EXPECT_FLOAT_EQ(m_em.GetComponent<EnergyComp>(a).maxPoint, 60.0f);
    EXPECT_FLOAT_EQ(m_em.GetComponent<EnergyComp>(a).point, 0.0f);
    const RoleData role = m_em.GetComponent<RoleData>(a);
    // The flags request a fresh initialisation of the role, so values from the earlier life are
    // not taken as current.
    EXPECT_TRUE(role.forceInit && role.isItemDirty && role.isPropLevelDirty);
    EXPECT_EQ(Friend(1001), b);
    const Entity fresh = Friend(1001);
    EXPECT_NE(fresh, a);
    EXPECT_NE(fresh, b);
}

TEST_F(SpawnManagerTest, RecycleDestroysLivingProofsAndAResetKeepsThem) {
    // Creates an entity and enters it in the unit's storage as a living proof, which ties its fate
    // to the unit.
    const auto withProof = [this](Entity unit) {
        const Entity proof = m_em.CreateEntity();
        StorageData storage{};
        storage.entity = proof;
        storage.useType = uint8_t(EStorageUseType::LivingProof);
        // A unit from the pool still has its emptied buffer, so the buffer is added only when it
        // is absent.
        if (!Has<EntityStorageBuffer>(unit))
            m_em.AddBuffer<EntityStorageBuffer>(unit);
        m_em.GetBuffer<EntityStorageBuffer>(unit).Add({storage});
        return proof;
    };
    const Entity recycled = Enemy(2001);
    const Entity recycledProof = withProof(recycled);
    // Recycling a single unit destroys the proof and also removes its entry, so no handle to a
    // dead entity stays in the buffer.
    m_spawns->Recycle(recycled);
    EXPECT_FALSE(m_em.Exists(recycledProof));
    EXPECT_EQ(m_em.GetBuffer<EntityStorageBuffer>(recycled).Length(), 0);

    const Entity reset = Enemy(2001);
    m_em.AddComponent<CameraCenterTag>(reset);
    const Entity resetProof = withProof(reset);
    // A reset pools the live units too and removes the camera tag, but it leaves the proof
    // entities alone.
    Manager::GameManager::Instance().ResetGame();
    EXPECT_TRUE(m_em.Exists(resetProof));
    EXPECT_TRUE(Has<Ecs::Disabled>(reset));
    EXPECT_FALSE(Has<CameraCenterTag>(reset));
    // The second enemy was the first one taken out of the pool again, so the count is 1 and not 2.
    EXPECT_EQ(m_spawns->PooledCount(PrefabOf(2001)), 1);
    Manager::GameManager::Instance().ResetGame();  // nothing live: nothing more pooled
    EXPECT_EQ(m_spawns->PooledCount(PrefabOf(2001)), 1);
}

TEST_F(SpawnManagerTest, AMissingTemplateOrAbilityTakesNothingFromThePool) {
    const Entity pooled = Enemy(2003);
    m_spawns->Recycle(pooled);
    // The settings of this battle lack the monster's ability.
    ASSERT_TRUE(CoreData::AbilitySettingMap.Remove(200301));
    Engine::LogCapture log;
    // The pooled unit would fit this request, but the lacking ability stops the spawn, which
    // returns a null entity.
    EXPECT_TRUE(Enemy(2003).IsNull());
    // No template has the id 77, so this fails as well and logs the second of the two errors.
    EXPECT_TRUE(m_spawns->Spawn(77, 0, 0, false, false, false, true).IsNull());
    EXPECT_EQ(log->Count(Engine::LogType::Error), 2u);
    EXPECT_TRUE(log->Contains("200301"));
    // A failed spawn must leave the pool untouched; a unit taken out before the failure would be
    // lost to later spawns.
    EXPECT_EQ(m_spawns->PooledCount(PrefabOf(2003)), 1);
    EXPECT_TRUE(Has<Ecs::Disabled>(pooled));
}

}  // namespace
