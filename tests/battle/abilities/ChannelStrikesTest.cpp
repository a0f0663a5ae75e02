#include "battle/abilities/ChannelStrikes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "tests/battle/abilities/ProjectileHarness.h"

namespace {

using T = EAbilityTemplateType;
using float2 = Ecs::Math::float2;

constexpr float2 kChannelCaster{0.0f, -6.0f};
constexpr int32_t kRuffianSummon = 70;

// A caster of summon duration power 0.5 and linkage area power 0.5, with a storage, aiming up (+y) unless
// a test says otherwise; each frame is one update at a chosen stateTimer, played.
class ChannelStrikesTest : public ProjectileHarnessOf<> {
protected:
    Entity ChannelCaster(float2 pos = kChannelCaster) {
        const Entity caster = Caster(pos);
        PropertyComp property = m_battle.Get<PropertyComp>(caster);
        property.finalProperty.summonDurationPower = 0.5f;
        property.finalProperty.linkageAreaScalePower = 0.5f;
        m_battle.Em().SetComponent(caster, property);
        m_battle.Em().AddBuffer<EntityStorageBuffer>(caster);
        return caster;
    }
    void Step(AbilityInstance& instance, float stateTimer, uint32_t seed = 7) {
        Frame(seed).livingProofArchetype = Ecs::Archetype::Of<Ecs::Translation, LivingProof>();
        instance.stateTimer = stateTimer;
        Update(instance);
        instance.isEnterSpelling = false;
        Play();
    }
    AbilityInstance Enter(float2 aim = kChannelCaster + float2(0.0f, 4.0f)) {
        AbilityInstance instance = Spelling();
        instance.aimPos = aim;
        return instance;
    }
    // The damage events of the last frame on `victim`.
    int HitsOn(Entity victim) {
        int hits = 0;
        for (const Entity e : m_battle.All<DamageEvent>())
            hits += m_battle.Get<DamageEvent>(e).victim == victim ? 1 : 0;
        return hits;
    }
    std::vector<StorageData> Storage() {
        std::vector<StorageData> entries;
        const auto buffer = m_battle.Em().GetBuffer<EntityStorageBuffer>(m_caster);
        for (int i = 0; i < buffer.Length(); ++i)
            entries.push_back(buffer[i].storageData);
        return entries;
    }
    std::vector<SpawnDomainEvent> Domains() {
        std::vector<SpawnDomainEvent> domains;
        for (const Entity e : m_battle.All<SpawnDomainEvent>())
            domains.push_back(m_battle.Get<SpawnDomainEvent>(e));
        return domains;
    }
    // Ruffian: strip 1 × 2 from 1 ahead, blow radius 0.5, summon 4 s acting every 0.5 s.
    static AbilityLevelParams Ruffian(float interval, float duration) {
        return {{1.0f, 1.0f, 0.0f, 1.0f, 2.0f, 2.0f, 0.0f, 0.5f, interval, duration, 1.0f, 4.0f, 0.5f, 0.3f,
                 0.0f, 1.5f, 1.2f},
                {},
                {9, kRuffianSummon},
                {}};
    }
};

// The channel from its start to the frame after its finish: the proof with the effect that lasts as long
// as it at P = 1 ahead, a strip strike at 0.5 and 1.0 (reaching 2 ahead of P), the blow round P with its
// slash at 1.2 and the summon living 4 × 1.5² = 9 s there, which heals and slashes; the exit pass takes the
// proof and its effect away, the summon stays.
TEST_F(ChannelStrikesTest, RuffianStripsThenBlowsAndLeavesItsSummon) {
    ChannelCaster();
    Template<FriendForcesTag>(kRuffianSummon);
    const Entity strip = Target(kChannelCaster + float2(0.0f, 2.8f));
    const Entity blown = Target(kChannelCaster + float2(0.0f, 0.2f));
    const Entity beyond = Target(kChannelCaster + float2(0.0f, 3.6f));
    Setting(37, T::Ruffian_FinalSkill, Ruffian(0.5f, 1.2f));
    AbilityInstance instance = Enter();
    const float2 p = kChannelCaster + float2(0.0f, 1.0f);
    Entity proof;
    const struct {
        float stateTimer;
        int stripHits, blowHits;
        bool finished;
    } frames[] = {{0.1f, 0, 0, false}, {0.5f, 1, 0, false}, {0.9f, 0, 0, false},
                  {1.0f, 1, 0, false}, {1.1f, 0, 0, false}, {1.2f, 0, 1, true}};
    for (const auto& frame : frames) {
        SCOPED_TRACE(frame.stateTimer);
        Step(instance, frame.stateTimer);
        EXPECT_EQ(instance.finishAbility, frame.finished);
        EXPECT_EQ(HitsOn(strip), frame.stripHits);
        EXPECT_EQ(HitsOn(blown), frame.blowHits);
        EXPECT_EQ(HitsOn(beyond), 0);
        if (!proof.IsNull())
            continue;
        const std::vector<StorageData> storage = Storage();
        ASSERT_EQ(storage.size(), 1u);
        proof = storage[0].entity;
        EXPECT_EQ(storage[0].useType, uint8_t(EStorageUseType::LivingProof));
        EXPECT_EQ(storage[0].directSrcType, uint8_t(EStorageDirectSrcType::Ability));
        EXPECT_EQ(storage[0].srcData.id, 37);
        EXPECT_TRUE(m_battle.Em().HasComponent<LivingProof>(proof));
        const std::vector<SpawnEffectEvent> effects = Effects();
        ASSERT_EQ(effects.size(), 1u);
        EXPECT_EQ(effects[0].id, 9);
        EXPECT_EQ(effects[0].point, p);
        EXPECT_EQ(effects[0].eulerAngle, 0.0f);
        EXPECT_EQ(effects[0].color.w, 0.0f);
        EXPECT_EQ(effects[0].recycleType, uint8_t(EEffectRecycleType::DependOnEntity));
        EXPECT_EQ(effects[0].dependency, proof);
    }
    ASSERT_EQ(Count<SlashLinkageTag>(), 1);
    const Entity slash = m_battle.All<SlashLinkageTag>()[0];
    EXPECT_EQ(Where(slash), p);
    EXPECT_EQ(m_battle.Get<EulerAngle2D>(slash).Value, 0.0f);
    EXPECT_TRUE(m_battle.Get<ShapeComp>(slash).isCircle);
    EXPECT_FLOAT_EQ(m_battle.Get<ShapeComp>(slash).float2Params.x, 0.5f);

    const Entity summon = OnlySpawned();
    ASSERT_FALSE(summon.IsNull());
    EXPECT_EQ(Where(summon), p);
    EXPECT_FLOAT_EQ(m_battle.Get<EulerAngle2D>(summon).Value, 33.0f) << "the template's heading";
    EXPECT_FLOAT_EQ(m_battle.Get<SummonData>(summon).duration, 9.0f);
    EXPECT_EQ(m_battle.Get<IdentityComp>(summon).prefabId, kRuffianSummon);
    EXPECT_EQ(m_battle.Get<IdentityComp>(summon).srcData.id, 37);
    EXPECT_EQ(m_battle.Get<OwnerComp>(summon).owner, m_caster);
    EXPECT_FLOAT_EQ(m_battle.Get<PropertyComp>(summon).finalProperty.summonDurationPower, 0.5f);
    const std::vector<DurativeActionData> actions = Actions(summon);
    ASSERT_EQ(actions.size(), 2u);
    for (const DurativeActionData& a : actions) {
        EXPECT_EQ(a.stopMode, uint8_t(EDurativeStopMode::Resident));
        EXPECT_EQ(a.duration, 0.0f);
        EXPECT_EQ(a.delay, 0.0f);
        EXPECT_FALSE(a.once);
        EXPECT_FLOAT_EQ(a.interval, 0.5f);
        EXPECT_FLOAT_EQ(a.chanceToDo, -1.0f);
        EXPECT_FALSE(a.detectOnly);
        EXPECT_EQ(a.srcData.id, 37);
        EXPECT_EQ(a.actionData.elementType, 1);
        EXPECT_TRUE(a.actionData.effectShape.isCircle);
    }
    EXPECT_EQ(actions[0].actionData.targetType, uint8_t(ActionData::ETargetType::Friend));
    EXPECT_EQ(actions[0].actionData.type, uint8_t(ActionData::EActionType::Heal));
    EXPECT_FLOAT_EQ(actions[0].actionData.effectShape.float2Params.x, 1.5f);
    ExpectEffectValue(actions[0].actionData.effectValue, EffectValue(0.3f, 0.0f, 1.0f));
    EXPECT_FALSE(actions[0].actionData.isSlash);
    EXPECT_EQ(actions[1].actionData.targetType, uint8_t(ActionData::ETargetType::Enemy));
    EXPECT_EQ(actions[1].actionData.type, uint8_t(ActionData::EActionType::Damage));
    EXPECT_FLOAT_EQ(actions[1].actionData.effectShape.float2Params.x, 1.2f);
    ExpectEffectValue(actions[1].actionData.effectValue, EffectValue(1.0f, 0.0f, 1.0f));
    EXPECT_TRUE(actions[1].actionData.isSlash);
    EXPECT_EQ(Storage().size(), 1u) << "the summon is not remembered";

    instance.isExitSpelling = true;
    Step(instance, 0.0f);
    EXPECT_FALSE(m_battle.Em().Exists(proof));
    EXPECT_TRUE(Storage().empty());
    EXPECT_TRUE(m_battle.Em().Exists(summon));
    EXPECT_EQ(Count<SlashLinkageTag>(), 1) << "no second blow";
}

struct RuffianTimes {
    const char* name;
    float interval, duration;
    std::vector<float> stateTimers;
    int stripHits;  // all told; the blow comes in the last frame
};

void PrintTo(const RuffianTimes& c, std::ostream* os) {
    *os << c.name;
}

class RuffianTimesTest : public ChannelStrikesTest, public ::testing::WithParamInterface<RuffianTimes> {};

// A first strip strike due no earlier than the finish comes only when it falls in the finishing frame.
TEST_P(RuffianTimesTest, NoStripBeforeTheBlowWhenTheIntervalIsTheWholeChannel) {
    const RuffianTimes& c = GetParam();
    ChannelCaster();
    Template<FriendForcesTag>(kRuffianSummon);
    const Entity strip = Target(kChannelCaster + float2(0.0f, 2.8f));
    Setting(37, T::Ruffian_FinalSkill, Ruffian(c.interval, c.duration));
    AbilityInstance instance = Enter();
    int hits = 0;
    for (const float stateTimer : c.stateTimers) {
        Step(instance, stateTimer);
        hits += HitsOn(strip);
        EXPECT_EQ(instance.finishAbility, stateTimer >= c.duration) << stateTimer;
    }
    EXPECT_EQ(hits, c.stripHits);
    EXPECT_EQ(Count<SlashLinkageTag>(), 1);
}

INSTANTIATE_TEST_SUITE_P(ChannelStrikes, RuffianTimesTest,
                         ::testing::Values(RuffianTimes{"LongerInterval", 2.0f, 1.0f, {0.1f, 0.6f, 1.0f}, 0},
                                           RuffianTimes{"SameTimes", 1.0f, 1.0f, {0.1f, 0.6f, 1.0f}, 1}),
                         [](const ::testing::TestParamInfo<RuffianTimes>& info) { return info.param.name; });

// An interruption skips the blow and the summon, and its pass takes the proof away at once.
TEST_F(ChannelStrikesTest, RuffianInterruptedSkipsTheBlowAndClearsItsProof) {
    ChannelCaster();
    Template<FriendForcesTag>(kRuffianSummon);
    const Entity blown = Target(kChannelCaster + float2(0.0f, 0.2f));
    Setting(37, T::Ruffian_FinalSkill, Ruffian(0.5f, 1.2f));
    AbilityInstance instance = Enter();
    Step(instance, 0.1f);
    ASSERT_EQ(Storage().size(), 1u);
    const Entity proof = Storage()[0].entity;
    instance.state = uint8_t(AbilityInstance::State::Idle);
    instance.isInterrupt = true;
    Step(instance, 0.0f);
    EXPECT_FALSE(m_battle.Em().Exists(proof));
    EXPECT_TRUE(Storage().empty());
    EXPECT_TRUE(Spawned().empty());
    EXPECT_EQ(Count<SlashLinkageTag>(), 0);
    EXPECT_FLOAT_EQ(m_battle.Life(blown), 100.0f);
}

// Aimed at its own position the channel strikes along +x: the blow round (1, 0) from the caster.
TEST_F(ChannelStrikesTest, RuffianAimedAtItselfStrikesAlongX) {
    ChannelCaster();
    Template<FriendForcesTag>(kRuffianSummon);
    const Entity ahead = Target(kChannelCaster + float2(1.0f, 0.0f));
    const Entity above = Target(kChannelCaster + float2(0.0f, 1.0f));
    Setting(37, T::Ruffian_FinalSkill, Ruffian(5.0f, 0.1f));
    AbilityInstance instance = Enter(kChannelCaster);
    Step(instance, 0.1f);
    EXPECT_TRUE(instance.finishAbility);
    EXPECT_EQ(HitsOn(ahead), 1);
    EXPECT_EQ(HitsOn(above), 0);
    EXPECT_EQ(Where(OnlySpawned()), kChannelCaster + float2(1.0f, 0.0f));
}

// Preacher: channel 2 s, P 2 ahead, search radius 1, a pulse every 1 s, blasts (1, 0, 1) of radius 0.5.
AbilityLevelParams PreacherParams(float budget) {
    return {{1.0f, 2.0f, 2.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.5f, budget}, {}, {12}, {}};
}

struct RelayCase {
    float budget;
    int relays;
};

class PreacherRelayTest : public ChannelStrikesTest, public ::testing::WithParamInterface<RelayCase> {};

// Three friends overlap the search circle and no enemy is near: a budget b relays to the first ⌈b⌉ of the
// table, each blast leaving its Magic domain (radius 1 × 1.5, 10 s) and effect with nobody hit.
TEST_P(PreacherRelayTest, RelaysSpendTheBudgetOneEach) {
    const RelayCase& c = GetParam();
    ChannelCaster();
    const Entity far = Target(kChannelCaster + float2(6.0f, 0.0f));
    const float2 p = kChannelCaster + float2(0.0f, 2.0f);
    for (const float2 offset : {float2(0.0f, 0.0f), float2(1.2f, 0.0f), float2(-1.2f, 0.0f)})
        Target<FriendForcesTag>(p + offset);
    Target<FriendForcesTag>(p + float2(0.0f, 1.6f));  // outside the search circle
    Setting(55, T::Preacher_FinalSkill, PreacherParams(c.budget));
    AbilityInstance instance = Enter();
    Step(instance, 0.1f);
    EXPECT_FALSE(instance.finishAbility);
    const std::vector<SpawnDomainEvent> domains = Domains();
    ASSERT_EQ(domains.size(), size_t(c.relays));
    const std::vector<SpawnEffectEvent> effects = Effects();
    ASSERT_EQ(effects.size(), size_t(c.relays));
    for (size_t i = 0; i < domains.size(); ++i) {
        EXPECT_EQ(domains[i].domainType, uint8_t(EDomainType::Magic));
        EXPECT_EQ(domains[i].elementType, 1);
        EXPECT_TRUE(domains[i].isFriend);
        EXPECT_TRUE(domains[i].effectShape.isCircle);
        EXPECT_FLOAT_EQ(domains[i].effectShape.float2Params.x, 1.5f);
        EXPECT_TRUE(domains[i].isFixedTime);
        EXPECT_FLOAT_EQ(domains[i].duration, 10.0f);
        EXPECT_NEAR(domains[i].point.y, p.y, 1e-4f);
        EXPECT_EQ(effects[i].id, 12);
        EXPECT_EQ(effects[i].color.w, 0.0f);
    }
    EXPECT_EQ(Count<DamageEvent>() + Count<MissEvent>(), 0);
    EXPECT_FLOAT_EQ(m_battle.Life(far), 100.0f);
}

INSTANTIATE_TEST_SUITE_P(ChannelStrikes, PreacherRelayTest,
                         ::testing::Values(RelayCase{2.0f, 2}, RelayCase{1.5f, 2}, RelayCase{0.5f, 1},
                                           RelayCase{0.0f, 0}, RelayCase{5.0f, 3}));

// Pulses at 0 and 1 within the 2 s channel: each strikes one of the two enemies near P at random and
// relays through the friend there again, so the friend gets a new domain every pulse; the finish at 2.
TEST_F(ChannelStrikesTest, PreacherPulsesStrikeARandomEnemyAndRelayEveryTime) {
    ChannelCaster();
    const float2 p = kChannelCaster + float2(0.0f, 2.0f);
    const Entity left = Target(p + float2(-0.8f, 0.0f));
    const Entity right = Target(p + float2(0.8f, 0.0f));
    const Entity friendly = Target<FriendForcesTag>(p + float2(0.0f, 0.9f));
    Setting(55, T::Preacher_FinalSkill, PreacherParams(1.0f));
    AbilityInstance instance = Enter();
    int pulses = 0;
    for (const float stateTimer : {0.1f, 0.5f, 1.0f, 1.5f, 2.0f}) {
        SCOPED_TRACE(stateTimer);
        const size_t before = Domains().size();
        Step(instance, stateTimer);
        EXPECT_EQ(instance.finishAbility, stateTimer >= 2.0f);
        const bool pulse = stateTimer == 0.1f || stateTimer == 1.0f || stateTimer == 2.0f;
        pulses += pulse ? 1 : 0;
        const std::vector<SpawnDomainEvent> domains = Domains();
        // The relay blast at the friend and the main blast at one enemy; the friend's blast of radius 0.5
        // reaches neither enemy.
        ASSERT_EQ(domains.size() - before, pulse ? 2u : 0u);
        EXPECT_EQ(HitsOn(left) + HitsOn(right), pulse ? 1 : 0);
        EXPECT_EQ(HitsOn(friendly), 0);
    }
    EXPECT_EQ(pulses, 3);
    const std::vector<SpawnDomainEvent> domains = Domains();
    EXPECT_EQ(std::count_if(domains.begin(), domains.end(),
                            [&](const SpawnDomainEvent& d) { return d.point == p + float2(0.0f, 0.9f); }),
              3);
}

// Aimed at its own position the preacher strikes 2 along +x; nobody at P, no friend, no blast at all.
TEST_F(ChannelStrikesTest, PreacherAimedAtItselfStrikesAlongX) {
    ChannelCaster();
    const Entity ahead = Target(kChannelCaster + float2(2.0f, 0.0f));
    const Entity above = Target(kChannelCaster + float2(0.0f, 2.0f));
    Setting(55, T::Preacher_FinalSkill, PreacherParams(0.0f));
    AbilityInstance instance = Enter(kChannelCaster);
    Step(instance, 0.1f);
    EXPECT_EQ(HitsOn(ahead), 1);
    EXPECT_EQ(HitsOn(above), 0);
    ASSERT_EQ(Domains().size(), 1u);
    EXPECT_EQ(Domains()[0].point, kChannelCaster + float2(2.0f, 0.0f));

    // Nobody in reach: no blast.
    m_battle.Em().DestroyEntity(ahead);
    AbilityInstance again = Enter(kChannelCaster);
    Step(again, 0.1f);
    EXPECT_EQ(Domains().size(), 1u);
    EXPECT_TRUE(Effects().empty());
}

}  // namespace
