/*
 * Tests projectiles against blockers by shape, position and angle, and marks those that touch for
 * destruction. OnCreate declares the two queries; OnStep gathers the blockers once and shares that
 * array among the workers.
 */
#include "battle/world/BlockerSystem.h"

#include "battle/world/CombatComponents.h"
#include "battle/world/ECSUtility.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/SummonComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/Jobs.h"

void BlockerSystem::OnCreate() {
    // Any accepts a blocker that is either a unit with a life state or a summon.
    m_blockerQuery =
        DeclareQuery(Ecs::QueryDesc().All<BlockerTag, Ecs::Translation>().Any<LifeStateComp, SummonTag>());
    m_projectileQuery = DeclareQuery(Ecs::QueryDesc().All<SummonTag, ProjectileTag, ShapeComp>());
}

void BlockerSystem::OnStep(float) {
    // Without one side there can be no contact, so the array and job are skipped.
    if (m_blockerQuery.IsEmpty() || m_projectileQuery.IsEmpty())
        return;
    Ecs::EntityManager& em = GetEntityManager();
    auto blockers = m_blockerQuery.ToEntityArray(Ecs::Allocator::TempJob);
    const auto positions = em.GetComponentLookup<Ecs::Translation>(true);
    const auto shapes = em.GetComponentLookup<ShapeComp>(true);
    const auto angles = em.GetComponentLookup<EulerAngle2D>(true);
    // Writable, unlike the lookups above, because the mark goes into SummonData. The queries do
    // not ask for everything the lookups fetch: blockers must also carry ShapeComp and
    // EulerAngle2D, projectiles Translation, EulerAngle2D and SummonData.
    const auto summons = em.GetComponentLookup<SummonData>();
    // Parallel over projectiles, each testing every blocker: every projectile's mark is written by
    // one worker, with the result of a loop over blockers.
    Dependency() = GetJobs().ForEach<ShapeComp>(
        "BlockerJob", m_projectileQuery, Ecs::EntityJobMode::Parallel,
        [&](Ecs::Entity projectile, int, const ShapeComp& shape) {
            const Ecs::Math::float2 pos = positions[projectile].Value.xy();
            const float angle = angles[projectile].Value;
            for (const Ecs::Entity blocker : blockers)
                if (!ECSUtility::IsSeparate(shapes[blocker], positions[blocker].Value.xy(),
                                            angles[blocker].Value, shape, pos, angle)) {
                    // Only a flag is set, so no entity is removed while the job iterates. One
                    // touch settles it, hence the early return.
                    summons[projectile].waitForDestroy = true;
                    return;
                }
        },
        Dependency());
    blockers.Dispose();
}
