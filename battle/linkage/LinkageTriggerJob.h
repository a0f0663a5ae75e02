#pragma once

#include <cstdint>

#include "battle/world/BaseComponentData.h"
#include "battle/world/CoreData.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/SummonComponents.h"
#include "platform/ecs/BufferLookup.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/ComponentLookup.h"
#include "platform/ecs/NativeArray.h"
#include "platform/ecs/NativeMultiHashMap.h"
#include "platform/ecs/TypeSet.h"

// One frame's meeting of every domain with every trigger, on one worker. Effects fired from it reach
// the job for its archetype, settings and lookups.
struct LinkageTriggerJob {
    Ecs::NativeArray<Ecs::Entity>::ReadOnly domainArr;
    Ecs::NativeArray<Ecs::Entity>::ReadOnly triggerArr;
    Ecs::Archetype linkageEffectUpdaterArchetype;
    BaseComponentData baseComponentData;
    // The command buffer behind the bundle's writer, for the effects' structural changes.
    Ecs::CommandBuffer ecb;
    Ecs::NativeMultiHashMap<int32_t, Ecs::Math::int2> validLinkageInfoMap;  // key: (id, level) pairs
    CoreData::SettingMap<LinkageEffectSetting> linkageEffectSettingMap;
    Ecs::BufferLookup<EnchantBuffer> enchantBufferFromEntity;  // read only
    Ecs::BufferLookup<AlreadyEnchantBuffer> alreadyEnchantBufferFromEntity;
    Ecs::ComponentLookup<LinkageDomainData> domainDataFromEntity;  // read only
    Ecs::ComponentLookup<BurstLinkageTag> burstTagFromEntity;      // read only
    Ecs::ComponentLookup<SlashLinkageTag> slashTagFromEntity;      // read only
    Ecs::ComponentLookup<MannedEntityComp> mannedFromEntity;       // read only
    Ecs::ComponentLookup<DamageAfterDomainDestroyComp> damageAfterDomainDestroyFromEntity;
    bool isFriend = true;
};
