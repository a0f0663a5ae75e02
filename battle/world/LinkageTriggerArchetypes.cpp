/*
 * Assigns the static archetypes of burst and slash trigger entities, which share owner, identity,
 * property and limited lifetime.
 */
#include "battle/world/LinkageTriggerArchetypes.h"

#include "battle/world/MotionComponents.h"
#include "battle/world/Property.h"
#include "battle/world/ShapeComp.h"
#include "battle/world/SummonComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/EngineTypes.h"

// Must run before an entity is created from either archetype.
void LinkageTriggerArchetypes::Build() {
    s_burstEffectArchetype = Ecs::Archetype::Of<Ecs::Translation, OwnerComp, IdentityComp, PropertyComp,
                                                FixedTimeLifeComp, BurstLinkageTag>();
    // A slash also needs shape and angle, since it is tested by its placed shape and not by a
    // point.
    s_slashEffectArchetype =
        Ecs::Archetype::Of<Ecs::Translation, ShapeComp, EulerAngle2D, OwnerComp, IdentityComp, PropertyComp,
                           FixedTimeLifeComp, SlashLinkageTag>();
}
