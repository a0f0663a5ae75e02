#include "battle/world/TavrixSystem.h"

#include "battle/world/BattleFlags.h"

void TavrixSystem::OnStep(float) {
    // Reads the battle flag and keeps nothing of it.
    static_cast<void>(BattleFlags::InGame());
}
