#include "battle/abilities/MonsterPassives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "tests/battle/abilities/AbilityHarness.h"

namespace {

using T = EAbilityTemplateType;
using float2 = Ecs::Math::float2;

constexpr int32_t kMonsterAbility = 13;
constexpr SourceData kOtherMonsterAbility{uint8_t(EFromType::Ability), 77, 0};

// A monster caster (no FriendForcesTag) with energy, beside the player's units; the damage records of the
// last frame are written into the hub's buffer by hand.
class MonsterPassivesTest : public AbilityHarness {
protected:
    Entity Monster(EnergyComp energy = {10.0f, 12.0f}) {
        const Entity monster = Caster<EnemyForcesTag>({0.0f, 0.0f});
        m_battle.Em().AddComponent(monster, energy);
        m_battle.Em().AddBuffer<EntityStorageBuffer>(monster);
        return monster;
    }
    // The frame's bundle, its living proofs placed as the buff system's are.
    void Frame() { Data().livingProofArchetype = Ecs::Archetype::Of<Ecs::Translation, LivingProof>(); }
    void Records(std::initializer_list<DamageEvent> records) {
        const auto buffer = m_battle.Em().GetBuffer<DamageEventBuffer>(m_battle.EventEntity());
        for (const DamageEvent& record : records)
            buffer.Add(DamageEventBuffer{record});
    }
    DamageEvent By(Entity murder, SourceData source = kOtherMonsterAbility) {
        DamageEvent e;
        e.murder = murder;
        e.victim = m_caster;
        e.srcData = source;
        return e;
    }
    float Energy() { return m_battle.Get<EnergyComp>(m_caster).point; }
    std::vector<int32_t> BuffIds(Entity e) {
        std::vector<int32_t> ids;
        for (const BuffInstance& buff : Buffs(e))
            ids.push_back(buff.settingRef.Value().id);
        return ids;
    }
    // One frame of the current setting's update; the commands played.
    void Tick(AbilityInstance& instance, float deltaTime = 0.1f) {
        Update(instance, deltaTime);
        Play();
    }
};

// fp of the charged strike: base rate 0, radius 1, every 0.5 s, 1 s long; a rate step of `rateStep` per
// `energyPerRate`, least 0.25; a length step of 1 s per `energyPerLength`, least 0.5.
AbilityHarness::Params Charged(float energyPerRate, float energyPerLength) {
    return {{0.0f, 1.0f, 0.5f, 1.0f, 1.0f, energyPerRate, 0.25f, 1.0f, energyPerLength, 0.5f}, {}, {6}, {}};
}

struct ChargeCase {
    const char* name;
    float point;
    int hits;  // by the caster's other abilities; beside them always one of its own and two that do not count
    float stored;
};

void PrintTo(const ChargeCase& c, std::ostream* os) {
    *os << c.name;
}

class AHitChargeTest : public MonsterPassivesTest, public ::testing::WithParamInterface<ChargeCase> {};

// Two points per hit of the caster's other abilities, rounded half to even and not clamped to the maximum
// of 12; its own hits, hits of other kinds and other units' hits do not count.
TEST_P(AHitChargeTest, StoresTwoPointsPerHitOfTheCastersOtherAbilities) {
    const ChargeCase& c = GetParam();
    const Entity monster = Monster({c.point, 12.0f});
    const Entity other = Target<FriendForcesTag>({3.0f, 0.0f});
    Setting(kMonsterAbility, T::Monster_DurativeRangeDamage_Charge, Charged(1.0f, 2.0f));
    Frame();
    Records({By(monster, {uint8_t(EFromType::Ability), kMonsterAbility, 0}),
             By(monster, {uint8_t(EFromType::Linkage), 77, 0}), By(other)});
    for (int i = 0; i < c.hits; ++i)
        Records({By(monster)});
    AbilityInstance idle;
    Tick(idle);
    EXPECT_EQ(Energy(), c.stored);
    EXPECT_EQ(m_battle.Get<EnergyComp>(monster).maxPoint, 12.0f);
}

INSTANTIATE_TEST_SUITE_P(MonsterPassives, AHitChargeTest,
                         ::testing::Values(ChargeCase{"ThreeHits", 10.0f, 3, 16.0f},
                                           ChargeCase{"HalfDownToEven", 10.5f, 1, 12.0f},
                                           ChargeCase{"HalfUpToEven", 11.5f, 1, 14.0f},
                                           ChargeCase{"NoHitLeavesTheEnergy", 10.5f, 0, 10.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StepCase {
    const char* name;
    float energyPerRate, energyPerLength;
    float rate, length;
};

void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class AChargedCastTest : public MonsterPassivesTest, public ::testing::WithParamInterface<StepCase> {};

// The cast charges with 10 + 3 = 13: the rate 0 + max(0.25, trunc(13 / fp5)) and the length
// 1 + max(0.5, trunc(13 / fp8)); a divisor of 0 or below gives no steps, so the least bonus. The energy
// is emptied, the first strike falls at once, and the effect lasts as long as the cast's token.
TEST_P(AChargedCastTest, ChargesWithTheEnergyAndOneStepPerHit) {
    const StepCase& c = GetParam();
    const Entity monster = Monster();
    const Entity player = Target<FriendForcesTag>({0.8f, 0.0f});
    Setting(kMonsterAbility, T::Monster_DurativeRangeDamage_Charge,
            Charged(c.energyPerRate, c.energyPerLength));
    Frame();
    Records({By(monster), By(monster), By(monster)});
    AbilityInstance instance = Spelling();
    Tick(instance);
    EXPECT_EQ(instance.tempFloat4Params.z, c.rate);
    EXPECT_EQ(instance.tempFloat4Params.y, c.length);
    EXPECT_EQ(instance.tempFloat4Params.x, 0.5f);
    EXPECT_EQ(Energy(), 0.0f);
    EXPECT_LT(m_battle.Life(player), 100.0f);
    EXPECT_FALSE(instance.finishAbility);
    const std::vector<SpawnEffectEvent> effects = Effects();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].id, 6);
    EXPECT_EQ(effects[0].recycleType, uint8_t(EEffectRecycleType::DependOnEntity));
    const Entity token = effects[0].dependency;
    ASSERT_TRUE(m_battle.Em().Exists(token));
    ASSERT_EQ(m_battle.Em().GetBuffer<EntityStorageBuffer>(monster).Length(), 1);
    EXPECT_EQ(m_battle.Em().GetBuffer<EntityStorageBuffer>(monster)[0].storageData.entity, token);

    Frame();
    instance.isEnterSpelling = false;
    instance.stateTimer = c.length;
    Tick(instance);
    EXPECT_TRUE(instance.finishAbility);
    Frame();
    instance.isExitSpelling = true;
    Tick(instance);
    EXPECT_FALSE(m_battle.Em().Exists(token)) << "cleared after the cast";
}

INSTANTIATE_TEST_SUITE_P(MonsterPassives, AChargedCastTest,
                         ::testing::Values(StepCase{"Stepped", 1.0f, 2.0f, 13.0f, 7.0f},
                                           StepCase{"ZeroDivisors", 0.0f, 0.0f, 0.25f, 1.5f},
                                           StepCase{"NegativeDivisors", -1.0f, -2.0f, 0.25f, 1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PowerCase {
    const char* name;
    LifeStateComp life;
    bool low;
};

void PrintTo(const PowerCase& c, std::ostream* os) {
    *os << c.name;
}

class APowerTest : public MonsterPassivesTest, public ::testing::WithParamInterface<PowerCase> {};

// Below the ratio fp0 0.5 the monster takes buff 32 and heals itself by half its maximum life instead of
// taking buff 31 and striking; exactly at the ratio it is not low, and no maximum life counts as low.
TEST_P(APowerTest, BuffsStrikesOrHealsByItsLifeRatio) {
    const PowerCase& c = GetParam();
    const Entity monster = Monster();
    m_battle.Em().SetComponent(monster, c.life);
    const Entity player = Target<FriendForcesTag>({0.8f, 0.0f});
    Buff(31);
    Buff(32);
    Setting(17, T::Monster_POWER, {{0.5f, 0.1f, 0.1f, 1.0f, 1.0f, 0.1f, 0.5f}, {31, 32}, {}, {}});
    Frame();
    AbilityInstance idle;
    Tick(idle);
    EXPECT_EQ(BuffIds(monster), std::vector<int32_t>{c.low ? 32 : 31});
    EXPECT_EQ(m_battle.Life(player) < 100.0f, !c.low);
    EXPECT_EQ(Count<HealEvent>(), c.low ? 1 : 0);
    EXPECT_FALSE(idle.finishAbility);
}

INSTANTIATE_TEST_SUITE_P(MonsterPassives, APowerTest,
                         ::testing::Values(PowerCase{"AtTheRatio", {100.0f, 50.0f}, false},
                                           PowerCase{"BelowIt", {100.0f, 49.0f}, true},
                                           PowerCase{"NoMaximumLife", {0.0f, 0.0f}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each clock keeps what is left over its interval and stands still while the caster is dead.
TEST_F(MonsterPassivesTest, ThePowerClocksKeepTheirRemaindersAndStopWhileDead) {
    Monster();
    Buff(31);
    Setting(17, T::Monster_POWER, {{0.5f, 0.25f, 0.3f, 1.0f, 1.0f, 0.35f, 0.5f}, {31, 31}, {}, {}});
    AbilityInstance instance;
    for (int frame = 0; frame < 3; ++frame) {
        Frame();
        Tick(instance);
    }
    EXPECT_NEAR(instance.tempFloat4Params.x, 0.05f, 1e-6f);
    EXPECT_NEAR(instance.tempFloat4Params.y, 0.0f, 1e-6f);
    EXPECT_NEAR(instance.tempFloat4Params.z, 0.3f, 1e-6f);
    const Ecs::Math::float4 clocks = instance.tempFloat4Params;
    instance.isDead = true;
    Frame();
    Tick(instance);
    EXPECT_EQ(instance.tempFloat4Params, clocks);
}

// The burst waits for the shield buff to leave the caster's buffs, comes once, and again only after the
// next cast.
TEST_F(MonsterPassivesTest, TheShieldBurstsOnceAfterItsBuffHasGone) {
    const Entity monster = Monster();
    const Entity player = Target<FriendForcesTag>({1.0f, 0.0f});
    Buff(40);
    Setting(18, T::Monster_BurstShield, {{0.3f, 1.0f, 1.5f}, {40}, {}, {}});
    Frame();
    AbilityInstance instance = Spelling();
    Tick(instance);
    EXPECT_TRUE(instance.finishAbility);
    EXPECT_TRUE(instance.tempBool2Params.x);
    const std::vector<BuffInstance> shields = Buffs(monster);
    ASSERT_EQ(shields.size(), 1u);
    EXPECT_EQ(shields[0].effectValue.maxLifeRate, 0.3f);
    EXPECT_EQ(shields[0].property.attackDamage, 10.0f);
    const Ecs::Math::bool2 armed = instance.tempBool2Params;
    instance = AbilityInstance();
    instance.tempBool2Params = armed;
    m_battle.Em().GetBuffer<BuffBuffer>(monster)[0].buffInstance.waitForDestroy = true;
    Frame();
    Tick(instance);
    EXPECT_EQ(m_battle.Life(player), 100.0f) << "the buff is still there, ending or not";
    m_battle.Em().GetBuffer<BuffBuffer>(monster).Clear();
    Frame();
    Tick(instance);
    const float afterBurst = m_battle.Life(player);
    EXPECT_LT(afterBurst, 100.0f);
    EXPECT_FALSE(instance.tempBool2Params.x);
    Frame();
    Tick(instance);
    EXPECT_EQ(m_battle.Life(player), afterBurst);
}

struct RingCase {
    const char* name;
    bool ownSide, domain;
};

void PrintTo(const RingCase& c, std::ostream* os) {
    *os << c.name;
}

class ARingTest : public MonsterPassivesTest, public ::testing::WithParamInterface<RingCase> {};

// A monster's ring buffs the monsters within fp1 (itself among them) with bp0, the player's units without;
// its domain comes with bp1 only, follows the monster, goes when it dies and comes back when it lives.
// The pulses go on meanwhile.
TEST_P(ARingTest, PulsesItsSideAndKeepsADomainWhileTheCasterLives) {
    const RingCase& c = GetParam();
    const Entity monster = Monster();
    const Entity fellow = Target<EnemyForcesTag>({1.0f, 0.0f});
    const Entity player = Target<FriendForcesTag>({-1.0f, 0.0f});
    const Entity distant = Target<FriendForcesTag>({3.0f, 0.0f});
    Buff(50);
    Setting(7, T::Monster_Ring, {{0.1f, 1.5f, 2.0f, 0.4f}, {50}, {}, {c.ownSide, c.domain}});
    Frame();
    AbilityInstance instance;
    Tick(instance);
    EXPECT_EQ(Buffs(monster).size(), c.ownSide ? 1u : 0u);
    EXPECT_EQ(Buffs(fellow).size(), c.ownSide ? 1u : 0u);
    EXPECT_EQ(Buffs(player).size(), c.ownSide ? 0u : 1u);
    EXPECT_TRUE(Buffs(distant).empty());
    const BuffInstance buff = Buffs(c.ownSide ? fellow : player)[0];
    EXPECT_EQ(buff.effectValue.effectRate, 2.0f);
    EXPECT_EQ(buff.effectValue.maxLifeRate, 0.4f);
    EXPECT_EQ(buff.elementType, 1);
    EXPECT_EQ(instance.tempBool2Params.x, c.domain);
    const std::vector<Entity> requests = m_battle.All<SpawnDomainEvent>();
    ASSERT_EQ(requests.size(), c.domain ? 1u : 0u);
    if (!c.domain)
        return;
    const SpawnDomainEvent domain = m_battle.Get<SpawnDomainEvent>(requests[0]);
    EXPECT_EQ(domain.domainType, uint8_t(EDomainType::Ring));
    EXPECT_FALSE(domain.isFriend);
    EXPECT_EQ(domain.followedEntity, monster);
    const Entity token = domain.dependency;
    ASSERT_TRUE(m_battle.Em().Exists(token));

    m_battle.Em().DestroyEntity(requests[0]);
    instance.isDead = true;
    m_battle.Em().GetBuffer<BuffBuffer>(c.ownSide ? fellow : player).Clear();
    Frame();
    Tick(instance);
    EXPECT_FALSE(m_battle.Em().Exists(token));
    EXPECT_FALSE(instance.tempBool2Params.x);
    EXPECT_EQ(Buffs(c.ownSide ? fellow : player).size(), 1u) << "the pulse goes on";
    instance.isDead = false;
    Frame();
    Tick(instance);
    EXPECT_TRUE(instance.tempBool2Params.x);
    EXPECT_EQ(m_battle.All<SpawnDomainEvent>().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(MonsterPassives, ARingTest,
                         ::testing::Values(RingCase{"OwnSideWithDomain", true, true},
                                           RingCase{"PlayersUnitsWithDomain", false, true},
                                           RingCase{"OwnSideWithoutDomain", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
