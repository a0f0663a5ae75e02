#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle/linkage/LinkageEffectFactory.h"
#include "battle/linkage/LinkageEffectUpdaterData.h"
#include "tests/battle/linkage/LinkageHarness.h"

// The buff every buff family's test grants.
constexpr int32_t kBuff = 30;

// The buff families' effects fired through the dispatch, and their updaters ticked frame by frame as
// the updater tick runs them: each tick first steps the world (the hub lists the last frame's events),
// then lets the test add this frame's cast starts and damages, runs the update, plays what it recorded
// and advances the updater's timer.
class BuffWatcherHarness : public LinkageHarness {
protected:
    // An owner with the trigger beside it in a domain around both; the effect's one parameter set.
    void Scene(ELinkageEffectType id, const Params& params) {
        Owner({0.0f, -1.0f});
        Trigger({0.0f, 0.0f}, ShapeComp(3.0f));
        Domain({0.0f, 0.0f}, ShapeComp(4.0f));
        Setting(int32_t(id), {params});
    }
    // Fires the effect in a fresh frame and plays what it recorded.
    void FireLinkage(int level = 0) {
        Data();
        m_job.domainDataFromEntity = m_battle.Em().GetComponentLookup<LinkageDomainData>(true);
        Linkage(level);
        Play();
    }
    std::vector<Entity> Updaters() { return All<LinkageEffectUpdateComp>(); }
    Entity Watched(Entity updater) {
        return m_battle.Em().GetBuffer<EntityStorageBuffer>(updater)[0].storageData.entity;
    }
    // The updater's component after one tick; `thisFrame` adds the frame's events before the update runs.
    template <class ThisFrame>
    LinkageEffectUpdateComp Tick(Entity updater, float dt, const ThisFrame& thisFrame, uint32_t seed = 7) {
        Data(seed);
        thisFrame();
        Ecs::EntityManager& em = m_battle.Em();
        LinkageEffectUpdateComp comp = em.GetComponent<LinkageEffectUpdateComp>(updater);
        PropertyComp property = em.GetComponent<PropertyComp>(updater);
        LinkageEffectUpdaterData updaterData;
        updaterData.linkageEffectSettingMap = m_job.linkageEffectSettingMap;
        LinkageEffectFactory::Update(updater, property, true, updaterData, comp, m_data, m_ecb,
                                     m_data.random);
        if (!comp.isCompleted)
            comp.timer += dt;
        em.SetComponent(updater, comp);
        Play();
        return comp;
    }
    LinkageEffectUpdateComp Tick(Entity updater, float dt = 0.1f) {
        return Tick(updater, dt, [] {});
    }

    // This frame's events, as the hub lists them.
    void Cast(Entity unit, const Ecs::BlobRef<AbilitySetting>& setting) {
        SpellEvent spell;
        spell.settingRef = setting;
        spell.self = unit;
        m_battle.Em().GetBuffer<SpellEventBuffer>(m_battle.EventEntity()).Add(SpellEventBuffer{spell});
    }
    void BlockedHit(Entity victim) {
        DamageEvent damage;
        damage.victim = victim;
        damage.isBlocked = true;
        m_battle.Em().GetBuffer<DamageEventBuffer>(m_battle.EventEntity()).Add(DamageEventBuffer{damage});
    }
    Ecs::BlobRef<AbilitySetting> Ability(int32_t id, EAbilityType type, float costEnergy = 0.0f) {
        return m_store.Create<AbilitySetting>([&](Ecs::BlobBuilder&, AbilitySetting& s) {
            s.id = id;
            s.abilityType = uint8_t(type);
            s.costEnergy = costEnergy;
        });
    }
    // The unit's instance of `buffId` marked as the buff system marks an ending buff.
    void EndBuff(Entity unit, int32_t buffId, bool interrupted) {
        auto buffs = m_battle.Em().GetBuffer<BuffBuffer>(unit);
        for (int i = 0; i < buffs.Length(); ++i)
            if (buffs[i].buffInstance.settingRef->id == buffId) {
                buffs[i].buffInstance.waitForDestroy = true;
                buffs[i].buffInstance.isInterrupt = interrupted;
            }
    }
    void RemoveBuffs(Entity unit) { m_battle.Em().GetBuffer<BuffBuffer>(unit).Clear(); }
};
