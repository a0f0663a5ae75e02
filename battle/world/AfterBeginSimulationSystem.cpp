#include "battle/world/AfterBeginSimulationSystem.h"

#include "battle/world/PathfindingSystem.h"
#include "platform/ecs/CommandBufferSystem.h"
#include "platform/ecs/World.h"

void AfterBeginSimulationSystem::OnStep(float) {
    // The exists-path upkeep runs in every battle frame, paused or not.
    if (auto* pathfinding = GetWorld().GetExistingSystem<PathfindingSystem>()) {
        auto* ecbSystem = GetWorld().GetExistingSystem<Ecs::BeginSimulationCommandBufferSystem>();
        pathfinding->AddRecordedPaths(ecbSystem->CreateCommandBuffer());
        ecbSystem->AddProducer(Dependency());
    }
}
