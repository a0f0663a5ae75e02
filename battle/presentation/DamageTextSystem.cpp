/*
 * Animates each number from its own elapsed time: opacity and size are recomputed from it, while
 * offset and velocity are carried from step to step. An expired number is queued in the pool for
 * its kind from inside the job, and its Disabled tag is recorded in a command buffer. The two
 * static pools must have been created by OnEnterGame, or the step returns at once.
 */
#include "battle/presentation/DamageTextSystem.h"

#include <algorithm>
#include <cmath>

#include "battle/world/PresentationComponents.h"
#include "platform/ecs/CommandBufferSystem.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/Jobs.h"
#include "platform/ecs/World.h"

using Ecs::Entity;

void DamageTextSystem::OnCreate() {
    m_textQuery =
        DeclareQuery(Ecs::QueryDesc().All<DamageTextComp, Ecs::MaterialColor, MaterialScaleOffset>());
}

void DamageTextSystem::OnEnterGame(EGameMode) {
    s_damageTextRecycler = SimpleEntityRecycler(Ecs::Allocator::Persistent);
    s_critDamageTextRecycler = SimpleEntityRecycler(Ecs::Allocator::Persistent);
}

void DamageTextSystem::OnExitGame() {
    s_damageTextRecycler.Dispose();
    s_critDamageTextRecycler.Dispose();
}

void DamageTextSystem::OnStep(float deltaTime) {
    // Numbers are made and pooled only between battle entry and exit.
    if (!s_damageTextRecycler.IsCreated() || !s_critDamageTextRecycler.IsCreated())
        return;
    auto* ecbSystem = GetWorld().GetExistingSystem<Ecs::BeginSimulationCommandBufferSystem>();
    // Adding a component changes an entity's layout, which parallel workers may not do directly,
    // so they record it for later playback.
    auto ecbWriter = ecbSystem->CreateCommandBuffer().AsParallelWriter();
    const auto normalPool = s_damageTextRecycler.GetParallelWriter();
    const auto critPool = s_critDamageTextRecycler.GetParallelWriter();
    Dependency() = GetJobs().ForEach<DamageTextComp, Ecs::MaterialColor, MaterialScaleOffset>(
        "DamageTextJob", m_textQuery, Ecs::EntityJobMode::Parallel,
        [&, deltaTime](Entity text, int i, DamageTextComp& number, Ecs::MaterialColor& color,
                       MaterialScaleOffset& scaleOffset) {
            const float t = number.currentLifeTime;
            const float life = number.lifeTime;
            // Alpha is left alone until the delay has passed, then falls in a straight line. With
            // a life of 0.48 and a delay of 0.24, t = 0.36 gives 1 - 0.12 / 0.24 = 0.5.
            if (t >= DISAPPEAR_DELAY)
                color.Value.w = 1.0f - (t - DISAPPEAR_DELAY) / (life - DISAPPEAR_DELAY);
            // Maps the whole life to a quarter turn. At t = 0 the cosine below is 1 and adds the
            // full extra scale.
            const float theta = t / life * HALF_PI;
            // A start pulse that is gone by half the life; a critical swell within its first fifth.
            float s = number.scale + std::cos(std::min(2.0f * theta, HALF_PI)) * INIT_DAMAGE_EXTRA_SCALE;
            float widthRatio = 1.0f;
            if (number.isCrit) {
                // The sine reaches 1 at a fifth of the life and the clamp holds it there, so the
                // critical extra stays until the end.
                s += std::sin(std::min(5.0f * theta, HALF_PI)) * CRIT_DAMAGE_EXTRA_SCALE;
                widthRatio = CRIT_PIXEL_RATIO;
            }
            scaleOffset.Value.z += number.velocity.x * deltaTime;
            scaleOffset.Value.w += number.velocity.y * deltaTime;
            // Width grows with the text: s = 0.5 and a length of 4 give 2, or about 1.58 for a
            // critical number.
            scaleOffset.Value.x = s * widthRatio * float(number.length);
            scaleOffset.Value.y = s;
            number.velocity.y -= kGravity * deltaTime;
            number.currentLifeTime = t + deltaTime;
            if (number.currentLifeTime > life) {
                (number.isCrit ? critPool : normalPool).Enqueue(text);
                auto& writer = ecbWriter;
                writer.AddComponent<Ecs::Disabled>(i, text);
            }
        },
        Dependency());
    // Makes the command buffer system wait for this job before it plays the recorded commands
    // back.
    ecbSystem->AddProducer(Dependency());
}
