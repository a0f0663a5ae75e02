#pragma once

#include <cstdint>

#include "battle/world/Area.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/CoreData.h"
#include "battle/world/ECSUtility.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/EntityManager.h"
#include "platform/ecs/NativeList.h"
#include "platform/ecs/Random.h"

// What the action consumers (durative, on-destroy and arrival actions) read and write in one frame:
// this frame's target tables, the buff settings, the linkage archetypes, the lookups of the units they
// reach, the begin-simulation command buffer and one generator for the frame. They run on one worker.
struct ActionContext {
    using float2 = Ecs::Math::float2;

    struct Side {
        const ECSUtility::TargetMap* map = nullptr;
        ECSUtility::TargetArray array;
    };

    Area colliderArea;
    Side friends;
    Side enemies;
    CoreData::SettingMap<BuffSetting> buffSettingMap;
    Ecs::Archetype burstArchetype;
    Ecs::Archetype slashArchetype;
    Ecs::ComponentLookup<Ecs::Translation> posFromEntity;
    Ecs::ComponentLookup<LifeStateComp> lifeFromEntity;
    Ecs::BufferLookup<ShieldBuffer> shieldBufferFromEntity;
    Ecs::BufferLookup<BuffBuffer> buffBufferFromEntity;
    Ecs::ComponentLookup<PropertyComp> propertyFromEntity;
    Ecs::ComponentLookup<FriendForcesTag> friendTagFromEntity;
    Ecs::ComponentLookup<MovementComp> movementFromEntity;
    Ecs::ComponentLookup<SimpleMovementComp> simpleMovementFromEntity;
    Ecs::ComponentLookup<FixTag> fixTagFromEntity;
    ActionData::Writer ecb;
    Ecs::Math::Random random;

    // Main thread: the frame's tables and a generator from a fresh seed.
    static ActionContext Create(const Ecs::EntityManager& em, const Area& colliderArea,
                                Ecs::CommandBuffer buffer);

    // The friendly units when the action is for the carrier's own side and the carrier is friendly, or
    // for the other side and the carrier is hostile.
    const Side& SideOf(uint8_t targetType, bool isFriend) const;
    const Side& Opposing(bool isFriend) const { return isFriend ? enemies : friends; }
    // A frame list the caller disposes.
    Ecs::NativeList<ValidTargetData> Collect(const Side& side, float2 center, const ShapeComp& shape,
                                             float eulerAngle) const;
    // Empty for an unknown id (AddBuff logs and skips it).
    Ecs::BlobRef<BuffSetting> Setting(int32_t buffId) const;

    // One application of `action` to `target`: a heal, a damage, or a buff in the full form (`buffSrc`
    // its source, `snapshot` its caster's values).
    void Apply(const ActionData& action, const SourceData& srcData, Ecs::Entity carrier, Ecs::Entity buffSrc,
               const Property& property, const BuffProperty& snapshot, Ecs::BlobRef<BuffSetting> setting,
               Ecs::Entity target);
    // The linkage triggers and the effect an action leaves behind.
    void Tail(const ActionData& action, const SourceData& srcData, Ecs::Entity owner, bool isFriend,
              float2 burstPoint, float2 slashPoint, float eulerAngle, float2 effectPoint, Property& property);
    // An effect at a point, heading 0, recycled when its animation ends; nothing for id 0.
    void RequestEffect(int32_t effectId, float2 point);
};
