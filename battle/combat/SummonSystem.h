#pragma once

#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"
#include "battle/world/EventComponents.h"
#include "platform/ecs/NativeList.h"
#include "platform/ecs/Query.h"

class StateSystem;

// Summon lifetimes: reports the summons that appeared and those that are ending in the event entity's
// two summon buffers, advances their timers, ends them by duration, pools the HP bars of ending ones
// and destroys them two frames after their end was asked (waitForDestroy, isDestroy, destruction).
class SummonSystem final : public BattleSystem {
public:
    SummonSystem() : BattleSystem({}) {}
    // The two buffers are emptied also in frames without summons.
    static Ecs::Placement Place() {
        return Ecs::Placement::In<BeforeCoreSystemGroup>().After<StateSystem>().AlwaysUpdate();
    }

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnStep(float deltaTime) override;

private:
    template <class Buffer>
    void ScheduleCopy(const char* name, const Ecs::Query& holders,
                      const Ecs::NativeList<SummonEventData>& records);

    Ecs::Query m_summonQuery;
    Ecs::Query m_createHolderQuery;
    Ecs::Query m_destroyHolderQuery;
    // Kept from frame to frame, so a steady frame allocates nothing for them.
    Ecs::NativeList<SummonEventData> m_createList;
    Ecs::NativeList<SummonEventData> m_endList;
};
