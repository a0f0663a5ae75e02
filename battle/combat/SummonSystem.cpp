/*
 * Moves each summon through its life in one parallel job and publishes what happened. That job
 * fills a list of new summons and a list of ending ones; two copy jobs chained behind it through
 * Dependency() write the lists into the holders' event buffers. Destruction and the disabling of
 * HP bars go through the command buffer of the begin-simulation system, and freed bars go to the
 * recyclers of AfterBeginSimulationSystem.
 */
#include "battle/combat/SummonSystem.h"

#include "battle/combat/AfterBeginSimulationSystem.h"
#include "battle/world/PresentationComponents.h"
#include "battle/world/SummonComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/CommandBufferSystem.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/Jobs.h"
#include "platform/ecs/World.h"

using Ecs::Entity;

void SummonSystem::OnCreate() {
    m_summonQuery = DeclareQuery(
        Ecs::QueryDesc().All<OwnerComp, PropertyComp, SummonData>().ReadOnly<OwnerComp, PropertyComp>());
    m_createHolderQuery = DeclareQuery(Ecs::QueryDesc().All<SummonCreateEventBuffer>());
    m_destroyHolderQuery = DeclareQuery(Ecs::QueryDesc().All<SummonDestroyEventBuffer>());
    m_createList = Ecs::NativeList<SummonEventData>(16, Ecs::Allocator::Persistent);
    m_endList = Ecs::NativeList<SummonEventData>(16, Ecs::Allocator::Persistent);
}

void SummonSystem::OnDestroy() {
    m_createList.Dispose();
    m_endList.Dispose();
}

void SummonSystem::OnStep(float deltaTime) {
    m_createList.Clear();
    m_endList.Clear();
    const int n = m_summonQuery.Count();
    if (n > 0) {
        // Each summon makes at most one record of each kind.
        if (m_createList.Capacity() < n) {
            // The job appends with AddNoResize, so the room must be there before it starts. Both
            // lists start at the same capacity and grow together, so testing one is enough.
            m_createList.SetCapacity(n);
            m_endList.SetCapacity(n);
        }
        auto* ecbSystem = GetWorld().GetExistingSystem<Ecs::BeginSimulationCommandBufferSystem>();
        Ecs::CommandBuffer::ParallelWriter ecb = ecbSystem->CreateCommandBuffer().AsParallelWriter();
        const Ecs::EntityManager& em = GetEntityManager();
        constexpr bool kReadOnly = true;
        const auto friends = em.GetComponentLookup<FriendForcesTag>(kReadOnly);
        const auto bars = em.GetComponentLookup<HPBarCarrier>(kReadOnly);
        const auto playerBars = AfterBeginSimulationSystem::s_playerHpBarRecycler.GetParallelWriter();
        const auto enemyBars = AfterBeginSimulationSystem::s_enemyHpBarRecycler.GetParallelWriter();
        const auto created = m_createList.AsParallelWriter();
        const auto ended = m_endList.AsParallelWriter();
        Dependency() = GetJobs().ForEach<OwnerComp, SummonData>(
            "SummonLifetimeJob", m_summonQuery, Ecs::EntityJobMode::Parallel,
            [&](Entity e, int index, const OwnerComp& owner, SummonData& summon) {
                // One branch runs per step, with the later states tested first, so each state
                // lasts a step. With a duration of 1, a step of 0.5 and a timer from 0: step 1
                // reports the summon, step 2 only counts, step 3 sets waitForDestroy, step 4
                // reports the end, step 5 records the destruction.
                if (!summon._inited) {
                    created.AddNoResize({owner.owner, e});
                    summon._inited = true;
                } else if (summon.isDestroy) {
                    ecb.DestroyEntity(index, e);
                    summon._destroyed = true;
                } else if (summon.waitForDestroy) {
                    ended.AddNoResize({owner.owner, e});
                    HPBarCarrier bar;
                    // This branch sets isDestroy and so is not entered again, which keeps a bar
                    // from being queued twice.
                    if (bars.TryGetComponent(e, bar)) {
                        ecb.AddComponent<Ecs::Disabled>(index, bar.hpBar);
                        (friends.HasComponent(e) ? playerBars : enemyBars).Enqueue(bar.hpBar);
                    }
                    summon.isDestroy = true;
                } else if (summon.duration > 0.0f && summon.timer >= summon.duration) {
                    summon.waitForDestroy = true;
                }
                summon.timer += deltaTime;
            },
            Dependency());
        ecbSystem->AddProducer(Dependency());
    }
    ScheduleCopy<SummonCreateEventBuffer>("SummonCreateCopyJob", m_createHolderQuery, m_createList);
    ScheduleCopy<SummonDestroyEventBuffer>("SummonDestroyCopyJob", m_destroyHolderQuery, m_endList);
}

// The records are read inside the job, after the lifetime job has filled them; a span taken while
// scheduling could miss them. CopyFrom replaces the old contents, and Reinterpret needs the buffer
// element to have the layout of SummonEventData.
template <class Buffer>
void SummonSystem::ScheduleCopy(const char* name, const Ecs::Query& holders,
                                const Ecs::NativeList<SummonEventData>& records) {
    const Ecs::BufferLookup<Buffer> buffers = GetEntityManager().GetBufferLookup<Buffer>();
    Dependency() = GetJobs().Schedule(
        name,
        [&holders, &records, buffers] {
            holders.ForEach([&](Entity holder, int) {
                buffers[holder].template Reinterpret<SummonEventData>().CopyFrom(
                    std::span<const SummonEventData>(records.AsSpan()));
            });
        },
        Dependency());
}
