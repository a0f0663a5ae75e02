#pragma once

#include "battle/linkage/LinkageEffectFactory.h"
#include "battle/linkage/LinkageEffectUpdaterData.h"
#include "tests/battle/linkage/LinkageHarness.h"

// The harness with the updater job's tick, for effects that leave per-frame updaters.
class LinkageUpdaterHarness : public LinkageHarness {
protected:
    // One tick of an updater as the updater job runs it: a completed one is removed, any other runs its
    // family's update and ages by `dt`. Its component writes persist; commands wait for Play.
    void Tick(Entity updater, float dt = 0.25f) {
        Ecs::EntityManager& em = m_battle.Em();
        LinkageEffectUpdateComp comp = em.GetComponent<LinkageEffectUpdateComp>(updater);
        if (comp.isCompleted) {
            m_ecb.DestroyEntity(updater);
            return;
        }
        PropertyComp property = em.GetComponent<PropertyComp>(updater);
        LinkageEffectUpdaterData updaterData;
        updaterData.linkageEffectSettingMap = m_job.linkageEffectSettingMap;
        LinkageEffectFactory::Update(updater, property, true, updaterData, comp, m_data, m_ecb,
                                     m_data.random);
        comp.timer += dt;
        em.SetComponent(updater, comp);
    }
    // The only updater there is.
    Entity TheUpdater() {
        const std::vector<Entity> updaters = All<LinkageEffectUpdateComp>();
        EXPECT_EQ(updaters.size(), 1u);
        return updaters.empty() ? Entity() : updaters[0];
    }
};
