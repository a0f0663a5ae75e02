/*
 * Runs single ability frames through the harness and checks what they leave behind: strikes, buff
 * refreshes, faults in the settings, launched shots and stored lifetime tokens. A test places its
 * caster and target and registers buffs and settings first, then sets up the frame with Data or
 * Frame, runs Update or a spawn function, and calls Play before it counts events or looks for new
 * entities. The chosen seed decides whether a strike hits or misses. The spawn tests share one
 * template entity, which their fixture builds.
 */
#include "battle/abilities/AbilityFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/battle/abilities/AbilityHarness.h"

namespace {

using T = EAbilityTemplateType;

class AbilityFrameTest : public AbilityHarness {};

// The dark knight's circle strike, radius 2, buff 101 on hits, effect 9.
const AbilityHarness::Params kKnight{{1.0f, 1.0f, 0.0f, 2.0f}, {101}, {9}, {}};

// One row of the strike table. A shield of 0 adds no shield entry at all, and the last three
// counts are the expected results: miss events, damage events and buffs on the target.
struct StrikeCase {
    const char* name;
    bool target;
    uint32_t seed;
    float shield;
    int misses, damages, buffs;
};

class AStrikeTest : public AbilityHarness, public ::testing::WithParamInterface<StrikeCase> {};

// The target's dodge rate is 1, so the outcome hangs on the frame's random draw: with kMissSeed,
// whose first draw is 0.2 or more, the strike misses, and with kHitSeed, whose first draw is below
// 0.2, it still lands. The two assertions at the top tie the seeds to that threshold, so a change
// to the generator fails there and not in the event counts further down.
TEST_P(AStrikeTest, MissesHitsThroughShieldsOrFindsNoOne) {
    const StrikeCase& c = GetParam();
    ASSERT_GE(Ecs::Math::Random(kMissSeed).NextFloat(), 0.2f);
    ASSERT_LT(Ecs::Math::Random(kHitSeed).NextFloat(), 0.2f);
    Caster();
    Entity target;
    if (c.target) {
        target = Target({0.5f, -6.0f});
        Property dodger;
        dodger.dodgeRate = 1.0f;
        m_battle.Em().SetComponent(target, PropertyComp{{}, dodger});
        if (c.shield > 0.0f)
            m_battle.Em().GetBuffer<ShieldBuffer>(target).Add(ShieldBuffer{{1, 0, c.shield}});
        Buff(101);
    }
    // Without a target buff 101 is unknown: an empty table looks nothing up, so nothing is logged.
    Setting(1, T::DarkKnight_BasicAttack, kKnight);
    // The seed goes in with the frame's data, so this must come before Update, which draws from
    // it.
    Data(c.seed);
    AbilityInstance instance = Spelling();
    Update(instance);
    Play();
    EXPECT_EQ(Count<MissEvent>(), c.misses);
    EXPECT_EQ(Count<DamageEvent>(), c.damages);
    EXPECT_EQ(Effects().size(), 1u) << "the effect shows whoever was struck";
    EXPECT_TRUE(instance.finishAbility);
    EXPECT_EQ(m_log->Count(Engine::LogType::Error), 0u);
    if (c.target) {
        EXPECT_EQ(int(Buffs(target).size()), c.buffs);
        EXPECT_FLOAT_EQ(m_battle.Life(target), 100.0f) << "missed, or absorbed by the shield";
    }
    // The query result is indexed at 0, so this may run only in the row that expects a damage
    // event.
    if (c.damages) {
        auto query = m_battle.Em().CreateQuery(Ecs::QueryDesc().All<DamageEvent>());
        EXPECT_GT(m_battle.Em().GetComponent<DamageEvent>(query.Entities()[0]).damage, 0.0f)
            << "the event carries the damage before shields";
    }
}

// The lambda turns the row's name into the test's suffix, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, AStrikeTest,
                         ::testing::Values(StrikeCase{"Miss", true, kMissSeed, 0.0f, 1, 0, 0},
                                           StrikeCase{"AbsorbedHit", true, kHitSeed, 1000.0f, 0, 1, 1},
                                           StrikeCase{"EmptyTable", false, kHitSeed, 0.0f, 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A refresh keeps what the first stamp gave and resets only what the setting names.
TEST_F(AbilityFrameTest, ARefreshKeepsSnapshotElementAndValueAndResetsOnlyTheNamedTimers) {
    // The old instance differs from a default one in each field checked, so a kept value can be
    // told from a reset one. The buff's flags ask for duration and trigger to be reset but not the
    // trigger timer: duration goes from 3 to 0, isTriggered to false, and the trigger timer stays
    // at 2.
    const Entity caster = Caster();
    const Entity target = Target({0.5f, -6.0f});
    Buff(101, /*resetDuration=*/true, /*resetTriggerTimer=*/false, /*resetTrigger=*/true);
    BuffInstance old;
    old.durationTimer = 3.0f;
    old.triggerTimer = 2.0f;
    old.isTriggered = true;
    old.isInited = true;
    old.elementType = 4;
    old.effectValue = EffectValue(5.0f, 6.0f, 7.0f);
    old.property.attackDamage = 55.0f;
    Data();
    // The old instance must refer to the setting of buff 101, the buff the strike gives, to count
    // as the same buff. Otherwise a second instance could appear beside it, which the size check
    // of 1 would catch.
    m_buffs.TryGetValue(101, old.settingRef);
    m_battle.Em().GetBuffer<BuffBuffer>(target).Add(BuffBuffer{old});
    Setting(1, T::DarkKnight_BasicAttack, kKnight);
    Data(kHitSeed);
    AbilityInstance instance = Spelling();
    Update(instance);
    const std::vector<BuffInstance> buffs = Buffs(target);
    ASSERT_EQ(buffs.size(), 1u);
    EXPECT_EQ(buffs[0].durationTimer, 0.0f);
    EXPECT_EQ(buffs[0].triggerTimer, 2.0f);
    EXPECT_FALSE(buffs[0].isTriggered);
    EXPECT_EQ(buffs[0].elementType, 4);
    EXPECT_EQ(buffs[0].effectValue.effectRate, 5.0f);
    EXPECT_EQ(buffs[0].property.attackDamage, 55.0f);
    // The source is not kept: the refreshed buff now names the striking caster and ability 1.
    EXPECT_EQ(buffs[0].buffSrc, caster);
    EXPECT_EQ(buffs[0].srcData.id, 1);
}

// Faults of the data are logged once each and the cast still finishes.
TEST_F(AbilityFrameTest, ConfigurationFaultsAreLoggedOnceAndTheCastFinishes) {
    Caster();
    Target({0.5f, -6.0f});
    // No buff 101, no radius (read as 0, which still touches the neighbour), an element without rules:
    // the blow is dropped, the effect untinted.
    Setting(1, T::DarkKnight_BasicAttack, {{1.0f, 1.0f, 0.0f}, {101}, {9}, {}});
    // Gathered over both casts. Two in total means one effect per cast; if the second read still
    // returned the first cast's event, there would be three.
    std::vector<SpawnEffectEvent> effects;
    for (int cast = 0; cast < 2; ++cast) {
        Data(kHitSeed);
        m_property.finalProperty.elementType = 9;
        AbilityInstance instance = Spelling();
        Update(instance);
        EXPECT_TRUE(instance.finishAbility);
        Play();
        EXPECT_EQ(Count<DamageEvent>() + Count<MissEvent>(), 0);
        const std::vector<SpawnEffectEvent> shown = Effects();
        effects.insert(effects.end(), shown.begin(), shown.end());
    }
    // Three faults met in two casts give three errors, not six: the missing fourth float, the
    // unknown buff and the unknown element.
    EXPECT_EQ(m_log->Count(Engine::LogType::Error), 3u);
    EXPECT_TRUE(m_log->Contains("floatParams[3]"));
    EXPECT_TRUE(m_log->Contains("buff 101"));
    EXPECT_TRUE(m_log->Contains("未知参数: 9"));
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0].color.w, 0.0f) << "untinted";
}

TEST_F(AbilityFrameTest, TheTintedEffectTakesTheElementsColour) {
    Caster();
    Setting(1, T::DarkKnight_BasicAttack, kKnight);
    Data();
    AbilityInstance instance = Spelling();
    Update(instance);
    Play();
    const std::vector<SpawnEffectEvent> effects = Effects();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].id, 9);
    EXPECT_EQ(effects[0].color.z, 1.0f);
    EXPECT_EQ(effects[0].color.y, 0.5f);  // Water
    // The w component tells a tinted effect from an untinted one, which has 0 there.
    EXPECT_EQ(effects[0].color.w, 1.0f);
}

// Outside Spelling an instant strike does nothing.
TEST_F(AbilityFrameTest, InstantStrikesActOnlyInSpelling) {
    Caster();
    Target({0.5f, -6.0f});
    Buff(101);
    Setting(1, T::DarkKnight_BasicAttack, kKnight);
    // The hitting seed and a target within reach leave the state as the reason that nothing
    // happens.
    Data(kHitSeed);
    AbilityInstance instance;
    instance.state = uint8_t(AbilityInstance::State::BeginSpell);
    Update(instance);
    Play();
    EXPECT_EQ(Count<DamageEvent>() + Count<MissEvent>(), 0);
    EXPECT_TRUE(Effects().empty());
    EXPECT_FALSE(instance.finishAbility);
}

}  // namespace

namespace {

// Differs from red in each of the first three components, so a shot that kept the template's
// colour can't pass for a tinted one.
constexpr Ecs::Math::float4 kTemplateColour{0.25f, 0.5f, 0.75f, 1.0f};

// Spawns, launches, lifetime tokens and their clearing, on a mover template under key 50.
class AbilitySpawnTest : public AbilityHarness {
protected:
    // The map is allocated as Persistent, so it lives until the destructor disposes of it.
    AbilitySpawnTest() : m_templates(4, Ecs::Allocator::Persistent) {
        // Shaped as a shot template is: with the mesh colour the colour step sets.
        m_prefab = m_battle.Em().CreateEntity(
            Ecs::Archetype::Of<Ecs::Translation, EulerAngle2D, PropertyComp, IdentityComp, OwnerComp,
                               SummonData, SimpleMovementComp, Ecs::MaterialColor>());
        // An angle that no test passes as a heading, so finding 33 on a spawned entity proves that
        // it came from the template.
        m_battle.Em().SetComponent(m_prefab, EulerAngle2D{33.0f});
        m_battle.Em().SetComponent(m_prefab, Ecs::MaterialColor{kTemplateColour});
        // Decay is switched on here and the velocity left at zero; the launch test then sees that
        // a launch sets the velocity and keeps the flag.
        m_battle.Em().SetComponent(m_prefab, SimpleMovementComp{true, {}});
        m_templates.TryAdd(50, m_prefab);
    }
    ~AbilitySpawnTest() override { m_templates.Dispose(); }
    // Use this in place of Data when a test spawns: it adds the map in which key 50 is found.
    BaseComponentData& Frame() {
        BaseComponentData& data = Data();
        data.entityTemplateMap = m_templates;
        return data;
    }
    // The template is an ordinary entity with SummonData, so the query returns it too and it has
    // to be skipped. The order is the query's own.
    std::vector<Entity> Spawned() {
        std::vector<Entity> spawned;
        auto query = m_battle.Em().CreateQuery(Ecs::QueryDesc().All<SummonData>());
        for (const Entity e : query.Entities())
            if (e != m_prefab)
                spawned.push_back(e);
        return spawned;
    }

    Ecs::NativeHashMap<int32_t, Entity> m_templates;
    Entity m_prefab;
};

TEST_F(AbilitySpawnTest, ASpawnCarriesTheCastersMarksAndAMissingTemplateSpawnsNothing) {
    const Entity caster = Caster();
    m_battle.Em().GetComponent<PropertyComp>(caster);
    const AbilitySetting& setting = Setting(7, T::DarkKnight_BasicAttack, kKnight);
    BaseComponentData& data = Frame();
    m_property.finalProperty.summonDurationPower = 0.5f;
    // Key 51 isn't in the map. It is asked for twice so that the single error expected below also
    // shows that the fault is logged once.
    EXPECT_TRUE(Spawn(data, m_ecb, setting, caster, m_property, 51, {1.0f, 2.0f}, 0.0f, 2.0f).IsNull());
    EXPECT_TRUE(Spawn(data, m_ecb, setting, caster, m_property, 51, {1.0f, 2.0f}, 0.0f, 2.0f).IsNull());
    // NaN stands for "no heading", so the template's angle stays.
    Spawn(data, m_ecb, setting, caster, m_property, 50, {1.0f, 2.0f}, std::nanf(""), 2.0f);
    Play();
    EXPECT_EQ(m_log->Count(Engine::LogType::Error), 1u);
    EXPECT_TRUE(m_log->Contains("template 51"));
    const std::vector<Entity> spawned = Spawned();
    ASSERT_EQ(spawned.size(), 1u);
    const Entity e = spawned[0];
    EXPECT_EQ(m_battle.Get<OwnerComp>(e).owner, caster);
    EXPECT_EQ(m_battle.Get<IdentityComp>(e).prefabId, 50);
    EXPECT_EQ(m_battle.Get<IdentityComp>(e).srcData.id, 7);
    // The base duration of 2 is lengthened by the caster's summonDurationPower of 0.5: 2 * (1 +
    // 0.5) = 3.
    EXPECT_FLOAT_EQ(m_battle.Get<SummonData>(e).duration, 3.0f);
    EXPECT_EQ(m_battle.Get<EulerAngle2D>(e).Value, 33.0f) << "no heading keeps the template's";
    EXPECT_EQ(m_battle.Get<PropertyComp>(e).finalProperty.attackDamage, 10.0f);
}

TEST_F(AbilitySpawnTest, ALaunchLeavesTowardTheAimPointOrAlongXWhenItCoincides) {
    const Entity caster = Caster({0.0f, -6.0f});
    const AbilitySetting& setting = Setting(7, T::DarkKnight_BasicAttack, kKnight);
    BaseComponentData& data = Frame();
    // From (0, -6) toward (0, -2) the direction is (0, 1), so speed 5 gives velocity (0, 5). The
    // shot starts 0.1 along that direction, at y = -5.9.
    Launch(data, m_ecb, setting, caster, m_property, 50, {0.0f, -2.0f}, 5.0f, 0.0f);
    // Here the aim point is the caster's own position, which gives no direction to normalize. The
    // shot falls back to +x, and since heading 0 faces +y, that reads as -90.
    Launch(data, m_ecb, setting, caster, m_property, 50, {0.0f, -6.0f}, 5.0f, 0.0f);
    Play();
    const std::vector<Entity> spawned = Spawned();
    ASSERT_EQ(spawned.size(), 2u);
    const SimpleMovementComp up = m_battle.Get<SimpleMovementComp>(spawned[0]);
    EXPECT_TRUE(up.canDecay);
    EXPECT_FLOAT_EQ(up.velocity.y, 5.0f);
    EXPECT_FLOAT_EQ(m_battle.Get<Ecs::Translation>(spawned[0]).Value.y, -5.9f);
    EXPECT_FLOAT_EQ(m_battle.Get<EulerAngle2D>(spawned[0]).Value, 0.0f) << "heading 0 faces +y";
    EXPECT_FLOAT_EQ(m_battle.Get<SimpleMovementComp>(spawned[1]).velocity.x, 5.0f);
    EXPECT_FLOAT_EQ(m_battle.Get<EulerAngle2D>(spawned[1]).Value, -90.0f);
}

// Fire tints the shot red; an element without a colour leaves the template's.
TEST_F(AbilitySpawnTest, AShotTakesItsElementsMeshColour) {
    const Entity caster = Caster();
    const AbilitySetting& setting = Setting(7, T::DarkKnight_BasicAttack, kKnight);
    BaseComponentData& data = Frame();
    // The colour goes to the entity that Launch has just returned, through the same command buffer
    // and before Play.
    MeshColour(m_ecb, setting, 2,
               Launch(data, m_ecb, setting, caster, m_property, 50, {1.0f, -6.0f}, 5.0f, 0.0f));
    MeshColour(m_ecb, setting, 0,
               Launch(data, m_ecb, setting, caster, m_property, 50, {1.0f, -6.0f}, 5.0f, 0.0f));
    Play();
    const std::vector<Entity> spawned = Spawned();
    ASSERT_EQ(spawned.size(), 2u);
    std::vector<Ecs::Math::float4> colours;
    for (const Entity e : spawned) {
        ASSERT_TRUE(m_battle.Em().HasComponent<Ecs::MaterialColor>(e));
        colours.push_back(m_battle.Get<Ecs::MaterialColor>(e).Value);
    }
    const auto same = [](Ecs::Math::float4 a, Ecs::Math::float4 b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    };
    const Ecs::Math::float4 red{1.0f, 0.0f, 0.0f, 1.0f};
    // Accepts the two shots in either order. Exact comparison works because the colours are
    // assigned, not calculated.
    EXPECT_TRUE((same(colours[0], red) && same(colours[1], kTemplateColour)) ||
                (same(colours[1], red) && same(colours[0], kTemplateColour)));
    EXPECT_TRUE(m_log->Contains("未知参数: 0"));
}

// A token is remembered in the caster's storage; the clear destroys this ability's entries only.
TEST_F(AbilitySpawnTest, SummonClearEndsThisAbilitysStoredEntitiesOnly) {
    const Entity caster = Caster();
    // The tokens are remembered in this buffer, so the caster needs it before the first one is
    // made.
    m_battle.Em().AddBuffer<EntityStorageBuffer>(caster);
    const AbilitySetting& mine = Setting(7, T::DarkKnight_BasicAttack, kKnight);
    BaseComponentData& data = Frame();
    LifetimeToken(data, m_ecb, Source(mine), caster);
    // Same source type but ability 8, so this entry must survive the clearing of ability 7.
    LifetimeToken(data, m_ecb, SourceData{uint8_t(EFromType::Ability), 8, 0}, caster);
    Play();
    ASSERT_EQ(m_battle.Em().GetBuffer<EntityStorageBuffer>(caster).Length(), 2);
    // Both entities are read before the clear, while their entries are still there: index 0 is
    // ability 7's token, index 1 the other's.
    const Entity other = m_battle.Em().GetBuffer<EntityStorageBuffer>(caster)[1].storageData.entity;
    const Entity token = m_battle.Em().GetBuffer<EntityStorageBuffer>(caster)[0].storageData.entity;
    EXPECT_EQ(m_battle.Em().GetBuffer<EntityStorageBuffer>(caster)[0].storageData.useType,
              uint8_t(EStorageUseType::LivingProof));
    SummonClear(data, m_ecb, mine, caster);
    Play();
    ASSERT_EQ(m_battle.Em().GetBuffer<EntityStorageBuffer>(caster).Length(), 1);
    EXPECT_FALSE(m_battle.Em().Exists(token));
    EXPECT_TRUE(m_battle.Em().Exists(other));
}

}  // namespace
