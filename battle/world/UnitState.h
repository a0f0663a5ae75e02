#pragma once

#include <cstdint>
#include <type_traits>

#include "battle/world/UnitComponents.h"
#include "platform/ecs/EntityManager.h"
#include "platform/ecs/TypeRegistry.h"

// The immediate state switches of the unit state machine, done at once on the main thread. The event
// hub puts dying units into DeadState and revives them with these; they sit here, below both.
struct UnitState {
    // The component type a state record names; 0 reads as IdleState.
    static Ecs::TypeId StateType(const SharedStateComp& shared) {
        return shared.stateTypeIndex == 0 ? Ecs::TypeOf<IdleState>() : shared.stateTypeIndex;
    }
    // Adds `newState` and marks the change; the old state component stays, and its type is returned
    // for the caller to remove later.
    template <class T>
    static Ecs::TypeId ChangeState_Manual(Ecs::Entity e, Ecs::EntityManager& entities, const T& newState) {
        SharedStateComp shared = entities.GetComponent<SharedStateComp>(e);
        const Ecs::TypeId old = StateType(shared);
        if constexpr (std::is_empty_v<T>)
            entities.AddComponent<T>(e);
        else
            entities.AddComponent(e, newState);
        shared.waitNext = true;
        shared.stateTypeIndex = Ecs::TypeOf<T>();
        entities.SetComponent(e, shared);
        return old;
    }
    // The same, removing the old state component at once.
    template <class T>
    static void ChangeState(Ecs::Entity e, Ecs::EntityManager& entities, const T& newState) {
        entities.RemoveComponent(e, ChangeState_Manual(e, entities, newState));
    }
};
