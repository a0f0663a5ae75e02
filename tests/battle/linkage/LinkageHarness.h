#pragma once

#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "battle/combat/AfterBeginSimulationSystem.h"
#include "battle/combat/DestroyActionSystem.h"
#include "battle/linkage/LinkageEffectBuildingBlocks.h"
#include "battle/linkage/LinkageEffectFactory.h"
#include "battle/linkage/LinkageTriggerJob.h"
#include "battle/linkage/effects/LinkageEffectCatalogue.h"
#include "platform/ecs/Blob.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/NativeHashMap.h"
#include "platform/engine/Log.h"
#include "tests/battle/combat/CombatWorld.h"
#include "tests/battle/world/AbilityParamsBuilder.h"

// A linkage firing as the trigger job makes one (the procedures alone, or an installed effect through the
// dispatch), on a small battle: a player's owner, a trigger it made
// and a domain, the hub's target tables of the last frame, a settings record and buff settings made
// inline, templates under chosen ids, a generator of a fixed seed, the commands recorded and played on
// demand.
class LinkageHarness : public ::testing::Test, protected LinkageEffectBuildingBlocks {
public:
    // One level's parameters: f, i, p and b.
    struct Params {
        std::vector<float> f = {};
        std::vector<int32_t> i = {};
        std::vector<int32_t> p = {};
        std::vector<char> b = {};
    };

protected:
    using Entity = Ecs::Entity;
    using float2 = Ecs::Math::float2;

    LinkageHarness() : m_buffs(8, Ecs::Allocator::Persistent), m_templates(8, Ecs::Allocator::Persistent) {
        ResetLog();
        Slots::ResetSlots();
        LinkageEffectCatalogue::Install();
        m_job.linkageEffectUpdaterArchetype =
            Ecs::Archetype::Of<OwnerComp, IdentityComp, PropertyComp, LinkageEffectUpdateComp>();
        m_job.linkageEffectSettingMap =
            CoreData::SettingMap<LinkageEffectSetting>(8, Ecs::Allocator::Persistent);
    }
    ~LinkageHarness() override {
        m_job.linkageEffectSettingMap.Dispose();
        m_buffs.Dispose();
        m_templates.Dispose();
        Slots::ResetSlots();
        ResetLog();
    }

    // The player's unit that made the trigger, with energy 0 of 100.
    Entity Owner(float2 pos = {0.0f, -2.0f}) {
        m_owner = Friend(pos);
        return m_owner;
    }
    Entity Friend(float2 pos) {
        const Entity e = m_battle.Unit<FriendForcesTag>(pos);
        m_battle.Em().AddComponent(e, EnergyComp{0.0f, 100.0f});
        return e;
    }
    Entity Enemy(float2 pos) { return m_battle.Unit<EnemyForcesTag>(pos); }
    // A burst of the owner at `pos`: its firing property hits for 10 in the domain's element Fire.
    Entity Trigger(float2 pos, ShapeComp shape = ShapeComp(1.0f), float heading = 0.0f) {
        m_trigger = m_battle.Em().CreateEntity(
            Ecs::Archetype::Of<Ecs::Translation, OwnerComp, PropertyComp, ShapeComp, EulerAngle2D>());
        m_battle.Em().SetComponent(m_trigger, Ecs::Translation{{pos, 0.0f}});
        m_battle.Em().SetComponent(m_trigger, OwnerComp{m_owner});
        m_battle.Em().SetComponent(m_trigger, shape);
        m_battle.Em().SetComponent(m_trigger, EulerAngle2D{heading});
        m_triggerPos = pos;
        m_property = PropertyComp{};
        m_property.finalProperty.attackDamage = 10.0f;
        m_property.finalProperty.hitRate = 1.0f;
        m_property.finalProperty.elementType = uint8_t(m_element);
        return m_trigger;
    }
    // A player's Area domain of the element with the shape.
    Entity Domain(float2 pos, ShapeComp shape = ShapeComp(3.0f), float heading = 0.0f) {
        m_domainData =
            LinkageDomainData{uint8_t(m_element), uint8_t(EDomainType::Area), shape, true, 10.0f, {}};
        m_domain = m_battle.Em().CreateEntity(
            Ecs::Archetype::Of<Ecs::Translation, EulerAngle2D, LinkageDomainData, FriendForcesTag>());
        m_battle.Em().SetComponent(m_domain, Ecs::Translation{{pos, 0.0f}});
        m_battle.Em().SetComponent(m_domain, EulerAngle2D{heading});
        m_battle.Em().SetComponent(m_domain, m_domainData);
        m_domainPos = pos;
        return m_domain;
    }
    // A summon or shot template under `id`, its movement decaying as `canDecay`.
    Entity Template(int32_t id, bool canDecay = false) {
        const Entity prefab = m_battle.Em().CreateEntity(
            Ecs::Archetype::Of<Ecs::Prefab, Ecs::Translation, EulerAngle2D, PropertyComp, IdentityComp,
                               OwnerComp, SummonData, SimpleMovementComp>());
        m_battle.Em().SetComponent(prefab, SimpleMovementComp{canDecay, {}});
        m_templates.TryAdd(id, prefab);
        return prefab;
    }

    // The settings record of the effect `id` with one parameter set per level.
    const LinkageEffectSetting& Setting(int32_t id, const std::vector<Params>& levels) {
        m_setting = m_store.Create<LinkageEffectSetting>([&](Ecs::BlobBuilder& b, LinkageEffectSetting& s) {
            s.id = id;
            std::vector<AbilityParams> built;
            for (const Params& params : levels)
                built.push_back(BuildAbilityParams(b, params.f, params.i, params.p, params.b));
            s.paramsEachLevel = b.Array(std::span<const AbilityParams>(built));
        });
        m_job.linkageEffectSettingMap.Remove(id);
        m_job.linkageEffectSettingMap.TryAdd(id, m_setting);
        return m_setting.Value();
    }
    Ecs::BlobRef<BuffSetting> Buff(int32_t id, bool resetDuration = false, bool resetTriggerTimer = false) {
        const auto setting = m_store.Create<BuffSetting>([&](Ecs::BlobBuilder&, BuffSetting& s) {
            s.id = id;
            s.resetDurationTimer = resetDuration;
            s.resetTriggerTimer = resetTriggerTimer;
        });
        m_buffs.TryAdd(id, setting);
        return setting;
    }

    // Builds this frame's target tables and the bundle with a generator of `seed`.
    BaseComponentData& Data(uint32_t seed = 7) {
        m_battle.Step();
        m_ecb = Ecs::CommandBuffer::Create();
        m_data = AfterBeginSimulationSystem::s_baseComponentData.Complete(m_battle.Em(), 0.1f, 1.0f, m_ecb,
                                                                          m_battle.EventEntity());
        m_data.buffSettingMap = m_buffs;
        m_data.entityTemplateMap = m_templates;
        m_data.random = Ecs::Math::Random(seed);
        return m_data;
    }
    // The firing of the setting's parameter set `level` at the trigger, as the trigger job calls it.
    EffectFrame Frame(int level = 0) {
        const LinkageEffectSetting& setting = m_setting.Value();
        return EffectFrame{{setting.id, setting.paramsEachLevel[level], m_property, true, m_element, m_data,
                            m_ecb, m_data.random},
                           EDomainType::Area,
                           ELinkageTriggerType::Burst,
                           m_domain,
                           m_domainPos,
                           m_trigger,
                           m_triggerPos,
                           m_job.linkageEffectUpdaterArchetype};
    }
    // The installed effect of the setting's id, fired at `level` through the dispatch.
    void Linkage(int level = 0, ELinkageTriggerType triggerType = ELinkageTriggerType::Burst) {
        LinkageEffectFactory::Trigger(m_setting->id, level, m_property, m_element, EDomainType::Area,
                                      triggerType, m_domain, m_domainPos, m_trigger, m_triggerPos, m_job,
                                      m_job.ecb, m_job.baseComponentData.random);
    }

    // Plays what the procedures recorded; a fresh buffer takes the next ones.
    void Play() {
        m_ecb.Playback(m_battle.Em());
        m_ecb = Ecs::CommandBuffer::Create();
        m_data.ecb = m_ecb.AsParallelWriter();
    }
    template <class T>
    int Count() {
        return m_battle.template Count<T>();
    }
    template <class T>
    std::vector<Entity> All() {
        return m_battle.template All<T>();
    }
    template <class T>
    std::vector<T> Events() {
        std::vector<T> events;
        for (const Entity e : All<T>())
            events.push_back(m_battle.Get<T>(e));
        return events;
    }
    std::vector<BuffInstance> Buffs(Entity e) { return m_battle.Buffs(e); }

    EElementType m_element = EElementType::Fire;
    CombatWorld<DestroyActionSystem> m_battle;
    Ecs::BlobStore m_store;
    Ecs::NativeHashMap<int32_t, Ecs::BlobRef<BuffSetting>> m_buffs;
    Ecs::NativeHashMap<int32_t, Entity> m_templates;
    Ecs::BlobRef<LinkageEffectSetting> m_setting;
    Entity m_owner;
    Entity m_trigger;
    float2 m_triggerPos;
    Entity m_domain;
    float2 m_domainPos;
    LinkageDomainData m_domainData;
    PropertyComp m_property;
    LinkageTriggerJob m_job;
    BaseComponentData& m_data = m_job.baseComponentData;
    Ecs::CommandBuffer& m_ecb = m_job.ecb;
    Engine::LogCapture m_log;

private:
    struct Slots : LinkageEffectFactory {
        using LinkageEffectFactory::ResetSlots;
    };
};
