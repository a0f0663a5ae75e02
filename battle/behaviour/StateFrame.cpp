/*
 * Holds the queries and transitions that the behaviour rules share. Lookups answer where a unit
 * is, whom it fights and how fast it moves. SetOffTo, SetOffIn and Stop replace the state through
 * the command writer, while HeadFor and HeadIn rewrite a movement already under way.
 */
#include "battle/behaviour/StateFrame.h"

#include "battle/behaviour/StateSystem.h"
#include "battle/world/CommonConfig.h"
#include "platform/ecs/Random.h"

using Ecs::Entity;
using Ecs::Math::float2;

bool StateFrame::TryGetPosition(Entity e, float2& pos) const {
    Ecs::Translation translation;
    if (!posFromEntity.TryGetComponent(e, translation))
        return false;
    pos = translation.Value.xy();
    return true;
}

// The mask is tested first, so the source entity is looked up only under a taunt. srcPos is
// written only when the result is true.
bool StateFrame::LiveTaunt(const NegativeEffectComp& effects, float2& srcPos) const {
    return effects.tauntMask != 0 && TryGetPosition(effects.tauntSrcEntity, srcPos);
}

bool StateFrame::NearestOpponent(Entity e, float2 pos, float fightRadius,
                                 ValidTargetResultData& found) const {
    return ECSUtility::GetFilterNearestTarget(colliderArea, OpposingMap(e), OpposingTargets(e),
                                              ECSUtility::EFindEntityMode::IgnoreNoSense, e, pos, fightRadius,
                                              noSenseFromEntity, found);
}

float StateFrame::Speed(Entity e) const {
    if (propertyFromEntity.HasComponent(e))
        return propertyFromEntity[e].finalProperty.speed;
    return CommonConfig::s_defaultMoveSpeed;
}

// Fills in the destination and its grid coordinate and leaves speed at the component's default;
// HeadFor and HeadIn are the ones that write it.
void StateFrame::SetOffTo(Entity e, int sortKey, SharedStateComp& shared, float2 point) {
    PathInterpretState moving;
    moving.dest = point;
    pathArea.GetCoordByPoint(point, moving.destCoord);
    StateSystem::ChangeState(e, sortKey, ecb, shared, moving);
}

// With isDirection set, dest holds a direction instead of a point, so no grid coordinate is worked
// out.
void StateFrame::SetOffIn(Entity e, int sortKey, SharedStateComp& shared, float2 direction) {
    PathInterpretState moving;
    moving.isDirection = true;
    moving.dest = direction;
    StateSystem::ChangeState(e, sortKey, ecb, shared, moving);
}

void StateFrame::Stop(Entity e, int sortKey, SharedStateComp& shared) {
    StateSystem::ChangeState(e, sortKey, ecb, shared, IdleState{});
}

// Clears isDirection because the unit may have been moving by direction until now.
void StateFrame::HeadFor(Entity e, PathInterpretState& moving, float2 point) const {
    moving.isDirection = false;
    moving.dest = point;
    pathArea.GetCoordByPoint(point, moving.destCoord);
    moving.speed = Speed(e);
}

void StateFrame::HeadIn(Entity e, PathInterpretState& moving, float2 direction) const {
    moving.isDirection = true;
    moving.dest = direction;
    moving.speed = Speed(e);
}

// A wait that is already zero or less on entry is left alone, and no target is drawn.
bool StateFrame::AdvanceWalker(Entity e, int sortKey, uint32_t seed, float deltaTime, GoBehaviour& walker) {
    const int count = walker.locationRef.IsCreated() ? walker.locationRef->posArr.Length() : 0;
    if (walker.waitTime > 0.0f) {
        walker.waitTime -= deltaTime;
        if (walker.waitTime <= 0.0f && count > 0) {
            // The unsigned sum may wrap around; a result of 0 is replaced by 1 before it seeds the
            // generator.
            const uint32_t index = uint32_t(e.index) + uint32_t(e.version) + uint32_t(sortKey) + seed;
            Ecs::Math::Random random = Ecs::Math::Random::CreateFromIndex(index == 0 ? 1u : index);
            // Adding keeps the overshoot: a wait of 0.1 less a frame of 0.15 leaves -0.05, and a
            // draw of 0.4 adds 5, giving 4.95. With isVolient set the same draw adds 1.
            walker.waitTime += (walker.isVolient ? 0.2f : 1.0f) * (3.0f + 5.0f * random.NextFloat());
            walker.target = walker.locationRef->posArr[random.NextInt(count)];
        }
    }
    return count > 0;
}
