/*
 * Takes the collider area from the current PathArea; without one, the earlier copy stays.
 */
#include "battle/combat/TargetGridSystem.h"

#include "battle/world/PathArea.h"

void TargetGridSystem::OnEnterGame(EGameMode) {
    if (const PathArea* pathArea = PathArea::Instance())
        m_colliderArea = pathArea->m_colliderArea;
}
