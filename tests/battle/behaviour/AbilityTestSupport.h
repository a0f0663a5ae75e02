#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "battle/behaviour/AbilityFactory.h"
#include "battle/behaviour/AbilityInstanceExtensions.h"
#include "battle/world/CoreDataRecords.h"
#include "platform/ecs/Blob.h"
#include "tests/battle/behaviour/BehaviourWorld.h"

// The template the suites give their test abilities.
inline constexpr auto kKnight = EAbilityTemplateType::DarkKnight_BasicAttack;

// One call of a test behaviour, as the behaviour saw its record.
struct AbilityCall {
    AbilityFactory::EAbilityState entry;
    Ecs::Entity self;
    int32_t abilityId;
    uint8_t state;
    bool isBeginSpell, isEnterSpelling, isExitSpelling, isInterrupt;
    float stateTimer;
    int paramsCount;  // length of the level's int list
    uint32_t draw;    // one draw from the job's generator
};

// Test behaviours in the dispatch table's slots. Every entry records its call; the update entry then
// runs `s_onUpdate`, which a test may set.
class AbilityTestBehaviours : public AbilityFactory {
public:
    static inline std::vector<AbilityCall> s_calls;
    static inline std::function<void(AbilityInstance&, BaseComponentData&)> s_onUpdate;

    static void Install(EAbilityTemplateType type) {
        SetBehaviour(type, {&Record<EAbilityState::Init>, &Record<EAbilityState::Destroy>,
                            &Record<EAbilityState::Update>});
    }
    static void Reset() {
        ResetBehaviours();
        s_calls.clear();
        s_onUpdate = nullptr;
    }

private:
    template <EAbilityState Entry>
    static void Record(float, Ecs::Entity self, bool, PropertyComp&, uint8_t, AbilityInstance& instance,
                       const AbilitySetting& setting, const AbilityParams& params, BaseComponentData& data,
                       Ecs::CommandBuffer&, Ecs::Math::Random& random) {
        s_calls.push_back({Entry, self, setting.id, instance.state, instance.isBeginSpell,
                           instance.isEnterSpelling, instance.isExitSpelling, instance.isInterrupt,
                           instance.stateTimer, params.intParams.Length(), random.NextUInt()});
        if (Entry == EAbilityState::Update && s_onUpdate)
            s_onUpdate(instance, data);
    }
};

// A battle whose units cast abilities built here; the dispatch table holds the test behaviours.
class AbilityTest : public ::testing::Test {
protected:
    using Entity = Ecs::Entity;
    using float2 = Ecs::Math::float2;

    AbilityTest() { AbilityTestBehaviours::Reset(); }
    ~AbilityTest() override {
        AbilityTestBehaviours::Reset();
        Ecs::Math::Random::SetSeedSource(nullptr);
    }

    // A setting with the given id and template, a 2 s cooldown and no cast or recovery time, changed
    // by `edit`.
    Ecs::BlobRef<AbilitySetting> Setting(int32_t id, EAbilityTemplateType type,
                                         const std::function<void(AbilitySetting&)>& edit = {}) {
        return m_store.Create<AbilitySetting>([&](Ecs::BlobBuilder&, AbilitySetting& s) {
            s.id = id;
            s.abilityTemplate = type;
            s.cooldown = 2.0f;
            if (edit)
                edit(s);
        });
    }
    // A unit carrying the abilities of `settings` in order, 50 of 100 energy and zeroed properties.
    Entity Caster(BehaviourWorld& battle, std::vector<Ecs::BlobRef<AbilitySetting>> settings,
                  bool isFriend = true) {
        const Entity e = battle.Unit({0.0f, -5.0f}, isFriend);
        auto buffer = battle.Em().AddBuffer<AbilityBuffer>(e);
        for (const auto& setting : settings) {
            AbilityInstance instance;
            instance.settingRef = setting;
            buffer.Add(AbilityBuffer{instance});
        }
        battle.Em().AddComponent(e, PropertyComp{});
        battle.Em().AddComponent(e, EnergyComp{50.0f, 100.0f});
        return e;
    }
    // The state machine's choice: the unit casts `abilityId` at `targetPos` from the next frame on.
    void Cast(BehaviourWorld& battle, Entity e, int32_t abilityId, float2 targetPos = {0.0f, 0.0f}) {
        battle.Em().RemoveComponent<IdleState>(e);
        SpellState spell;
        spell.abilityId = abilityId;
        spell.targetPos = targetPos;
        battle.Em().AddComponent(e, spell);
        battle.Em().SetComponent(
            e, SharedStateComp{0.0f, false, false, StateSystem::StateTypeIndex<SpellState>()});
    }
    AbilityInstance Ability(BehaviourWorld& battle, Entity e, int index) {
        return battle.Em().GetBuffer<AbilityBuffer>(e)[index].abilityInstance;
    }

    Ecs::BlobStore m_store;
};
