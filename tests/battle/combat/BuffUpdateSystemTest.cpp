#include "battle/combat/BuffUpdateSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/combat/PropertyEnums.h"
#include "battle/world/BattleFlags.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/DefaultWorld.h"
#include "battle/world/EventComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/Blob.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/InlineExecutor.h"
#include "platform/ecs/WorkerPoolExecutor.h"
#include "platform/engine/Log.h"

namespace {

using Ecs::Entity;

// The buff upkeep alone in battle, run inline or on 4 workers (the parameter); frames of 0.5 s.
class BuffUpdateSystemTest : public ::testing::TestWithParam<int> {
protected:
    BuffUpdateSystemTest() {
        BattleFlags::SetInGame(true);
        std::unique_ptr<Ecs::JobExecutor> executor = std::make_unique<Ecs::InlineExecutor>();
        if (GetParam() != 0)
            executor = std::make_unique<Ecs::WorkerPoolExecutor>(GetParam());
        m_world = DefaultWorld::Create(SystemList<CoreSystemGroup, BuffUpdateSystem>{}, std::move(executor));
    }
    ~BuffUpdateSystemTest() override {
        m_world.reset();
        BattleFlags::SetInGame(false);
    }

    struct BuffCase {
        int32_t id = 1;
        EBuffEffect effect = EBuffEffect::None;
        float duration = 10.0f;
        float interval = 0.0f;
        bool resetDurationTimer = false;
        bool tauntSrcEntity = false;
        bool isDebuff = false;
        int32_t effectId = 0;
        std::vector<PropertyAddSingle> addProperties{};
    };
    Ecs::BlobRef<BuffSetting> Setting(const BuffCase& buffCase) {
        return m_store.Create<BuffSetting>([&](Ecs::BlobBuilder& builder, BuffSetting& s) {
            s.id = buffCase.id;
            s.buffEffect = buffCase.effect;
            s.duration = buffCase.duration;
            s.triggerInterval = buffCase.interval;
            s.resetDurationTimer = buffCase.resetDurationTimer;
            s.tauntSrcEntity = buffCase.tauntSrcEntity;
            s.isDebuff = buffCase.isDebuff;
            s.effectId = buffCase.effectId;
            s.addProperties = builder.Array(std::span<const PropertyAddSingle>(buffCase.addProperties));
        });
    }

    Ecs::EntityManager& Em() { return m_world->GetEntityManager(); }
    void Tick() { m_world->Update(0.5f); }
    Entity Unit(Property property = {}) {
        const Entity e = Em().CreateEntity(
            Ecs::Archetype::Of<Ecs::Translation, PropertyComp, LifeStateComp, NegativeEffectComp>());
        Em().SetComponent(e, LifeStateComp{100.0f, 100.0f});
        Em().SetComponent(e, PropertyComp{{}, property});
        Em().AddBuffer<BuffBuffer>(e);
        Em().AddBuffer<PropertyAddSingleBuffer>(e);
        Em().AddBuffer<ShieldBuffer>(e);
        Em().AddBuffer<EntityStorageBuffer>(e);
        return e;
    }
    bool Add(Entity unit, Ecs::BlobRef<BuffSetting> setting, Entity source = Entity::Null()) {
        BuffProperty caster;
        caster.shieldPower = 1.0f;
        caster.attackDamage = 10.0f;
        return ActionData::AddBuff(setting->id, SourceData{uint8_t(EFromType::Ability), 301, 0},
                                   EffectValue(1.0f, 0.0f, 0.0f, 0.1f), uint8_t(EElementType::Water), source,
                                   caster, setting, Em().GetBuffer<BuffBuffer>(unit));
    }
    Ecs::DynamicBuffer<BuffInstance> Buffs(Entity unit) {
        return Em().GetBuffer<BuffBuffer>(unit).Reinterpret<BuffInstance>();
    }
    NegativeEffectComp Effects(Entity unit) { return Em().GetComponent<NegativeEffectComp>(unit); }
    float Life(Entity unit) { return Em().GetComponent<LifeStateComp>(unit).currentLife; }

    std::unique_ptr<Ecs::World> m_world;
    Ecs::BlobStore m_store;
};

INSTANTIATE_TEST_SUITE_P(Workers, BuffUpdateSystemTest, ::testing::Values(0, 4));

// The trigger timer starts at 0, so the first interval is one tick short; the end is decided in one
// tick and carried out in the next.
TEST_P(BuffUpdateSystemTest, AnIntervalBuffFiresOnItsTimerAndIsRemovedTheTickAfterItEnds) {
    const Entity unit = Unit();
    Add(unit, Setting({.effect = EBuffEffect::Damage, .duration = 3.0f, .interval = 1.0f}));
    std::vector<int> fired;
    for (int tick = 1; tick <= 8; ++tick) {
        const float before = Life(unit);
        Tick();
        if (Life(unit) < before)
            fired.push_back(tick);
        if (tick == 7) {
            ASSERT_EQ(Buffs(unit).Length(), 1);
            EXPECT_TRUE(Buffs(unit)[0].waitForDestroy);
        }
    }
    EXPECT_EQ(fired, (std::vector<int>{1, 2, 4, 6}));
    EXPECT_EQ(Buffs(unit).Length(), 0);
    // Each firing's damage event is recorded for the next frame.
    EXPECT_EQ(Em().CreateQuery(Ecs::QueryDesc().All<DamageEvent>()).Count(), 4);
}

// Each buff counts once in its kind's counter however often it fires, and its removal gives back
// exactly that one.
TEST_P(BuffUpdateSystemTest, ControlBuffsCountOncePerBuffAndGiveItBackWhenRemoved) {
    struct Case {
        EBuffEffect effect;
        uint8_t NegativeEffectComp::*mask;
    };
    for (const Case& c : {Case{EBuffEffect::Silent, &NegativeEffectComp::silentMask},
                          Case{EBuffEffect::Stun, &NegativeEffectComp::stunMask},
                          Case{EBuffEffect::Taunt, &NegativeEffectComp::tauntMask},
                          Case{EBuffEffect::Tie, &NegativeEffectComp::tieMask}}) {
        SCOPED_TRACE(int(c.effect));
        const Entity unit = Unit();
        Add(unit, Setting({.id = 1, .effect = c.effect, .duration = 5.0f, .interval = 0.5f}));
        Add(unit, Setting({.id = 2, .effect = c.effect, .duration = 1.0f, .interval = 0.5f}));
        Tick();
        Tick();
        Tick();
        EXPECT_EQ(Effects(unit).*c.mask, 2);
        Tick();  // the second is removed
        EXPECT_EQ(Buffs(unit).Length(), 1);
        EXPECT_EQ(Effects(unit).*c.mask, 1);
    }
}

// The 8-bit counters stop at their ends with a log line instead of wrapping.
TEST_P(BuffUpdateSystemTest, CountersStayAt255AndAt0WithALogLine) {
    const Engine::LogCapture log;
    const Entity unit = Unit();
    NegativeEffectComp full;
    full.stunMask = 255;
    Em().SetComponent(unit, full);
    Add(unit, Setting({.effect = EBuffEffect::Stun, .duration = 1.0f}));
    Tick();
    EXPECT_EQ(Effects(unit).stunMask, 255);
    EXPECT_TRUE(log->Contains("stun counter of entity"));
    EXPECT_TRUE(log->Contains("stays at 255"));
    Em().SetComponent(unit, NegativeEffectComp{});
    Buffs(unit)[0].isInterrupt = true;
    Tick();
    Tick();
    EXPECT_EQ(Buffs(unit).Length(), 0);
    EXPECT_EQ(Effects(unit).stunMask, 0);
    EXPECT_TRUE(log->Contains("stays at 0"));
}

// A refresh before the tick that would remove an ended buff keeps it; without a duration reset it ends
// again at once.
TEST_P(BuffUpdateSystemTest, ARefreshOfAnEndedBuffKeepsItAlive) {
    for (const bool resetDuration : {false, true}) {
        SCOPED_TRACE(resetDuration);
        const Entity unit = Unit();
        const auto setting =
            Setting({.effect = EBuffEffect::Stun, .duration = 0.5f, .resetDurationTimer = resetDuration});
        Add(unit, setting);
        Tick();
        Tick();
        ASSERT_TRUE(Buffs(unit)[0].waitForDestroy);
        EXPECT_FALSE(Add(unit, setting));
        Tick();
        EXPECT_EQ(Buffs(unit)[0].waitForDestroy, !resetDuration);
        EXPECT_EQ(Effects(unit).stunMask, 1);
        Tick();
        EXPECT_EQ(Buffs(unit).Length(), resetDuration ? 1 : 0);
    }
}

// A shield buff ends at the first tick without a firing that finds its shield used up; a firing
// replaces the remaining value, even with a smaller one.
TEST_P(BuffUpdateSystemTest, ShieldBuffsEndWhenTheirShieldIsGoneAndFiringsReplaceIt) {
    const Entity once = Unit();
    Add(once, Setting({.id = 5, .effect = EBuffEffect::Shield}));
    Tick();
    const auto shields = Em().GetBuffer<ShieldBuffer>(once);
    ASSERT_EQ(shields.Length(), 1);
    const float value = shields[0].shieldData.value;
    // The caster's attack 10 at rate 1 plus a tenth of the unit's maximum life (0 in its property),
    // doubled by the caster's shield power of 1.
    EXPECT_FLOAT_EQ(value, 20.0f);
    EXPECT_EQ(shields[0].shieldData.id, 5);
    EXPECT_EQ(shields[0].shieldData.srcType, uint8_t(EShieldAddSrcType::Buff));
    Tick();
    EXPECT_FALSE(Buffs(once)[0].waitForDestroy);
    shields.Clear();
    Tick();
    EXPECT_TRUE(Buffs(once)[0].waitForDestroy);
    Tick();
    EXPECT_EQ(Buffs(once).Length(), 0);

    const Entity repeating = Unit();
    Add(repeating, Setting({.id = 6, .effect = EBuffEffect::Shield, .interval = 0.5f}));
    Tick();
    const auto kept = Em().GetBuffer<ShieldBuffer>(repeating);
    kept[0].shieldData.value = 1000.0f;
    Tick();
    EXPECT_EQ(kept.Length(), 1);
    EXPECT_EQ(kept[0].shieldData.value, value);
    kept.Clear();
    Tick();  // the firing falls on this tick: a fresh shield, the buff lives on
    EXPECT_EQ(kept.Length(), 1);
    EXPECT_FALSE(Buffs(repeating)[0].waitForDestroy);
}

// Each (id, type) entry is added once however often the buff fires, a slowing one marks the unit, and
// the undo takes them all back.
TEST_P(BuffUpdateSystemTest, PropertyBuffsAddEachEntryOnceAndTakeThemBack) {
    const uint8_t buff = uint8_t(EPropertyAddSingleSrcType::Buff);
    const Entity unit = Unit();
    const auto setting =
        Setting({.id = 9,
                 .effect = EBuffEffect::Property,
                 .duration = 5.0f,
                 .interval = 0.5f,
                 .addProperties = {{buff, 9, uint8_t(EPropertyAddType::AttackDamage), 5.0f, false},
                                   {buff, 9, uint8_t(EPropertyAddType::Speed), -0.5f, false}}});
    Add(unit, setting);
    const auto singles = Em().GetBuffer<PropertyAddSingleBuffer>(unit);
    singles.Add(PropertyAddSingleBuffer{{buff, 10, uint8_t(EPropertyAddType::Speed), -1.0f, false}});
    Tick();
    Tick();
    Add(unit, setting);
    Tick();
    EXPECT_EQ(singles.Length(), 3);
    EXPECT_TRUE(Effects(unit).isSlowed);
    Buffs(unit)[0].isInterrupt = true;
    Tick();
    Tick();
    ASSERT_EQ(singles.Length(), 1);
    EXPECT_EQ(singles[0].singleProperty.id, 10);
    EXPECT_FALSE(Effects(unit).isSlowed);
}

// The taunting unit is the top of the source's owner chain; a loop or an overlong chain ends the climb.
TEST_P(BuffUpdateSystemTest, TheTauntSourceClimbsTheOwnerChainAndStopsOnLoopsAndLongChains) {
    const auto Owned = [&](Entity owner) {
        const Entity e = Em().CreateEntity(Ecs::Archetype::Of<PropertyComp, OwnerComp>());
        Em().SetComponent(e, OwnerComp{owner});
        return e;
    };
    const Entity hero = Owned(Entity::Null());
    const Entity summon = Owned(hero);
    Em().SetComponent(hero, OwnerComp{summon});  // a loop
    Entity chain = Owned(Entity::Null());
    std::vector<Entity> links{chain};
    for (int i = 0; i < 20; ++i)
        links.push_back(chain = Owned(chain));

    struct Case {
        Entity source;
        bool climb;
        Entity expected;
    };
    for (const Case& c : {Case{summon, false, summon}, Case{summon, true, hero},
                          Case{links.back(), true, links[links.size() - 1 - 16]}}) {
        const Entity unit = Unit();
        Add(unit, Setting({.effect = EBuffEffect::Taunt, .tauntSrcEntity = c.climb}), c.source);
        Tick();
        EXPECT_EQ(Effects(unit).tauntSrcEntity, c.expected);
    }
}

// Two taunts count twice; the taunting unit is the source of the last one to fire (the buffs tick from
// the last to the first), and once that one ends, the source of the other at its next firing.
TEST_P(BuffUpdateSystemTest, TwoTauntSourcesCountTwiceAndTheLastFiringNamesTheTaunter) {
    const Entity unit = Unit();
    const Entity first = Em().CreateEntity(Ecs::Archetype::Of<PropertyComp>());
    const Entity second = Em().CreateEntity(Ecs::Archetype::Of<PropertyComp>());
    Add(unit, Setting({.id = 1, .effect = EBuffEffect::Taunt, .duration = 1.0f}), first);
    Add(unit, Setting({.id = 2, .effect = EBuffEffect::Taunt, .interval = 0.5f}), second);
    Tick();
    EXPECT_EQ(Effects(unit).tauntMask, 2);
    EXPECT_EQ(Effects(unit).tauntSrcEntity, first);
    for (int i = 0; i < 3; ++i)
        Tick();
    ASSERT_EQ(Buffs(unit).Length(), 1);
    EXPECT_EQ(Effects(unit).tauntMask, 1);
    EXPECT_EQ(Effects(unit).tauntSrcEntity, second);
}

// The holder of a buff's effect is made at its first tick, interrupted or not, and destroyed with it; an
// interrupted buff never fires, so its stun never counts.
TEST_P(BuffUpdateSystemTest, TheEffectHolderLivesAsLongAsTheBuff) {
    const Entity unit = Unit();
    Em().SetComponent(unit, Ecs::Translation{{2.0f, 3.0f, 0.0f}});
    Add(unit, Setting({.effect = EBuffEffect::Stun, .effectId = 55}));
    Buffs(unit)[0].isInterrupt = true;
    Tick();
    EXPECT_TRUE(Buffs(unit)[0].createdEffect);
    EXPECT_TRUE(Buffs(unit)[0].waitForDestroy);
    EXPECT_EQ(Effects(unit).stunMask, 0);
    Tick();
    EXPECT_EQ(Buffs(unit).Length(), 0);
    const auto storage = Em().GetBuffer<EntityStorageBuffer>(unit);
    EXPECT_EQ(storage.Length(), 0);
    const Entity request = Em().CreateQuery(Ecs::QueryDesc().All<SpawnEffectEvent>()).FirstEntity();
    const SpawnEffectEvent event = Em().GetComponent<SpawnEffectEvent>(request);
    EXPECT_EQ(event.id, 55);
    EXPECT_TRUE(event.isFollowEntity);
    EXPECT_EQ(event.followedEntity, unit);
    EXPECT_EQ(event.point, Ecs::Math::float2(2.0f, 3.0f));
    EXPECT_EQ(event.eulerAngle, 0.0f);
    EXPECT_EQ(event.scaleOffset, Ecs::Math::float4(1.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_EQ(event.color, Ecs::Math::float4(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(event.duration, 0.0f);
    EXPECT_EQ(event.recycleType, uint8_t(EEffectRecycleType::DependOnEntity));
    EXPECT_TRUE(Em().Exists(event.dependency));
    EXPECT_TRUE(Em().HasComponent<LivingProof>(event.dependency));
    Tick();
    EXPECT_FALSE(Em().Exists(event.dependency));
}

// A unit without life loses every buff in its first such frame, with all they added.
TEST_P(BuffUpdateSystemTest, DeadUnitsLoseEveryBuffAtOnce) {
    const Entity unit = Unit();
    Add(unit, Setting({.id = 1, .effect = EBuffEffect::Stun}));
    Add(unit, Setting({.id = 2, .effect = EBuffEffect::Shield}));
    Tick();
    ASSERT_EQ(Effects(unit).stunMask, 1);
    Em().RemoveComponent<LifeStateComp>(unit);
    Tick();
    EXPECT_EQ(Buffs(unit).Length(), 0);
    EXPECT_EQ(Effects(unit).stunMask, 0);
    EXPECT_EQ(Em().GetBuffer<ShieldBuffer>(unit).Length(), 0);
}

// debuffTough 1 uses a debuff's time up twice as fast; debuffResist 1 takes all its damage away.
TEST_P(BuffUpdateSystemTest, DebuffsAnswerToTheUnitsToughnessAndResistance) {
    Property tough;
    tough.debuffTough = 1.0f;
    tough.debuffResist = 1.0f;
    const Entity unit = Unit(tough);
    Add(unit, Setting({.effect = EBuffEffect::Damage, .duration = 2.0f, .interval = 0.5f, .isDebuff = true}));
    Tick();
    Tick();
    EXPECT_EQ(Buffs(unit)[0].durationTimer, 2.0f);
    EXPECT_EQ(Life(unit), 100.0f);
    Tick();
    EXPECT_TRUE(Buffs(unit)[0].waitForDestroy);
}

}  // namespace
