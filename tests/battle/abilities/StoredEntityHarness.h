#pragma once

#include <span>
#include <vector>

#include "battle/behaviour/AbilityUpdateSystem.h"
#include "tests/battle/abilities/AbilityHarness.h"

// Casts that create summons and remember them: a caster with an entity storage, summon templates under
// key 60 (carrying the pull it is given) and key 61 (a mover with a shape, for what gets a pull or a
// carrier tag added), curves by key, and frames that run one update and play its commands. The runtime
// runs too, for casters given an ability list.
class StoredEntityHarness : public AbilityHarnessOf<AbilityUpdateSystem> {
protected:
    StoredEntityHarness()
        : m_templates(2, Ecs::Allocator::Persistent), m_curves(2, Ecs::Allocator::Persistent) {
        const Entity pulling = m_battle.Em().CreatePrefab(
            Ecs::Archetype::Of<Ecs::Translation, EulerAngle2D, PropertyComp, IdentityComp, OwnerComp,
                               SummonData, SummonTag, FriendForcesTag, DurativeAttractComp>());
        m_battle.Em().AddBuffer<DurativeActionBuffer>(pulling);
        m_templates.TryAdd(60, pulling);
        const Entity mover = m_battle.Em().CreatePrefab(
            Ecs::Archetype::Of<Ecs::Translation, EulerAngle2D, PropertyComp, IdentityComp, OwnerComp,
                               SummonData, SummonTag, FriendForcesTag, ShapeComp, SimpleMovementComp>());
        m_battle.Em().AddBuffer<DurativeActionBuffer>(mover);
        m_templates.TryAdd(61, mover);
    }
    ~StoredEntityHarness() override {
        m_templates.Dispose();
        m_curves.Dispose();
    }

    template <class Side = FriendForcesTag>
    Entity StoringCaster(Ecs::Math::float2 pos = {0.0f, -6.0f}) {
        const Entity caster = Caster<Side>(pos);
        m_battle.Em().AddBuffer<EntityStorageBuffer>(caster);
        return caster;
    }
    void AddCurve(int32_t key, std::vector<float> samples) {
        m_curves.TryAdd(key, m_store.Create<BlobCurveData>([&](Ecs::BlobBuilder& b, BlobCurveData& c) {
            c.size = int32_t(samples.size()) - 1;
            c.array = b.Array(std::span<const float>(samples));
        }));
    }
    // This frame's bundle with the templates, curves and the living-proof archetype of a full battle.
    BaseComponentData& Bundle(uint32_t seed = 7) {
        BaseComponentData& data = Data(seed);
        data.entityTemplateMap = m_templates;
        data.blobCurveMap = m_curves;
        data.livingProofArchetype = Ecs::Archetype::Of<Ecs::Translation, LivingProof>();
        return data;
    }
    // One update at `stateTimer` in a new frame, its commands played; the entering flag is spent.
    void Frame(AbilityInstance& instance, float stateTimer, uint32_t seed = 7) {
        Bundle(seed);
        instance.stateTimer = stateTimer;
        Update(instance);
        instance.isEnterSpelling = false;
        Play();
    }
    // The pass after a finish or an interruption, as the runtime hands it over.
    void EndCast(AbilityInstance& instance, bool interrupted) {
        instance.state = uint8_t(AbilityInstance::State::Idle);
        instance.stateTimer = 0.0f;
        instance.finishAbility = false;
        instance.isExitSpelling = !interrupted;
        instance.isInterrupt = interrupted;
        Frame(instance, 0.0f);
        instance.isExitSpelling = false;
        instance.isInterrupt = false;
    }
    // The ability as the runtime holds it, mid-cast, in a frame of its own (and the next, which plays
    // what it recorded): removed from the unit when `remove`, else the unit dies first.
    void ThroughTheRuntime(AbilityInstance instance, bool remove) {
        m_battle.Em().AddBuffer<AbilityBuffer>(m_caster);
        instance.settingRef = m_setting;
        instance.isInit = true;
        instance.isDestroy = remove;
        m_battle.Em().GetBuffer<AbilityBuffer>(m_caster).Add({instance});
        if (!remove)
            m_battle.Em().RemoveComponent<LifeStateComp>(m_caster);
        m_battle.Step();
        m_battle.Step();
    }
    void Destroy(AbilityInstance& instance) {
        Bundle();
        const AbilitySetting& setting = m_setting.Value();
        RefreshAbility(EAbilityState::Destroy, 0.1f, m_caster, true, m_property,
                       m_property.finalProperty.elementType, instance, setting, setting.paramsEachLevel[0],
                       m_data, m_ecb, m_data.random);
        Play();
    }
    std::vector<StorageData> Storage() {
        std::vector<StorageData> entries;
        const auto buffer = m_battle.Em().GetBuffer<EntityStorageBuffer>(m_caster);
        for (int i = 0; i < buffer.Length(); ++i)
            entries.push_back(buffer[i].storageData);
        return entries;
    }
    // The entries of this setting, in storage order.
    std::vector<StorageData> Mine() {
        std::vector<StorageData> mine;
        for (const StorageData& entry : Storage())
            if (entry.srcData.fromType == uint8_t(EFromType::Ability) && entry.srcData.id == m_setting->id &&
                entry.directSrcType == uint8_t(EStorageDirectSrcType::Ability))
                mine.push_back(entry);
        return mine;
    }
    std::vector<Entity> Summons() { return m_battle.All<SummonTag>(); }
    // The records of every entity carrying T (events of this frame, triggers so far).
    template <class E>
    std::vector<E> Records() {
        std::vector<E> records;
        for (const Entity e : m_battle.All<E>())
            records.push_back(m_battle.Get<E>(e));
        return records;
    }
    bool Exists(Entity e) { return m_battle.Em().Exists(e); }

    Ecs::NativeHashMap<int32_t, Entity> m_templates;
    Ecs::NativeHashMap<int32_t, Ecs::BlobRef<BlobCurveData>> m_curves;
};
