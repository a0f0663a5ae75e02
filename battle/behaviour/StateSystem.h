#pragma once

#include <cstdint>

#include "battle/world/Area.h"
#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/ECSUtility.h"
#include "battle/world/IListenerSystem.h"
#include "battle/world/UnitComponents.h"
#include "battle/world/UnitState.h"
#include "battle/world/ValidTargetTables.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/ComponentLookup.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/EntityManager.h"
#include "platform/ecs/Query.h"
#include "platform/ecs/TypeRegistry.h"

class TavrixSystem;
struct StateFrame;

// The unit state machine: every unit is idle, moving, casting or dead, held as one state component
// beside its SharedStateComp. Each frame runs the clock, the behaviours' starts and stops, the dead
// units' removal or revival wait, the ability choice and the return of finished states to idle; the
// hub makes the transitions into and out of the dead state.
class StateSystem final : public BattleSystem, public IListenerSystem {
public:
    static constexpr float DESTROY_TOTAL_TIME = 1.0f;
    static constexpr float REVIVE_TOTAL_TIME = 3.0f;

    StateSystem() : BattleSystem({}) {}
    static Ecs::Placement Place() {
        return Ecs::Placement::In<BeforeCoreSystemGroup>().After<TavrixSystem>().AlwaysUpdate();
    }

    void OnEnterGame(EGameMode mode) override;
    void OnExitGame() override {}
    void OnResetGame() override {}

    // The component type index a state records; 0 reads as IdleState.
    template <class T>
    static int32_t StateTypeIndex() {
        return Ecs::TypeOf<T>();
    }
    static Ecs::TypeId StateType(const SharedStateComp& shared) { return UnitState::StateType(shared); }

    // Deferred: the swap is recorded, the record marks the change at once; `completed` is left to the
    // clock step.
    template <class T>
    static void ChangeState(Ecs::Entity e, int sortKey, Ecs::CommandBuffer::ParallelWriter& ecb,
                            SharedStateComp& shared, const T& newState) {
        ecb.RemoveComponent(sortKey, e, StateType(shared));
        ecb.AddComponent(sortKey, e, newState);
        shared.waitNext = true;
        shared.stateTypeIndex = StateTypeIndex<T>();
    }
    // Immediate, on the main thread.
    template <class T>
    static void ChangeState(Ecs::Entity e, Ecs::EntityManager& entities, const T& newState) {
        UnitState::ChangeState(e, entities, newState);
    }
    // Immediate, but the old state stays for the caller to remove: its type is returned.
    template <class T>
    static Ecs::TypeId ChangeState_Manual(Ecs::Entity e, Ecs::EntityManager& entities, const T& newState) {
        return UnitState::ChangeState_Manual(e, entities, newState);
    }

    // Whether `instance` may be cast now from `origin`, and at whom: the start test, the control
    // effects, then the first priority entry that yields a target. Reads only.
    static bool CheckAbility(Ecs::Entity self, const AbilityInstance& instance, Ecs::Math::float2 origin,
                             bool isTaunt, const EnergyComp& energy, bool isFriend, const Area& colliderArea,
                             const ECSUtility::TargetMap& friendMap, const ECSUtility::TargetArray& friendArr,
                             const ECSUtility::TargetMap& enemyMap, const ECSUtility::TargetArray& enemyArr,
                             const AbilitySetting& setting, const NegativeEffectComp& effects,
                             const Ecs::ComponentLookup<Ecs::Translation>& posFromEntity,
                             const Ecs::ComponentLookup<LifeStateComp>& lifeFromEntity,
                             const Ecs::ComponentLookup<NoSenseTag>& noSenseFromEntity, Ecs::Entity& target,
                             Ecs::Math::float2& targetPos);

    // The integer part of `elapsedSeconds` × `factor`, wrapped into 32 bits.
    static uint32_t FrameSeed(double elapsedSeconds, double factor);

    // Updates run inside a battle since the system was made.
    int32_t LogicTick() const { return m_logicTick; }

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnStep(float deltaTime) override;

private:
    void ScheduleIdle2Movement(StateFrame& frame);
    void ScheduleMovement2Idle(StateFrame& frame);
    void ScheduleDead2Destroy(StateFrame& frame);
    void ScheduleAny2Spell(StateFrame& frame);
    void ScheduleAny2Idle(StateFrame& frame);

    int32_t m_logicTick = 0;
    Area m_pathArea;
    Area m_colliderArea;
    Ecs::Archetype m_destroyEventArchetype;
    // Stands in for the hub's tables before it has made any.
    ValidTargetTable m_noTargets;

    Ecs::Query m_clockQuery;
    Ecs::Query m_commandIdleQuery;
    Ecs::Query m_followNearestIdleQuery;
    Ecs::Query m_patrolIdleQuery;
    Ecs::Query m_goAndPatrolIdleQuery;
    Ecs::Query m_followAndPatrolIdleQuery;
    Ecs::Query m_goIdleQuery;
    Ecs::Query m_commandMovingQuery;
    Ecs::Query m_followNearestMovingQuery;
    Ecs::Query m_patrolMovingQuery;
    Ecs::Query m_goAndPatrolMovingQuery;
    Ecs::Query m_followAndPatrolMovingQuery;
    Ecs::Query m_goMovingQuery;
    Ecs::Query m_deadQuery;
    Ecs::Query m_tryFinalQuery;
    Ecs::Query m_friendOnScreenQuery;
    Ecs::Query m_enemyOnScreenQuery;
    Ecs::Query m_friendOffScreenQuery;
    Ecs::Query m_enemyOffScreenQuery;
    Ecs::Query m_any2IdleQuery;
};
