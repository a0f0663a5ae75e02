/*
 * Counts down AvoidDieComp on the units that carry it and queues the component's removal when its
 * time is used up.
 */
#include "battle/combat/BeforeBeginSimulationSystem.h"

#include "battle/world/CombatComponents.h"
#include "platform/ecs/CommandBufferSystem.h"
#include "platform/ecs/Jobs.h"
#include "platform/ecs/World.h"

void BeforeBeginSimulationSystem::OnCreate() {
    m_avoidDieQuery = DeclareQuery(Ecs::QueryDesc().All<AvoidDieComp>());
}

void BeforeBeginSimulationSystem::OnStep(float deltaTime) {
    // Without such units the step ends before a command buffer is created.
    if (m_avoidDieQuery.IsEmpty())
        return;
    auto* ecbSystem = GetWorld().GetExistingSystem<Ecs::BeginSimulationCommandBufferSystem>();
    const auto ecb = ecbSystem->CreateCommandBuffer().AsParallelWriter();
    GetJobs().ForEach<AvoidDieComp>("AvoidDieCountdownJob", m_avoidDieQuery, Ecs::EntityJobMode::Parallel,
                                    [&](Ecs::Entity e, int i, AvoidDieComp& avoid) {
                                        avoid.remainingTime -= deltaTime;
                                        // With 0.03 left and steps of 0.02, the first step leaves
                                        // 0.01 and the second reaches -0.01 and queues the
                                        // removal.
                                        if (avoid.remainingTime <= 0.0f) {
                                            // ecb is const here, so the command is recorded
                                            // through a mutable copy, with the index i as its sort
                                            // key.
                                            auto writer = ecb;
                                            writer.RemoveComponent<AvoidDieComp>(i, e);
                                        }
                                    });
    ecbSystem->AddProducer(Dependency());
}
