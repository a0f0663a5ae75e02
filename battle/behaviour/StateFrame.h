#pragma once

#include "battle/world/Area.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/ECSUtility.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/UnitComponents.h"
#include "battle/world/ValidTargetData.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/ComponentLookup.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/Math.h"

// What every step of the state machine's frame reads: the frame time, the grids, the hub's target
// tables, the read-only lookups and the frame's command writer. A step writes only the unit it visits
// in place; new states go through the writer with the unit's index in the step's query as sort key.
struct StateFrame {
    using float2 = Ecs::Math::float2;

    float deltaTime = 0.0f;
    double elapsedTime = 0.0;
    Area pathArea;
    Area colliderArea;
    ECSUtility::TargetMap friendMap;
    ECSUtility::TargetArray friendTargets;
    ECSUtility::TargetMap enemyMap;
    ECSUtility::TargetArray enemyTargets;
    Ecs::ComponentLookup<Ecs::Translation> posFromEntity;
    Ecs::ComponentLookup<CommandComp> commandFromEntity;
    Ecs::ComponentLookup<CaptainTag> captainFromEntity;
    Ecs::ComponentLookup<PropertyComp> propertyFromEntity;
    Ecs::ComponentLookup<LifeStateComp> lifeFromEntity;
    Ecs::ComponentLookup<FriendForcesTag> friendFromEntity;
    Ecs::ComponentLookup<NoSenseTag> noSenseFromEntity;
    Ecs::CommandBuffer::ParallelWriter ecb;

    bool TryGetPosition(Ecs::Entity e, float2& pos) const;
    // A taunt counts only while its source still has a position.
    bool LiveTaunt(const NegativeEffectComp& effects, float2& srcPos) const;
    bool IsFriend(Ecs::Entity e) const { return friendFromEntity.HasComponent(e); }
    // The side a unit fights: friends fight the enemy tables, every other unit the friend tables.
    const ECSUtility::TargetMap& OpposingMap(Ecs::Entity e) const {
        return IsFriend(e) ? enemyMap : friendMap;
    }
    const ECSUtility::TargetArray& OpposingTargets(Ecs::Entity e) const {
        return IsFriend(e) ? enemyTargets : friendTargets;
    }
    // The nearest opponent without NoSenseTag strictly within `fightRadius`.
    bool NearestOpponent(Ecs::Entity e, float2 pos, float fightRadius, ValidTargetResultData& found) const;
    // Final move speed, or the default for a unit without properties.
    float Speed(Ecs::Entity e) const;

    // Transitions of an idle unit.
    void SetOffTo(Ecs::Entity e, int sortKey, SharedStateComp& shared, float2 point);
    void SetOffIn(Ecs::Entity e, int sortKey, SharedStateComp& shared, float2 direction);
    void Stop(Ecs::Entity e, int sortKey, SharedStateComp& shared);
    // New headings of a moving unit, its state kept.
    void HeadFor(Ecs::Entity e, PathInterpretState& moving, float2 point) const;
    void HeadIn(Ecs::Entity e, PathInterpretState& moving, float2 direction) const;

    // A walker's wait, shared by its idle and moving steps: when it runs out, a new wait and a new
    // target from a generator of this unit, step and frame. False when the walker has no points to go
    // to, and then it stays where it is.
    static bool AdvanceWalker(Ecs::Entity e, int sortKey, uint32_t seed, float deltaTime,
                              GoBehaviour& walker);
};
