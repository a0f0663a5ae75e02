#pragma once

#include <cstdint>
#include <vector>

#include "battle/linkage/LinkageEffectUpdaterData.h"
#include "battle/linkage/TriggerGrid.h"
#include "battle/world/BaseComponentData.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/NativeArray.h"
#include "platform/ecs/NativeMultiHashMap.h"
#include "platform/ecs/TypeSet.h"

// One frame's meeting of every domain with every trigger, on one worker. Effects fired from it reach
// the job for its archetype, settings and lookups: those of the updates, except that a domain's parting
// strike may be written here.
struct LinkageTriggerJob : LinkageEffectUpdaterData {
    // The meetings of one run that enchant passing summons: each (summon, id) pair fires once a frame,
    // and a summon's two enchant buffers are added once a frame.
    class EnchantSet {
    public:
        void Clear(int capacity);
        // False when the pair was already there.
        bool Add(Ecs::Entity trigger, int32_t linkageId);
        // False when the summon's buffers were already added in this run.
        bool AddBuffered(Ecs::Entity trigger);

    private:
        std::vector<Ecs::Math::int2> m_pairs;
        std::vector<int32_t> m_buffered;
    };

    // Every domain against the triggers that may reach it, domains and triggers in array order: the
    // meetings and their order are those of every domain against every trigger.
    void Run();

    Ecs::NativeArray<Ecs::Entity>::ReadOnly domainArr;
    Ecs::NativeArray<Ecs::Entity>::ReadOnly triggerArr;
    Ecs::Archetype linkageEffectUpdaterArchetype;
    BaseComponentData baseComponentData;
    // The command buffer behind the bundle's writer, for the effects' structural changes.
    Ecs::CommandBuffer ecb;
    Ecs::NativeMultiHashMap<int32_t, Ecs::Math::int2> validLinkageInfoMap;  // key: (id, level) pairs

private:
    // The triggers' places and reaches, by their grid.
    struct Near {
        std::vector<Ecs::Math::float2> positions;
        std::vector<float> reaches;
        TriggerGrid grid;
        std::vector<int> candidates;

        void Build(const LinkageTriggerJob& job);
    };
    void RunDomain(Ecs::Entity domain, EnchantSet& enchantSet, Near& near);
};
