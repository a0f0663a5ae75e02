#pragma once

#include <cstdint>

#include "battle/world/CoreData.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/SummonComponents.h"
#include "platform/ecs/BufferLookup.h"
#include "platform/ecs/ComponentLookup.h"

// What the updater tick hands to every per-frame linkage effect update, beside the tick's bundle.
struct LinkageEffectUpdaterData {
    CoreData::SettingMap<LinkageEffectSetting> linkageEffectSettingMap;
    Ecs::BufferLookup<EnchantBuffer> enchantBufferFromEntity;  // read only
    Ecs::BufferLookup<AlreadyEnchantBuffer> alreadyEnchantBufferFromEntity;
    Ecs::ComponentLookup<LinkageDomainData> domainDataFromEntity;                           // read only
    Ecs::ComponentLookup<BurstLinkageTag> burstTagFromEntity;                               // read only
    Ecs::ComponentLookup<SlashLinkageTag> slashTagFromEntity;                               // read only
    Ecs::ComponentLookup<MannedEntityComp> mannedFromEntity;                                // read only
    Ecs::ComponentLookup<DamageAfterDomainDestroyComp> damageAfterDomainDestroyFromEntity;  // read only here
    bool isFriend = true;
};
