#include "battle/abilities/ReactingProjectiles.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/combat/DurativeSystem.h"
#include "battle/combat/SummonSystem.h"
#include "battle/world/MovementSystem.h"
#include "tests/battle/abilities/ProjectileHarness.h"

namespace {

using T = EAbilityTemplateType;
using float2 = Ecs::Math::float2;

constexpr int32_t kReactingKey = 48;
constexpr int32_t kExecuteEffect = 88;
// Ice: element rate 0.5, the rectangle 1 wide and 2 long, speed 10, life 1, push 3.
const AbilityHarness::Params kIce{{0.5f, 1.0f, 2.0f, 10.0f, 1.0f, 3.0f}, {}, {kReactingKey}, {}};

// The movers of template 48 (steady, no decay) from a caster at (0, -6), and the hits of the last frame as
// the hub lists them.
template <class... Systems>
class ReactingHarness : public ProjectileHarnessOf<Systems...> {
protected:
    using Entity = Ecs::Entity;

    ReactingHarness() {
        this->m_battle.Em().SetComponent(this->template MoverTemplate<FriendForcesTag>(kReactingKey),
                                         SimpleMovementComp{false, {}});
    }
    // A shot of ability `id` sent by `owner`, as its hits name it.
    Entity ShotOf(int32_t id, Entity owner) {
        Ecs::EntityManager& em = this->m_battle.Em();
        const Entity shot = em.CreateEntity(Ecs::Archetype::Of<IdentityComp, OwnerComp>());
        em.SetComponent(shot, IdentityComp{kReactingKey, SourceData{uint8_t(EFromType::Ability), id, 0}});
        em.SetComponent(shot, OwnerComp{owner});
        return shot;
    }
    void Hit(Entity murder, Entity victim, float rawLife = 100.0f) {
        DamageEvent hit;
        hit.murder = murder;
        hit.victim = victim;
        hit.rawLife = rawLife;
        hit.damage = 5.0f;
        this->m_battle.Em()
            .template GetBuffer<DamageEventBuffer>(this->m_battle.EventEntity())
            .Add(DamageEventBuffer{hit});
    }
    MovementComp Movement(Entity e) { return this->m_battle.template Get<MovementComp>(e); }
};

// Without movement, so that what the pushes write stays in place.
class IcePushTest : public ReactingHarness<> {
protected:
    Entity Walker(float2 pos) {
        const Entity e = Target(pos);
        m_battle.Em().SetComponent(e, MovementComp{true, {0.0f, 0.0f}, {0.2f, 0.2f}});
        return e;
    }
};

using ReactingProjectilesTest =
    ReactingHarness<SummonSystem, DurativeSystem, PhysicsSystemGroup, MovementSystem>;

// Only the hits of this ability's own shots sent by this caster push, each from its last frame: away from
// the caster at fp5 (along +x for a victim on the caster), the same velocity for two hits, none for a miss,
// none for FixTag; a unit's own velocity is replaced and its push velocity kept; a simple mover keeps its
// decay; a victim without a position is passed over.
TEST_F(IcePushTest, PushesTheVictimsOfItsOwnShotsAwayFromTheCaster) {
    const Entity caster = Caster();
    const Entity rival = Target<FriendForcesTag>({5.0f, 5.0f});
    const AbilitySetting& setting = Setting(84, T::Ice_BasicAttackEx, kIce);
    const Entity mine = ShotOf(setting.id, caster);
    const Entity otherAbility = ShotOf(85, caster);
    const Entity otherCaster = ShotOf(setting.id, rival);

    const Entity ahead = Walker({0.0f, -3.0f});
    const Entity onCaster = Walker({0.0f, -6.0f});
    const Entity twice = Walker({-4.0f, -6.0f});
    const Entity fixed = Walker({4.0f, -6.0f});
    m_battle.Em().AddComponent<FixTag>(fixed);
    const Entity slider =
        m_battle.Em().CreateEntity(Ecs::Archetype::Of<Ecs::Translation, SimpleMovementComp>());
    m_battle.Em().SetComponent(slider, Ecs::Translation{{float2(3.0f, -2.0f), 0.0f}});
    m_battle.Em().SetComponent(slider, SimpleMovementComp{true, {5.0f, 5.0f}});
    const Entity byOthers = Walker({1.0f, -6.0f});
    const Entity missed = Walker({-1.0f, -6.0f});
    const Entity nowhere = m_battle.Em().CreateEntity(Ecs::Archetype::Of<MovementComp>());

    Frame();
    Hit(mine, ahead);
    Hit(mine, onCaster);
    Hit(mine, twice);
    Hit(mine, twice);
    Hit(mine, fixed);
    Hit(mine, slider);
    Hit(otherAbility, byOthers);
    Hit(otherCaster, byOthers);
    Hit(mine, nowhere);
    m_battle.Em()
        .GetBuffer<MissEventBuffer>(m_battle.EventEntity())
        .Add(MissEventBuffer{MissEvent{mine, missed, 1, {}}});
    AbilityInstance idle;
    Update(idle);
    Play();

    const struct {
        const char* name;
        Entity victim;
        bool pushed;
        float2 velocity;
    } rows[] = {{"ahead", ahead, true, {0.0f, 3.0f}},        {"onCaster", onCaster, true, {3.0f, 0.0f}},
                {"twice", twice, true, {-3.0f, 0.0f}},       {"fixed", fixed, false, {0.0f, 0.0f}},
                {"byOthers", byOthers, false, {0.0f, 0.0f}}, {"missed", missed, false, {0.0f, 0.0f}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const MovementComp movement = Movement(row.victim);
        EXPECT_NEAR(movement.velocity.x, row.velocity.x, 1e-5f);
        EXPECT_NEAR(movement.velocity.y, row.velocity.y, 1e-5f);
        EXPECT_EQ(movement.sleep, !row.pushed);
        EXPECT_EQ(movement.pushVelocity, float2(0.2f, 0.2f));
    }
    const SimpleMovementComp slide = m_battle.Get<SimpleMovementComp>(slider);
    EXPECT_NEAR(slide.velocity.x, 3.0f * 0.6f, 1e-5f);
    EXPECT_NEAR(slide.velocity.y, 3.0f * 0.8f, 1e-5f);
    EXPECT_TRUE(slide.canDecay);
    EXPECT_EQ(Movement(nowhere).velocity, float2(0.0f, 0.0f));
    EXPECT_TRUE(Spawned().empty()) << "idle: no cast";
    EXPECT_EQ(m_log->Count(Engine::LogType::Error), 0u);
}

// Frame by frame through the systems: the tinted shot (0, fp0, 1) hits in N, the push follows in N + 1, the
// unit slides away from N + 2; the FixTag unit beside it is damaged and stays.
TEST_F(ReactingProjectilesTest, AnIceHitPushesItsVictimOneFrameLater) {
    Caster();
    const AbilitySetting& setting = Setting(84, T::Ice_BasicAttackEx, kIce);
    const Entity walker = Target({0.0f, -4.0f});
    const Entity fixed = Target({0.4f, -3.0f});
    m_battle.Em().AddComponent<FixTag>(fixed);
    AbilityInstance instance = Cast({0.0f, 0.0f});
    EXPECT_TRUE(instance.finishAbility);
    const Entity shot = OnlySpawned();
    EXPECT_EQ(m_battle.Get<Ecs::MaterialColor>(shot).Value, Ecs::Math::float4(0.0f, 0.5f, 1.0f, 1.0f));
    const std::vector<DurativeActionData> contacts = Actions(shot);
    ASSERT_EQ(contacts.size(), 1u);
    ExpectContactSettings(contacts[0], setting.id);
    EXPECT_EQ(contacts[0].actionData.effectShape.float2Params, float2(0.5f, 1.0f));
    ExpectEffectValue(contacts[0].actionData.effectValue, EffectValue(0.0f, 0.5f, 1.0f));
    EXPECT_FALSE(m_battle.Get<SummonData>(shot).destroyOnHit);
    instance = AbilityInstance();
    int hitFrame = -1, pushFrame = -1;
    for (int frame = 0; frame < 8 && pushFrame < 0; ++frame) {
        Watch(instance);
        if (hitFrame < 0 && m_battle.Life(walker) < 100.0f)
            hitFrame = frame;
        if (Movement(walker).velocity.y > 0.0f)
            pushFrame = frame;
    }
    ASSERT_GE(hitFrame, 0);
    EXPECT_EQ(pushFrame, hitFrame + 1);
    EXPECT_NEAR(Movement(walker).velocity.y, 3.0f, 1e-4f);
    const float y = Where(walker).y;
    EXPECT_EQ(y, -4.0f) << "moved by the next frame's movement";
    Watch(instance);
    EXPECT_GT(Where(walker).y, y);
    EXPECT_LT(m_battle.Life(fixed), 100.0f);
    EXPECT_EQ(Movement(fixed).velocity, float2(0.0f, 0.0f));
    EXPECT_EQ(Where(fixed), float2(0.4f, -3.0f));
}

// The returning shot hits an enemy on its way out and again on its way back, then ends; it turns once.
TEST_F(ReactingProjectilesTest, TheBerserkersShotHitsOnBothLegs) {
    Caster();
    // (1, 0, 0) in the circle 0.5, speed 10, life 0.5; the execute numbers unused.
    const AbilitySetting& setting = Setting(
        8, T::Berserker_FinalSkill,
        {{0.0f, 1.0f, 0.0f, 0.5f, 10.0f, 0.5f, 0.5f, 1.0f, 0.0f}, {}, {kReactingKey, kExecuteEffect}, {}});
    const Entity enemy = Target({0.0f, -3.0f});
    AbilityInstance instance = Cast({0.0f, 0.0f});
    EXPECT_TRUE(instance.finishAbility);
    const Entity shot = OnlySpawned();
    EXPECT_TRUE(m_battle.Em().HasComponent<TurnBackAndClearDamageWhenEndComp>(shot));
    EXPECT_EQ(m_battle.Get<Ecs::MaterialColor>(shot).Value, kTemplateColour) << "untinted";
    const std::vector<DurativeActionData> contacts = Actions(shot);
    ASSERT_EQ(contacts.size(), 1u);
    ExpectContactSettings(contacts[0], setting.id);
    EXPECT_TRUE(contacts[0].actionData.effectShape.isCircle);
    EXPECT_FLOAT_EQ(contacts[0].actionData.effectShape.float2Params.x, 0.5f);
    ExpectEffectValue(contacts[0].actionData.effectValue, EffectValue(1.0f, 0.0f, 0.0f));
    instance = AbilityInstance();
    int hits = 0, frames = 0, turnFrame = -1;
    for (; m_battle.Em().Exists(shot) && frames < 30; ++frames) {
        Watch(instance);
        hits += Damages(enemy);
        if (!m_battle.Em().Exists(shot))
            break;
        if (turnFrame < 0 && m_battle.Get<SimpleMovementComp>(shot).velocity.y < 0.0f)
            turnFrame = frames;
        if (turnFrame >= 0 && frames == turnFrame + 1) {
            EXPECT_FALSE(m_battle.Em().HasComponent<TurnBackAndClearDamageWhenEndComp>(shot)) << "once";
        }
    }
    Watch(instance);
    hits += Damages(enemy);
    EXPECT_GE(turnFrame, 4);
    EXPECT_EQ(hits, 2);
    EXPECT_GE(frames, 10) << "two legs of 0.5 s";
    EXPECT_EQ(m_log->Count(Engine::LogType::Error), 0u);
}

// Nothing gives the shots the float entry the execute check waits for, so it never strikes. With one put
// there by hand it acts as written: the entry counts down by the frame time, and once spent, a victim at
// or below fp6 of its life before the hit takes (fp7, fp8, fp0) and the untinted effect pf1, the entry is
// re-armed at 0.1 and the scan stops; while it stays above 0 the scan goes on to the next hit.
TEST_F(ReactingProjectilesTest, TheExecuteCheckIsDormantWithoutItsFloatEntry) {
    const Entity caster = Caster();
    const AbilitySetting& setting = Setting(
        8, T::Berserker_FinalSkill,
        {{0.0f, 1.0f, 0.0f, 0.5f, 10.0f, 0.5f, 0.5f, 2.0f, 0.0f}, {}, {kReactingKey, kExecuteEffect}, {}});
    const Entity victim = Target({0.0f, -3.0f});
    PropertyComp property = m_battle.Get<PropertyComp>(victim);
    property.finalProperty.maxLife = 100.0f;
    m_battle.Em().SetComponent(victim, property);
    const struct {
        const char* name;
        bool entry;
        float value;
        float rawLife;
        bool strikes;
        float valueAfter;
    } rows[] = {{"NoEntry", false, 0.0f, 30.0f, false, 0.0f},
                {"CountingDown", true, 0.5f, 30.0f, false, 0.3f},
                {"SpentThisFrame", true, 0.05f, 30.0f, true, 0.1f},
                {"AtTheRatio", true, 0.0f, 50.0f, true, 0.1f},
                {"AboveTheRatio", true, 0.0f, 60.0f, false, 0.1f}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Entity shot = ShotOf(setting.id, caster);
        if (row.entry)
            m_battle.Em().AddBuffer<FloatDataBuffer>(shot).Add(
                FloatDataBuffer{FloatData{Source(setting), row.value}});
        Frame();
        // The earlier hit is not reached once the later one has answered.
        Hit(shot, victim, row.rawLife);
        Hit(shot, victim, row.rawLife);
        AbilityInstance idle;
        Update(idle, 0.1f);
        Play();
        EXPECT_EQ(Count<DamageEvent>() + Count<MissEvent>(), row.strikes ? 1 : 0);
        const std::vector<SpawnEffectEvent> effects = Effects();
        ASSERT_EQ(effects.size(), row.strikes ? 1u : 0u);
        if (row.strikes) {
            EXPECT_EQ(effects[0].id, kExecuteEffect);
            EXPECT_EQ(effects[0].point, float2(0.0f, -3.0f));
            EXPECT_EQ(effects[0].color, Ecs::Math::float4());
        }
        if (row.entry) {
            EXPECT_NEAR(m_battle.Em().GetBuffer<FloatDataBuffer>(shot)[0].floatData.value, row.valueAfter,
                        1e-6f);
        }
        m_battle.Em().DestroyEntity(shot);
        for (const Entity e : m_battle.All<DamageEvent>())
            m_battle.Em().DestroyEntity(e);
        for (const Entity e : m_battle.All<MissEvent>())
            m_battle.Em().DestroyEntity(e);
        for (const Entity e : m_battle.All<SpawnEffectEvent>())
            m_battle.Em().DestroyEntity(e);
    }
    EXPECT_EQ(m_log->Count(Engine::LogType::Error), 0u);
}

}  // namespace
