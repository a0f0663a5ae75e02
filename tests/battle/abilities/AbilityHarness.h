#pragma once

#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "battle/abilities/AbilityCatalogue.h"
#include "battle/abilities/AbilityFrame.h"
#include "battle/behaviour/AbilityFactory.h"
#include "battle/combat/AfterBeginSimulationSystem.h"
#include "platform/ecs/Blob.h"
#include "platform/ecs/NativeHashMap.h"
#include "platform/engine/Log.h"
#include "tests/battle/combat/CombatWorld.h"
#include "tests/battle/world/AbilityParamsBuilder.h"

// A seed whose first draw misses a unit that dodges everything (hit chance floored at 0.2) and one whose
// first draw lands.
inline constexpr uint32_t kMissSeed = 123456789;
inline constexpr uint32_t kHitSeed = 987654321;

// One level's parameters: fp, ip, pf and bp.
struct AbilityLevelParams {
    std::vector<float> fp;
    std::vector<int32_t> ip;
    std::vector<int32_t> pf;
    std::vector<char> bp;
};

// One behaviour entry called as the ability job calls it, on a caster and targets of a small battle: the
// hub's target tables of the last frame, settings and buff settings made inline, a generator of a fixed
// seed, the instance's state and flags stepped by the test, the commands recorded and played on demand.
// `Systems` join the battle's frame for tests that follow what the entries leave behind.
template <class... Systems>
class AbilityHarnessOf : public ::testing::Test, protected AbilityFrame, protected AbilityFactory {
public:
    using Params = AbilityLevelParams;

protected:
    using Entity = Ecs::Entity;
    using float2 = Ecs::Math::float2;

    AbilityHarnessOf() : m_buffs(8, Ecs::Allocator::Persistent) {
        ResetLog();
        ResetBehaviours();
        AbilityCatalogue::Install();
    }
    ~AbilityHarnessOf() override {
        m_buffs.Dispose();
        ResetBehaviours();
        ResetLog();
    }

    // A caster at `pos` that hits every blow for its attack damage 10 of element Water.
    template <class Side = FriendForcesTag>
    Entity Caster(float2 pos = {0.0f, -6.0f}) {
        const Entity e = m_battle.template Unit<Side>(pos);
        PropertyComp property;
        property.finalProperty.attackDamage = 10.0f;
        property.finalProperty.hitRate = 1.0f;
        property.finalProperty.elementType = 1;
        m_battle.Em().SetComponent(e, property);
        m_caster = e;
        m_property = property;
        return e;
    }
    template <class Side = EnemyForcesTag>
    Entity Target(float2 pos) {
        return m_battle.template Unit<Side>(pos);
    }

    const AbilitySetting& Setting(int32_t id, EAbilityTemplateType type, const Params& params) {
        m_setting = m_store.Create<AbilitySetting>([&](Ecs::BlobBuilder& b, AbilitySetting& s) {
            s.id = id;
            s.abilityTemplate = type;
            const AbilityParams level = BuildAbilityParams(b, params.fp, params.ip, params.pf, params.bp);
            s.paramsEachLevel = b.Array(std::span<const AbilityParams>(&level, 1));
        });
        return m_setting.Value();
    }
    void Buff(int32_t id, bool resetDuration = false, bool resetTriggerTimer = false,
              bool resetTrigger = false) {
        m_buffs.TryAdd(id, m_store.Create<BuffSetting>([&](Ecs::BlobBuilder&, BuffSetting& s) {
            s.id = id;
            s.resetDurationTimer = resetDuration;
            s.resetTriggerTimer = resetTriggerTimer;
            s.resetTrigger = resetTrigger;
        }));
    }

    // Builds this frame's target tables and the bundle with a generator of `seed`.
    BaseComponentData& Data(uint32_t seed = 7) {
        m_battle.Step();
        m_ecb = Ecs::CommandBuffer::Create();
        m_data = AfterBeginSimulationSystem::s_baseComponentData.Complete(m_battle.Em(), 0.1f, 1.0f, m_ecb,
                                                                          m_battle.EventEntity());
        m_data.buffSettingMap = m_buffs;
        m_data.random = Ecs::Math::Random(seed);
        m_property = m_battle.Em().template GetComponent<PropertyComp>(m_caster);
        return m_data;
    }

    // The update entry of the setting's template in the given state.
    void Update(AbilityInstance& instance, float deltaTime = 0.1f) {
        const AbilitySetting& setting = m_setting.Value();
        AbilityFactory::RefreshAbility(EAbilityState::Update, deltaTime, m_caster,
                                       m_battle.Em().template HasComponent<FriendForcesTag>(m_caster),
                                       m_property, m_property.finalProperty.elementType, instance, setting,
                                       setting.paramsEachLevel[0], m_data, m_ecb, m_data.random);
    }
    static AbilityInstance Spelling(bool enter = true, float stateTimer = 0.1f) {
        AbilityInstance instance;
        instance.state = uint8_t(AbilityInstance::State::Spelling);
        instance.isEnterSpelling = enter;
        instance.stateTimer = stateTimer;
        return instance;
    }

    // Plays what the entries recorded; a fresh buffer takes the next ones.
    void Play() {
        m_ecb.Playback(m_battle.Em());
        m_ecb = Ecs::CommandBuffer::Create();
        m_data.ecb = m_ecb.AsParallelWriter();
    }
    template <class T>
    int Count() {
        return m_battle.template Count<T>();
    }
    std::vector<SpawnEffectEvent> Effects() {
        std::vector<SpawnEffectEvent> effects;
        auto query = m_battle.Em().CreateQuery(Ecs::QueryDesc().All<SpawnEffectEvent>());
        for (const Entity e : query.Entities())
            effects.push_back(m_battle.Em().template GetComponent<SpawnEffectEvent>(e));
        return effects;
    }
    std::vector<BuffInstance> Buffs(Entity e) { return m_battle.Buffs(e); }

    CombatWorld<Systems...> m_battle;
    Ecs::BlobStore m_store;
    Ecs::NativeHashMap<int32_t, Ecs::BlobRef<BuffSetting>> m_buffs;
    Ecs::BlobRef<AbilitySetting> m_setting;
    Entity m_caster;
    PropertyComp m_property;
    Ecs::CommandBuffer m_ecb;
    BaseComponentData m_data;
    Engine::LogCapture m_log;
};

using AbilityHarness = AbilityHarnessOf<>;
