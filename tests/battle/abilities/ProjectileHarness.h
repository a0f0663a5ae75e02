#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "battle/presentation/PresentationKinds.h"
#include "battle/world/EntityDataKinds.h"
#include "platform/ecs/EngineTypes.h"
#include "tests/battle/abilities/AbilityHarness.h"

// Casts of behaviours that spawn from object templates: the templates carry every component the casts
// set, their side tag and the template colour kTemplateColour, so a cast that leaves the colour shows it.
template <class... Systems>
class ProjectileHarnessOf : public AbilityHarnessOf<Systems...> {
protected:
    using Entity = Ecs::Entity;
    using float2 = Ecs::Math::float2;
    static constexpr Ecs::Math::float4 kTemplateColour{0.25f, 0.25f, 0.25f, 0.25f};

    static void SetUpTestSuite() {
        RegisterEntityDataKinds();
        RegisterPresentationKinds();
    }
    ProjectileHarnessOf() : m_templates(8, Ecs::Allocator::Persistent) {}
    ~ProjectileHarnessOf() override { m_templates.Dispose(); }

    // A template under `key` with the summon's marks, `Components` (its side tag among them) and the two
    // buffers every durative carrier needs.
    template <class... Components>
    Entity Template(int32_t key) {
        Ecs::EntityManager& em = this->m_battle.Em();
        const Entity prefab =
            em.CreatePrefab(Ecs::Archetype::Of<Ecs::Translation, EulerAngle2D, PropertyComp, IdentityComp,
                                               OwnerComp, SummonData, Ecs::MaterialColor, Components...>());
        em.SetComponent(prefab, Ecs::MaterialColor{kTemplateColour});
        em.SetComponent(prefab, EulerAngle2D{33.0f});
        em.template AddBuffer<DurativeActionBuffer>(prefab);
        em.template AddBuffer<EntityStorageBuffer>(prefab);
        m_templates.TryAdd(key, prefab);
        return prefab;
    }
    // A straight mover's template, whose decay the launch keeps.
    template <class Side, class... Components>
    Entity MoverTemplate(int32_t key) {
        const Entity prefab = Template<Side, SimpleMovementComp, Components...>(key);
        this->m_battle.Em().SetComponent(prefab, SimpleMovementComp{true, {}});
        return prefab;
    }

    BaseComponentData& Frame(uint32_t seed = 7) {
        BaseComponentData& data = this->Data(seed);
        data.entityTemplateMap = m_templates;
        return data;
    }
    // One Spelling frame toward `aimPos`, played.
    AbilityInstance Cast(float2 aimPos, Entity aimTarget = {}, uint32_t seed = 7) {
        Frame(seed);
        AbilityInstance instance = this->Spelling();
        instance.aimPos = aimPos;
        instance.aimTarget = aimTarget;
        this->Update(instance);
        this->Play();
        return instance;
    }
    // One frame of the world, then the ability's every-frame watch in Idle, played.
    void Watch(AbilityInstance& instance) {
        Frame();
        this->Update(instance);
        this->Play();
    }

    // What the casts spawned (templates left out).
    std::vector<Entity> Spawned() { return this->m_battle.template All<SummonData>(); }
    Entity OnlySpawned() {
        const std::vector<Entity> spawned = Spawned();
        EXPECT_EQ(spawned.size(), 1u);
        return spawned.empty() ? Entity() : spawned[0];
    }
    std::vector<DurativeActionData> Actions(Entity e) {
        std::vector<DurativeActionData> actions;
        const auto buffer = this->m_battle.Em().template GetBuffer<DurativeActionBuffer>(e);
        for (int i = 0; i < buffer.Length(); ++i)
            actions.push_back(buffer[i].durativeActionData);
        return actions;
    }
    float2 Where(Entity e) { return this->m_battle.template Get<Ecs::Translation>(e).Value.xy(); }
    // The damage events the hub listed this frame, on `victim` only when given.
    int Damages(Entity victim = {}) {
        const auto damages =
            this->m_battle.Em().template GetBuffer<DamageEventBuffer>(this->m_battle.EventEntity());
        int count = 0;
        for (int i = 0; i < damages.Length(); ++i)
            count += victim.IsNull() || damages[i].eventData.victim == victim ? 1 : 0;
        return count;
    }

    Ecs::NativeHashMap<int32_t, Entity> m_templates;
};

// The contact record every mover carries, apart from its action.
inline void ExpectContactSettings(const DurativeActionData& a, int32_t settingId, float chanceToDo = -1.0f,
                                  bool detectOnly = false) {
    EXPECT_EQ(a.stopMode, uint8_t(EDurativeStopMode::Resident));
    EXPECT_EQ(a.duration, 0.0f);
    EXPECT_EQ(a.delay, 0.0f);
    EXPECT_TRUE(a.once);
    EXPECT_FLOAT_EQ(a.interval, 0.05f);
    EXPECT_FLOAT_EQ(a.chanceToDo, chanceToDo);
    EXPECT_EQ(a.detectOnly, detectOnly);
    EXPECT_FALSE(a.completed);
    EXPECT_EQ(a.triggerCount, 0);
    EXPECT_EQ(a.srcData.fromType, uint8_t(EFromType::Ability));
    EXPECT_EQ(a.srcData.id, settingId);
    EXPECT_EQ(a.srcData.index, 0);
    EXPECT_FALSE(a.actionData.isBurst);
    EXPECT_FALSE(a.actionData.isSlash);
    EXPECT_EQ(a.actionData.effectId, 0);
}

inline void ExpectEffectValue(const EffectValue& actual, const EffectValue& expected) {
    EXPECT_FLOAT_EQ(actual.effectRate, expected.effectRate);
    EXPECT_FLOAT_EQ(actual.elementRate, expected.elementRate);
    EXPECT_FLOAT_EQ(actual.abilityRatio, expected.abilityRatio);
    EXPECT_FLOAT_EQ(actual.maxLifeRate, expected.maxLifeRate);
}
