/*
 * Each step reads the joystick once and writes a Movement or None command to the friendly captains
 * the query matches.
 */
#include "battle/world/InputSystem.h"

#include "battle/world/CombatComponents.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/Jobs.h"

using Ecs::Math::float2;

void InputSystem::OnCreate() {
    m_commandQuery = DeclareQuery(
        Ecs::QueryDesc().All<Ecs::Translation, LifeStateComp, FriendForcesTag, CaptainTag, CommandComp>());
}

void InputSystem::OnStep(float) {
    // One snapshot for the whole job, taken on the main thread.
    const bool moving = s_moving;
    const float2 moveDir = s_moveDir;
    Dependency() = GetJobs().ForEach<CommandComp>(
        "InputJob", m_commandQuery, Ecs::EntityJobMode::Parallel,
        [moving, moveDir](CommandComp& command) {
            if (moving && !(moveDir == float2(0.0f, 0.0f))) {
                command.type = uint8_t(ECommandType::Movement);
                command.direction = moveDir;
            } else {
                // A held stick at exactly (0, 0) ends here too. direction keeps its earlier value,
                // so readers must check type first.
                command.type = uint8_t(ECommandType::None);
            }
        },
        Dependency());
}
