/*
 * Declares the stateless rules that StateSystem's movement jobs call, one for each moving query. A
 * job passes the shared frame, the unit, its sort key and its components. A rule can redirect the
 * unit through the mutable PathInterpretState, or end the movement with a state change queued on
 * the frame's writer.
 */
#pragma once

#include "battle/behaviour/StateFrame.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/EngineTypes.h"

// Where a moving unit now heads, or whether it stops, one rule per behaviour; the counterparts of
// Idle2Movement.
class Movement2Idle {
public:
    static void Command(StateFrame& frame, Ecs::Entity e, int sortKey, SharedStateComp& shared,
                        const Ecs::Translation& pos, const NegativeEffectComp& effects,
                        const CommandComp& command, PathInterpretState& moving);
    static void FollowNearestPlayer(StateFrame& frame, Ecs::Entity e, int sortKey, SharedStateComp& shared,
                                    const Ecs::Translation& pos, const NegativeEffectComp& effects,
                                    const FollowNearestPlayerBehaviour& behaviour,
                                    PathInterpretState& moving);
    static void Patrol(StateFrame& frame, Ecs::Entity e, int sortKey, SharedStateComp& shared,
                       const Ecs::Translation& pos, const NegativeEffectComp& effects,
                       const PatrolBehaviour& behaviour, PathInterpretState& moving);
    static void GoAndPatrol(StateFrame& frame, Ecs::Entity e, int sortKey, SharedStateComp& shared,
                            const Ecs::Translation& pos, const NegativeEffectComp& effects,
                            const GoAndPatrolBehaviour& behaviour, PathInterpretState& moving);
    // The behaviour is mutable here, unlike in the three rules above, so its job takes the
    // component by writable reference.
    static void FollowAndPatrol(StateFrame& frame, Ecs::Entity e, int sortKey, SharedStateComp& shared,
                                const Ecs::Translation& pos, const NegativeEffectComp& effects,
                                FollowAndPatrolBehaviour& behaviour, PathInterpretState& moving);
    // Takes no NegativeEffectComp, so this rule is not handed the unit's taunt or control masks.
    // The seed is one value per frame, worked out with a different factor from the idle step's.
    static void Go(StateFrame& frame, Ecs::Entity e, int sortKey, uint32_t seed, SharedStateComp& shared,
                   const Ecs::Translation& pos, GoBehaviour& behaviour, PathInterpretState& moving);
};
