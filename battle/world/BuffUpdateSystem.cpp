/*
 * Prepares the archetype of buff effect holders once, at creation, for later use.
 */
#include "battle/world/BuffUpdateSystem.h"

#include "battle/world/UnitComponents.h"
#include "platform/ecs/EngineTypes.h"

void BuffUpdateSystem::OnCreate() {
    s_livingProofArchetype = Ecs::Archetype::Of<Ecs::Translation, LivingProof>();
}
