/*
 * Declares a system that matters only for its placement: it names its predecessor here, and
 * StateSystem names it in turn.
 */
#pragma once

#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"

class PropertyCollectSystem;

// Does nothing; it orders StateSystem after PropertyCollectSystem.
class TavrixSystem final : public BattleSystem {
public:
    // Needs neither a running battle nor an unpaused one, and asks for no step time.
    TavrixSystem()
        : BattleSystem({.needsInGame = false, .stopsWhilePaused = false, .time = StepTime::None}) {}
    static Ecs::Placement Place() {
        return Ecs::Placement::In<BeforeCoreSystemGroup>().After<PropertyCollectSystem>();
    }

protected:
    void OnStep(float) override;
};
