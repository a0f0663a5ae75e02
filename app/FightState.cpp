#include "app/FightState.h"

#include <utility>

void FightState::OnBeforeCreate(Manager::GameManager&, Ecs::World&, EGameMode,
                                std::shared_ptr<Manager::IGameModeInitArgs> initArgs) {
    m_initArgs = std::move(initArgs);
    m_time = 0.0f;
}
