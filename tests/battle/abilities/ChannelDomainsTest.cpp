#include "battle/abilities/ChannelDomains.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/battle/abilities/AbilityHarness.h"

namespace {

using T = EAbilityTemplateType;
using float2 = Ecs::Math::float2;

constexpr float2 kCaster{0.0f, -6.0f};

// A caster whose domains grow by half again, with a storage for its living proofs.
class ChannelDomainsTest : public AbilityHarness {
protected:
    Entity ChannelCaster() {
        const Entity caster = Caster(kCaster);
        PropertyComp property = m_battle.Get<PropertyComp>(caster);
        property.finalProperty.linkageAreaScalePower = 0.5f;
        m_battle.Em().SetComponent(caster, property);
        m_battle.Em().AddBuffer<EntityStorageBuffer>(caster);
        return caster;
    }
    // One update at `stateTimer` in a new frame, its commands played.
    void Frame(AbilityInstance& instance, float stateTimer) {
        // As the buff system makes it when the battle's systems are all there.
        Data().livingProofArchetype = Ecs::Archetype::Of<Ecs::Translation, LivingProof>();
        instance.stateTimer = stateTimer;
        Update(instance);
        instance.isEnterSpelling = false;
        Play();
    }
    std::vector<StorageData> Storage() {
        std::vector<StorageData> entries;
        const auto buffer = m_battle.Em().GetBuffer<EntityStorageBuffer>(m_caster);
        for (int i = 0; i < buffer.Length(); ++i)
            entries.push_back(buffer[i].storageData);
        return entries;
    }
    // The one domain request and the one living proof it depends on.
    Entity Proof(float radius) {
        EXPECT_EQ(Count<SpawnDomainEvent>(), 1);
        const Entity request =
            m_battle.Em().CreateQuery(Ecs::QueryDesc().All<SpawnDomainEvent>()).FirstEntity();
        const SpawnDomainEvent domain = m_battle.Get<SpawnDomainEvent>(request);
        EXPECT_EQ(domain.domainType, uint8_t(EDomainType::Area));
        EXPECT_EQ(domain.elementType, 1);
        EXPECT_TRUE(domain.isFriend);
        EXPECT_EQ(domain.point, kCaster);
        EXPECT_TRUE(domain.effectShape.isCircle);
        EXPECT_FLOAT_EQ(domain.effectShape.float2Params.x, radius * 1.5f);
        EXPECT_FALSE(domain.isFixedTime);
        const std::vector<StorageData> storage = Storage();
        EXPECT_EQ(storage.size(), 1u);
        if (storage.empty())
            return Entity();
        EXPECT_EQ(storage[0].entity, domain.dependency);
        EXPECT_EQ(storage[0].useType, uint8_t(EStorageUseType::LivingProof));
        EXPECT_EQ(storage[0].directSrcType, uint8_t(EStorageDirectSrcType::Ability));
        EXPECT_EQ(storage[0].srcData.id, m_setting->id);
        EXPECT_TRUE(m_battle.Em().HasComponent<LivingProof>(domain.dependency));
        return domain.dependency;
    }
    std::vector<int32_t> BuffIds(Entity e) {
        std::vector<int32_t> ids;
        for (const BuffInstance& buff : Buffs(e))
            ids.push_back(buff.settingRef->id);
        return ids;
    }
};

// Pulses fall due on stateTimer from the first frame, one a period (one per update when behind), the last
// in the finishing update. Only allies overlapping the unscaled radius 2 take part (not the caster, not
// one inside the larger domain only): each strikes round itself, gets the valued buff and shows the
// effect, with or without an enemy.
TEST_F(ChannelDomainsTest, EulerPulsesThroughAlliesInsideTheUnscaledRadius) {
    ChannelCaster();
    const Entity inside = Target<FriendForcesTag>(kCaster + float2(2.4f, 0.0f));
    const Entity outside = Target<FriendForcesTag>(kCaster + float2(-2.6f, 0.0f));
    const Entity lonely = Target<FriendForcesTag>(kCaster + float2(0.0f, 2.3f));
    const Entity nearInside = Target(kCaster + float2(3.4f, 0.0f));
    const Entity nearOutside = Target(kCaster + float2(-3.6f, 0.0f));
    Buff(301);
    Buff(302);
    // fp: ratio, rates, cast 5, radius 2, period 1, strike radius 1, ally buff rates.
    Setting(65, T::Euler_FinalSkill,
            {{1.0f, 1.0f, 0.0f, 5.0f, 2.0f, 1.0f, 1.0f, 0.4f, 0.2f}, {301, 302}, {9}, {}});
    AbilityInstance instance = Spelling();
    float blow = 0.0f;
    int previous = 0;  // pulses; the effect requests of a frame go with the next frame
    const struct {
        float stateTimer;
        int pulses;  // so far
        bool finished;
    } frames[] = {{0.1f, 1, false}, {0.6f, 1, false}, {1.0f, 2, false}, {1.9f, 2, false}, {2.0f, 3, false},
                  {4.2f, 4, false}, {4.3f, 5, false}, {4.9f, 5, false}, {5.0f, 6, true}};
    for (const auto& frame : frames) {
        SCOPED_TRACE(frame.stateTimer);
        Frame(instance, frame.stateTimer);
        EXPECT_EQ(instance.finishAbility, frame.finished);
        const std::vector<SpawnEffectEvent> effects = Effects();
        ASSERT_EQ(effects.size(), size_t(frame.pulses - previous) * 2) << "one effect at each ally inside";
        int atInside = 0, atLonely = 0;
        for (const SpawnEffectEvent& effect : effects) {
            EXPECT_EQ(effect.id, 9);
            atInside += effect.point == kCaster + float2(2.4f, 0.0f);
            atLonely += effect.point == kCaster + float2(0.0f, 2.3f);
            EXPECT_EQ(effect.color.w, 0.0f);
        }
        EXPECT_EQ(atInside, frame.pulses - previous);
        EXPECT_EQ(atLonely, frame.pulses - previous);
        previous = frame.pulses;
        if (frame.stateTimer == 0.1f) {
            Proof(2.0f);
            blow = 100.0f - m_battle.Life(nearInside);
            EXPECT_FLOAT_EQ(blow, 10.0f) << "attack 10 at rate fp1 1, no element damage";
        }
        EXPECT_FLOAT_EQ(m_battle.Life(nearInside), 100.0f - blow * float(frame.pulses));
    }
    EXPECT_FLOAT_EQ(m_battle.Life(nearOutside), 100.0f);
    EXPECT_EQ(BuffIds(nearInside), std::vector<int32_t>{302});
    EXPECT_TRUE(Buffs(nearOutside).empty());
    for (const Entity ally : {inside, lonely}) {
        const std::vector<BuffInstance> buffs = Buffs(ally);
        ASSERT_EQ(buffs.size(), 1u);
        EXPECT_EQ(buffs[0].settingRef->id, 301);
        EXPECT_FLOAT_EQ(buffs[0].effectValue.effectRate, 0.4f);
        EXPECT_FLOAT_EQ(buffs[0].effectValue.elementRate, 0.2f);
        EXPECT_FLOAT_EQ(buffs[0].effectValue.abilityRatio, 1.0f);
        EXPECT_EQ(buffs[0].elementType, 1);
        EXPECT_FLOAT_EQ(buffs[0].property.attackDamage, 10.0f);
    }
    EXPECT_TRUE(Buffs(outside).empty());
    EXPECT_TRUE(Buffs(m_caster).empty());
}

struct FrozenCase {
    const char* name;
    float castTime;
    std::vector<float> stateTimers;
    int pulses;
};

void PrintTo(const FrozenCase& c, std::ostream* os) {
    *os << c.name;
}

class FrozenWarriorTest : public ChannelDomainsTest, public ::testing::WithParamInterface<FrozenCase> {};

// The frozen warrior buffs itself and shows its effect for as long as the proof on entering; its pulses
// fall due a period after the start and strike round the caster within the unscaled radius 1.5, stamping
// buff ip1, then ip0, on each hit. The pass after the finish takes the proof away.
TEST_P(FrozenWarriorTest, PulsesRoundItselfAPeriodAfterTheStart) {
    const FrozenCase& c = GetParam();
    ChannelCaster();
    const Entity in = Target(kCaster + float2(1.4f, 0.0f));
    const Entity out = Target(kCaster + float2(-2.1f, 0.0f));  // inside the domain of radius 2.25 only
    Buff(401);
    Buff(402);
    Buff(403);
    Setting(17, T::FrozenWarrior_FinalSkill,
            {{1.0f, 1.0f, 0.0f, 1.5f, 1.0f, c.castTime}, {401, 402, 403}, {7}, {}});
    AbilityInstance instance = Spelling();
    Entity proof;
    for (const float stateTimer : c.stateTimers) {
        SCOPED_TRACE(stateTimer);
        Frame(instance, stateTimer);
        EXPECT_EQ(instance.finishAbility, stateTimer >= c.castTime);
        if (!proof.IsNull())
            continue;
        proof = Proof(1.5f);
        EXPECT_EQ(BuffIds(m_caster), std::vector<int32_t>{403});
        const std::vector<SpawnEffectEvent> effects = Effects();
        ASSERT_EQ(effects.size(), 1u);
        EXPECT_EQ(effects[0].id, 7);
        EXPECT_EQ(effects[0].point, kCaster);
        EXPECT_EQ(effects[0].recycleType, uint8_t(EEffectRecycleType::DependOnEntity));
        EXPECT_EQ(effects[0].dependency, proof);
        EXPECT_EQ(effects[0].color, Ecs::Math::float4(0.0f, 0.0f, 0.0f, 0.0f));
    }
    EXPECT_EQ(100.0f - m_battle.Life(in) > 0.0f, c.pulses > 0);
    const std::vector<int32_t> hitBuffs =
        c.pulses > 0 ? std::vector<int32_t>{402, 401} : std::vector<int32_t>{};
    EXPECT_EQ(BuffIds(in), hitBuffs);
    EXPECT_FLOAT_EQ(m_battle.Life(out), 100.0f);
    EXPECT_TRUE(Buffs(out).empty());

    instance.isExitSpelling = true;
    Frame(instance, 0.0f);
    EXPECT_FALSE(m_battle.Em().Exists(proof));
    EXPECT_TRUE(Storage().empty());
}

INSTANTIATE_TEST_SUITE_P(ChannelDomains, FrozenWarriorTest,
                         ::testing::Values(FrozenCase{"FinishesBeforeItsFirstPulse", 0.5f, {0.1f, 0.5f}, 0},
                                           FrozenCase{
                                               "TwoPulses", 2.5f, {0.1f, 0.9f, 1.0f, 1.5f, 2.0f, 2.5f}, 2}),
                         [](const ::testing::TestParamInfo<FrozenCase>& info) { return info.param.name; });

enum class Ending { Exit, Interrupt, Destroy };

std::string EndingName(Ending ending) {
    switch (ending) {
        case Ending::Exit:
            return "Exit";
        case Ending::Interrupt:
            return "Interrupt";
        case Ending::Destroy:
            return "Destroy";
    }
    return "?";
}

class ChannelEndingTest : public ChannelDomainsTest, public ::testing::WithParamInterface<Ending> {};

// However the channel ends, every stored entry of this ability goes, whatever its use, with its entity;
// another ability's entry stays.
TEST_P(ChannelEndingTest, ClearsThisAbilitysStorage) {
    const Entity caster = ChannelCaster();
    const AbilitySetting& setting = Setting(
        65, T::Euler_FinalSkill, {{1.0f, 1.0f, 0.0f, 5.0f, 2.0f, 1.0f, 1.0f, 0.4f, 0.2f}, {0, 0}, {0}, {}});
    AbilityInstance instance = Spelling();
    Frame(instance, 0.1f);
    const Entity proof = Proof(2.0f);
    // Entries of entities without a position leave the storage by themselves.
    const Entity kept = m_battle.Em().CreateEntity(Ecs::Archetype::Of<Ecs::Translation>());
    const Entity stored = m_battle.Em().CreateEntity(Ecs::Archetype::Of<Ecs::Translation>());
    m_battle.Em().GetBuffer<EntityStorageBuffer>(caster).Add(
        {StorageData{Source(setting), stored, uint8_t(EStorageDirectSrcType::Ability), 0,
                     uint8_t(EStorageUseType::CacheEntity)}});
    m_battle.Em().GetBuffer<EntityStorageBuffer>(caster).Add(
        {StorageData{SourceData{uint8_t(EFromType::Ability), 66, 0}, kept,
                     uint8_t(EStorageDirectSrcType::Ability), 0, uint8_t(EStorageUseType::LivingProof)}});

    Data();
    instance.state = uint8_t(AbilityInstance::State::Idle);
    switch (GetParam()) {
        case Ending::Exit:
            instance.isExitSpelling = true;
            Update(instance);
            break;
        case Ending::Interrupt:
            instance.isInterrupt = true;
            Update(instance);
            break;
        case Ending::Destroy:
            RefreshAbility(EAbilityState::Destroy, 0.1f, caster, true, m_property, 1, instance, setting,
                           setting.paramsEachLevel[0], m_data, m_ecb, m_data.random);
            break;
    }
    Play();
    EXPECT_FALSE(m_battle.Em().Exists(proof));
    EXPECT_FALSE(m_battle.Em().Exists(stored));
    EXPECT_TRUE(m_battle.Em().Exists(kept));
    const std::vector<StorageData> storage = Storage();
    ASSERT_EQ(storage.size(), 1u);
    EXPECT_EQ(storage[0].entity, kept);
    EXPECT_EQ(Count<SpawnDomainEvent>(), 1) << "no new domain";
}

INSTANTIATE_TEST_SUITE_P(ChannelDomains, ChannelEndingTest,
                         ::testing::Values(Ending::Exit, Ending::Interrupt, Ending::Destroy),
                         [](const ::testing::TestParamInfo<Ending>& info) { return EndingName(info.param); });

}  // namespace
