// 2,000 straight homing shots chasing 200 units for 16 frames of 0.02 s: the summon upkeep, the homing
// shots' arrival and time-out jobs and the steering, on 1 and 8 workers, against the same work in a
// plain loop over vectors on one thread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "battle/combat/LockTraceSystem.h"
#include "battle/combat/Steering.h"
#include "battle/combat/SummonSystem.h"
#include "battle/world/BattleFlags.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/DefaultWorld.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/SummonComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/WorkerPoolExecutor.h"

namespace {

using Ecs::Entity;
using Ecs::Math::float2;

// Times the same homing work twice: through an ECS world whose jobs run on a worker pool, and as
// two loops over plain vectors on the calling thread. Both take start positions, target choice and
// constants from the same helpers, and both put the shots back at their start with the timer
// paused, so iterations begin alike. Both count one shot in one frame as an item, which makes
// their rates comparable.
constexpr int kShots = 2000;
constexpr int kTargets = 200;
constexpr int kFrames = 16;
constexpr float kFrameTime = 0.02f;
constexpr float kSpeed = 5.0f;
constexpr float kRadius = 0.5f;
// A run covers only 16 * 0.02 = 0.32 s, so at 10 s the time-out is tested in each frame but does
// not fire.
constexpr float kDuration = 10.0f;

// Targets on a ring of radius 8, shots on a ring of radius 2 chasing the target across the field: none
// arrives within the frames.
float2 TargetPos(int i) {
    const float a = 6.2831853f * float(i) / float(kTargets);
    return {8.0f * std::cos(a), 8.0f * std::sin(a)};
}
float2 ShotStart(int i) {
    const float a = 6.2831853f * float(i) / float(kShots);
    return {2.0f * std::cos(a), 2.0f * std::sin(a)};
}
// Steps seven targets per shot, starting half a ring ahead. Shot 0 at (2, 0) gets target 100 at
// (-8, 0), 10 units away; shot 1000 at (-2, 0) gets the same target from 6 units. Distances stay
// between 6 and 10 while a shot flies 16 * 0.1 = 1.6 units, so changes to speed, frames or radii
// must keep that margin.
int TargetOf(int shot) {
    return (shot * 7 + kTargets / 2) % kTargets;
}

void BM_HomingShots(benchmark::State& state) {
    // The flag is static and outlives this world, so it is switched off again after the loop.
    BattleFlags::SetInGame(true);
    auto world = DefaultWorld::Create(SystemList<BeforeCoreSystemGroup, SummonSystem, AfterCoreSystemGroup,
                                                 DurativeEffectSystemGroup, LockTraceSystem>{},
                                      std::make_unique<Ecs::WorkerPoolExecutor>(int(state.range(0))));
    Ecs::EntityManager& em = world->GetEntityManager();
    Steering steering(em);
    std::vector<Entity> targets;
    for (int i = 0; i < kTargets; ++i) {
        const Entity e = em.CreateEntity(Ecs::Archetype::Of<Ecs::Translation, ShapeComp, LifeStateComp>());
        em.SetComponent(e, Ecs::Translation{{TargetPos(i), 0.0f}});
        em.SetComponent(e, ShapeComp(kRadius));
        em.SetComponent(e, LifeStateComp{100.0f, 100.0f});
        targets.push_back(e);
    }
    std::vector<Entity> shots;
    for (int i = 0; i < kShots; ++i) {
        // Entities are created once and reused by all iterations; only their component values are
        // rewritten between runs.
        shots.push_back(
            em.CreateEntity(Ecs::Archetype::Of<Ecs::Translation, EulerAngle2D, OwnerComp, IdentityComp,
                                               PropertyComp, SummonData, LockTraceComp>()));
        em.AddBuffer<ActionAfterLockTraceBuffer>(shots.back());
    }
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kShots; ++i) {
            em.SetComponent(shots[size_t(i)], Ecs::Translation{{ShotStart(i), 0.0f}});
            em.SetComponent(shots[size_t(i)], SummonData{._inited = true, .duration = kDuration});
            LockTraceComp trace;
            trace.target = targets[size_t(TargetOf(i))];
            trace.duration = kDuration;
            trace.lockRotation = true;
            trace.floatParams = {kSpeed, 0.0f};
            em.SetComponent(shots[size_t(i)], trace);
        }
        state.ResumeTiming();
        for (int frame = 0; frame < kFrames; ++frame) {
            world->Update(kFrameTime);
            // Steering is not in the world's system list, so it is scheduled by hand after each
            // update, with the same frame time.
            steering.Schedule(world->GetJobs(), em, kFrameTime, {});
        }
    }
    benchmark::DoNotOptimize(em.GetComponent<Ecs::Translation>(shots[0]).Value.x);
    BattleFlags::SetInGame(false);
    state.SetItemsProcessed(state.iterations() * int64_t(kShots) * kFrames);
}

// The same frames in plain code: the life timer, the time-out, then the homing step with its arrival
// test and heading.
void BM_PlainHomingShots(benchmark::State& state) {
    std::vector<float2> targetPos(kTargets);
    for (int i = 0; i < kTargets; ++i)
        targetPos[size_t(i)] = TargetPos(i);
    std::vector<float2> pos(kShots), lastPos(kShots);
    std::vector<float> heading(kShots), life(kShots), timer(kShots);
    std::vector<int> target(kShots);
    std::vector<char> completed(kShots), ending(kShots);
    for (auto _ : state) {
        state.PauseTiming();
        // Without this reset the nearest shots, 6 units out, would arrive during the fourth
        // iteration and later ones would measure less work.
        for (int i = 0; i < kShots; ++i) {
            pos[size_t(i)] = ShotStart(i);
            target[size_t(i)] = TargetOf(i);
            life[size_t(i)] = timer[size_t(i)] = 0.0f;
            completed[size_t(i)] = ending[size_t(i)] = 0;
        }
        state.ResumeTiming();
        for (int frame = 0; frame < kFrames; ++frame) {
            for (size_t i = 0; i < size_t(kShots); ++i) {
                // Life is tested before it grows, the timer after. The frame that brings the timer
                // to 10 s sets completed, which already skips the movement below; ending follows
                // one frame later.
                if (life[i] >= kDuration)
                    ending[i] = 1;
                life[i] += kFrameTime;
                if (completed[i]) {
                    ending[i] = 1;
                } else {
                    timer[i] += kFrameTime;
                    completed[i] = timer[i] >= kDuration;
                }
            }
            for (size_t i = 0; i < size_t(kShots); ++i) {
                if (completed[i])
                    continue;
                const float2 p = pos[i];
                const float2 d = targetPos[size_t(target[i])] - p;
                const float dist = std::sqrt(d.x * d.x + d.y * d.y);
                // Leaving here also keeps the division by dist away from zero when a shot sits on
                // its target.
                if (dist <= std::max(kRadius, 0.1f)) {
                    completed[i] = 1;
                    continue;
                }
                // Past the arrival test dist exceeds 0.5, so the min yields 1 and the step is a
                // full 0.1 units; slowing would need a distance below 0.2.
                pos[i] = p + d / dist * (kFrameTime * kSpeed * std::min(5.0f * dist, 1.0f));
                // Degrees with zero along +Y: a target straight above gives 0, one to the right
                // gives -90.
                heading[i] = (std::atan2(d.y, d.x) - 1.5707964f) * 57.29578f;
                lastPos[i] = p;
            }
        }
        benchmark::DoNotOptimize(pos.data());
        benchmark::DoNotOptimize(heading.data());
        benchmark::DoNotOptimize(ending.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kShots) * kFrames);
}

}  // namespace

// Wall time is needed because the default CPU time covers the main thread and would miss the work
// done by the pool.
BENCHMARK(BM_HomingShots)
    ->Arg(1)
    ->Arg(8)
    ->ArgNames({"workers"})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(BM_PlainHomingShots)->Unit(benchmark::kMicrosecond)->UseRealTime();

BENCHMARK_MAIN();
