#pragma once

#include "battle/behaviour/StateFrame.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/EngineTypes.h"

// When an idle unit starts to move and where to, one rule per behaviour; a unit with a move command
// and no behaviour follows the joystick alone. Each rule visits one unit of its step.
class Idle2Movement {
public:
    static void Command(StateFrame& frame, Ecs::Entity e, int sortKey, SharedStateComp& shared,
                        const Ecs::Translation& pos, const NegativeEffectComp& effects,
                        const CommandComp& command);
    // Scheduled only while the friend table is not empty.
    static void FollowNearestPlayer(StateFrame& frame, Ecs::Entity e, int sortKey, SharedStateComp& shared,
                                    const Ecs::Translation& pos, const NegativeEffectComp& effects,
                                    const FollowNearestPlayerBehaviour& behaviour);
    static void Patrol(StateFrame& frame, Ecs::Entity e, int sortKey, SharedStateComp& shared,
                       const Ecs::Translation& pos, const NegativeEffectComp& effects,
                       const PatrolBehaviour& behaviour);
    static void GoAndPatrol(StateFrame& frame, Ecs::Entity e, int sortKey, SharedStateComp& shared,
                            const Ecs::Translation& pos, const NegativeEffectComp& effects,
                            const GoAndPatrolBehaviour& behaviour);
    static void FollowAndPatrol(StateFrame& frame, Ecs::Entity e, int sortKey, SharedStateComp& shared,
                                const Ecs::Translation& pos, const NegativeEffectComp& effects,
                                FollowAndPatrolBehaviour& behaviour);
    // `seed` is the frame's seed of this step.
    static void Go(StateFrame& frame, Ecs::Entity e, int sortKey, uint32_t seed, SharedStateComp& shared,
                   const Ecs::Translation& pos, GoBehaviour& behaviour);
};
