/*
 * Hands out effect entities from a pool per effect id, or from a template when the pool is empty,
 * and steps their flipbooks. When an effect has run its course, the step only records a
 * RecycleEffectEvent naming it; Recycle is what disables the entity and returns it to its pool.
 * EffectCycleComp ties this together, as its id names the pool and its other fields say when the
 * effect ends. Disabled marks an entity as pooled.
 */
#include "battle/presentation/EffectSystem.h"

#include <string>

#include "battle/world/EntityData.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/PresentationComponents.h"
#include "platform/ecs/CommandBufferSystem.h"
#include "platform/ecs/ComponentLookup.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/Jobs.h"
#include "platform/ecs/World.h"
#include "platform/engine/Log.h"
#include "battle/presentation/Flipbook.h"

using Ecs::Entity;

void EffectSystem::OnCreate() {
    m_recycleArchetype = Ecs::Archetype::Of<RecycleEffectEvent>();
    m_flipbookQuery = DeclareQuery(Ecs::QueryDesc().All<EffectComp, MaterialArrIndex>());
    m_cycleQuery = DeclareQuery(Ecs::QueryDesc().All<EffectComp, EffectCycleComp>());
}

void EffectSystem::OnEnterGame(EGameMode) {
    s_effectRecyclers.clear();
    // Forgets which ids were reported, so a template still missing is logged once more in the new
    // battle.
    m_missingTemplates.clear();
}

void EffectSystem::OnExitGame() {
    // The pools own persistent memory, so each is disposed before the map drops it.
    for (auto& [id, pool] : s_effectRecyclers)
        pool.Dispose();
    s_effectRecyclers.clear();
}

void EffectSystem::OnResetGame() {
    Ecs::EntityManager& em = GetEntityManager();
    // Taken before Disabled is added, since disabled entities no longer match the query.
    const Ecs::NativeArray<Entity> live = m_cycleQuery.ToEntityArray(Ecs::Allocator::Temp);
    em.AddComponent(std::span<const Entity>(live.begin(), live.end()), Ecs::TypeOf<Ecs::Disabled>());
    for (auto it = live.end(); it != live.begin();) {
        --it;
        // The component can still be read on a disabled entity, and its id selects the pool to
        // return to.
        Pool(em.GetComponent<EffectCycleComp>(*it).id).Recycle(*it);
    }
}

SimpleEntityRecycler& EffectSystem::Pool(int32_t id) {
    // Indexing inserts an empty recycler for a new id, which is then given its storage, so callers
    // can use the result without a check.
    SimpleEntityRecycler& pool = s_effectRecyclers[id];
    if (!pool.IsCreated())
        pool = SimpleEntityRecycler(Ecs::Allocator::Persistent);
    return pool;
}

Entity EffectSystem::Spawn(int32_t id) {
    Ecs::EntityManager& em = GetEntityManager();
    // Pooled entities that something else destroyed meanwhile are dropped.
    SimpleEntityRecycler& pool = Pool(id);
    Entity effect;
    // With a destroyed entity ahead of a living one, the first is discarded and the second
    // returned. If none is left, a new one is made from the template.
    while (pool.TryGet(effect)) {
        if (em.Exists(effect)) {
            em.RemoveComponent<Ecs::Disabled>(effect);
            return effect;
        }
    }
    Entity effectTemplate;
    if (!EntityData::EffectTemplateMap.IsCreated() ||
        !EntityData::EffectTemplateMap.TryGetValue(id, effectTemplate) || !em.Exists(effectTemplate)) {
        // insert reports true only for an id not yet in the set, so repeated requests do not flood
        // the log.
        if (m_missingTemplates.insert(id).second)
            Engine::Debug::LogError("EffectSystem: no effect template has the id " + std::to_string(id) +
                                    "; its effects are not shown.");
        return Entity::Null();
    }
    return em.Instantiate(effectTemplate);
}

namespace {

// Sets the component when the request asks for it, else takes away what an earlier use left, so a
// pooled effect never follows or stretches to the entities of its last use.
template <class T>
void Keep(Ecs::EntityManager& em, Entity effect, bool asked, const T& value) {
    if (asked)
        em.AddComponent(effect, value);
    else if (em.HasComponent<T>(effect))
        em.RemoveComponent<T>(effect);
}

}  // namespace

// Resets what an earlier use may have left on a pooled entity, then applies the request. A null
// entity from the lookup by id is passed straight back, so callers must be ready for it.
Entity EffectSystem::Spawn(const SpawnEffectEvent& request) {
    const Entity effect = Spawn(request.id);
    if (effect.IsNull())
        return effect;
    Ecs::EntityManager& em = GetEntityManager();
    if (em.HasComponent<EffectComp>(effect)) {
        EffectComp flipbook = em.GetComponent<EffectComp>(effect);
        // Playback restarts at skipFrame rather than at 0. The rest of the component, such as
        // length and interval, is kept by copying it first.
        flipbook.index = flipbook.skipFrame;
        flipbook.timer = 0.0f;
        em.SetComponent(effect, flipbook);
    }
    em.AddComponent(effect, MaterialArrIndex{0.0f});
    if (em.HasComponent<MaterialScaleOffset>(effect))
        em.SetComponent(effect, MaterialScaleOffset{request.scaleOffset});
    if (em.HasComponent<AutoUpScaleComp>(effect)) {
        AutoUpScaleComp growth = em.GetComponent<AutoUpScaleComp>(effect);
        // Only the growth clock is rewound; start scale and speed stay as they were.
        growth.timer = 0.0f;
        em.SetComponent(effect, growth);
    }
    const Ecs::Math::float4 color = request.color;
    // A colour of all zeros counts as not given and leaves the material's colour alone. One
    // nonzero component is enough to apply it.
    if ((color.x != 0.0f || color.y != 0.0f || color.z != 0.0f || color.w != 0.0f) &&
        em.HasComponent<Ecs::MaterialColor>(effect))
        em.SetComponent(effect, Ecs::MaterialColor{color});
    Keep(em, effect, request.isFollowEntity, FollowComp{request.followedEntity});
    Keep(em, effect, request.isLinkEffect, DynamicLinkEffectComp{request.start, request.end});
    EffectCycleComp cycle;
    // The id is carried over from the entity because Recycle finds the pool by it; the request
    // supplies the other fields.
    if (em.HasComponent<EffectCycleComp>(effect))
        cycle.id = em.GetComponent<EffectCycleComp>(effect).id;
    cycle.recycleType = request.recycleType;
    cycle.duration = request.duration;
    cycle.dependency = request.dependency;
    cycle.timer = 0.0f;
    em.AddComponent(effect, cycle);
    em.AddComponent(effect, Ecs::Translation{{request.point, 0.0f}});
    em.AddComponent(effect, EulerAngle2D{request.eulerAngle});
    return effect;
}

void EffectSystem::Recycle(Entity entity) {
    Ecs::EntityManager& em = GetEntityManager();
    // A reset may have pooled the effect after it asked to be returned: pooling it twice would hand
    // one entity out to two requests.
    if (!em.Exists(entity) || !em.HasComponent<EffectCycleComp>(entity) ||
        em.HasComponent<Ecs::Disabled>(entity))
        return;
    // This tag is also what the check above tests, so a second call for the same effect returns
    // early.
    em.AddComponent<Ecs::Disabled>(entity);
    Pool(em.GetComponent<EffectCycleComp>(entity).id).Recycle(entity);
}

void EffectSystem::OnStep(float deltaTime) {
    Ecs::Jobs& jobs = GetJobs();
    Dependency() = jobs.ForEach<EffectComp, MaterialArrIndex>(
        "EffectFlipbookJob", m_flipbookQuery, Ecs::EntityJobMode::Parallel,
        [deltaTime](EffectComp& flipbook, MaterialArrIndex& slice) {
            AdvanceFlipbook(flipbook.index, flipbook.timer, slice.Value, flipbook.loop, flipbook.length,
                            flipbook.interval, flipbook.skipFrame, deltaTime);
        },
        Dependency());

    auto* ecbSystem = GetWorld().GetExistingSystem<Ecs::BeginSimulationCommandBufferSystem>();
    auto ecbWriter = ecbSystem->CreateCommandBuffer().AsParallelWriter();
    const Ecs::ComponentLookup<Ecs::Translation> positions =
        GetEntityManager().GetComponentLookup<Ecs::Translation>(true);
    const Ecs::Archetype& recycleArchetype = m_recycleArchetype;
    // Follows the flipbook job through Dependency(), so the end test sees the frame index of this
    // step.
    Dependency() = jobs.ForEach<EffectComp, EffectCycleComp>(
        "EffectCycleJob", m_cycleQuery, Ecs::EntityJobMode::Parallel,
        [&, deltaTime](Entity effect, int i, const EffectComp& flipbook, EffectCycleComp& cycle) {
            bool ended = false;
            switch (EEffectRecycleType(cycle.recycleType)) {
                case EEffectRecycleType::DependOnEntity:
                    // A Translation serves as the sign of life: the effect ends when the entity is
                    // destroyed or loses that component.
                    ended = !positions.HasComponent(cycle.dependency);
                    break;
                case EEffectRecycleType::Duration:
                    // The step that reaches the duration does not end the effect; the next one
                    // does. With a duration of 0.5 and steps of 0.2 the timer goes 0.2, 0.4, 0.6,
                    // and the fourth step ends it.
                    if (cycle.timer < cycle.duration)
                        cycle.timer += deltaTime;
                    else
                        ended = true;
                    break;
                case EEffectRecycleType::EndAnimation:
                    ended = flipbook.index >= flipbook.length;
                    break;
            }
            // Nothing here marks the effect as ended, so it asks again on each step until it is
            // disabled. Recycle ignores the surplus requests.
            if (!ended)
                return;
            auto& writer = ecbWriter;
            // The recycling itself touches the pools and the entity's layout, so the worker only
            // leaves a request entity. The shared key i keeps its creation ahead of the value set
            // on it.
            const Entity request = writer.CreateEntity(i, recycleArchetype);
            writer.SetComponent(i, request, RecycleEffectEvent{effect});
        },
        Dependency());
    // Without this the buffer could be played back while the job is still writing to it.
    ecbSystem->AddProducer(Dependency());
}
