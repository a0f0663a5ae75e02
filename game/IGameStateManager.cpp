/*
 * Resolves a role id to its battle entity, giving the null entity as soon as one lookup step
 * fails.
 */
#include "game/IGameStateManager.h"

#include "game/GameManager.h"
#include "platform/ecs/EntityManager.h"

namespace Manager {

Ecs::Entity IGameStateManager::FindHeroUnit(int32_t roleId) const {
    Ecs::EntityManager* em = GameManager::EntityManager();
    if (!GameManager::InGame() || !em)
        return Ecs::Entity::Null();
    const std::shared_ptr<IGameState> state = GameState();
    const std::shared_ptr<HeroInstance> instance = state ? state->FindRoleInstance(roleId) : nullptr;
    // The instance stores only a handle, which can outlive its entity.
    if (!instance || !em->Exists(instance->entity))
        return Ecs::Entity::Null();
    return instance->entity;
}

}  // namespace Manager
