/*
 * Gathers what the battle wants to show, merges repeated numbers, and turns the result into
 * entities and pooled bars. After OnCreate and OnEnterGame, a round starts with Begin, collects
 * through the Add methods and ends with CreateEntities, which makes one entity per request kept.
 * Bar requests made that way are picked up by ScheduleBars, which reuses or instantiates the bars.
 * The request list and the dictionary of positions in it are shared state and must be cleared
 * together.
 */
#include "battle/combat/DisplayRequests.h"

#include <algorithm>
#include <string>

#include "battle/world/PresentationComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/ComponentLookup.h"
#include "platform/ecs/ConversionContext.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/Jobs.h"
#include "platform/ecs/TemplateConversion.h"
#include "platform/ecs/World.h"
#include "platform/engine/StringHash.h"
#include "battle/presentation/EffectBuilder.h"
#include "battle/presentation/EffectSystem.h"
#include "resources/TavrixResourceMgr.h"

using Ecs::Entity;
using Ecs::Math::float3;

namespace {

// Depth of each kind of number: lower is drawn in front.
constexpr float kDamageZ = -7.1f;
constexpr float kCritDamageZ = -7.3f;
constexpr float kMissZ = -7.2f;
constexpr float kHealZ = -8.3f;
// The highest value of the five, so bars lie behind every number; from front to back the numbers
// are heal, critical, miss and plain damage.
constexpr float kBarZ = -7.0f;

// Where a unit's number starts: above its HP bar.
float3 TextPos(const Ecs::EntityManager& em, Entity unit, float z) {
    float3 pos;
    if (em.HasComponent<Ecs::Translation>(unit))
        pos = em.GetComponent<Ecs::Translation>(unit).Value;
    const float offset =
        em.HasComponent<CommonData>(unit) ? em.GetComponent<CommonData>(unit).hpBarOffset : 0.0f;
    // A unit at y 2 with an offset of 1 gets its number at y 3.3. The unit's own z is dropped for
    // the layer of the number's kind.
    return float3(pos.x, pos.y + 1.3f * offset, z);
}

}  // namespace

// A failed load gives a null entity, not an error; ScheduleBarJob tests for it and then makes do
// with pooled bars.
Entity DisplayRequests::LoadTemplate(Ecs::World& world, const char* path) {
    const auto object =
        TavrixResourceMgr::Load<Engine::WorldObject>(path, NsLib::ResMgr::ResourceCacheType::rctRefAdd);
    if (!object)
        return Entity::Null();
    return Ecs::TemplateConversion::ConvertHierarchy(*object, Ecs::ConversionSettings::FromWorld(world));
}

int32_t DisplayRequests::HitEffectId(uint8_t elementType) {
    static const std::array<int32_t, 5> m_hitEffectIdArr = {
        Engine::StringHash("Other/water_hitEff"), Engine::StringHash("Other/fire_hitEff"),
        Engine::StringHash("Other/storm_hitEff"), Engine::StringHash("Other/light_hitEff"),
        Engine::StringHash("Other/dark_hitEff")};
    // Elements count from 1 and the array from 0, so element 2 reads index 1, the fire effect. Any
    // other element gives 0, which RequestHitEffect takes as no effect.
    return elementType >= 1 && elementType <= 5 ? m_hitEffectIdArr[size_t(elementType - 1)] : 0;
}

void DisplayRequests::OnCreate(Ecs::EntityManager& em) {
    m_textQuery = em.CreateQuery(Ecs::QueryDesc().All<DamageTextComp>());
    m_spawnEffectQuery = em.CreateQuery(Ecs::QueryDesc().All<SpawnEffectEvent>());
    m_recycleEffectQuery = em.CreateQuery(Ecs::QueryDesc().All<RecycleEffectEvent>());
    m_hpBarRequestQuery = em.CreateQuery(Ecs::QueryDesc().All<HPBarDisplayEvent>());
    m_mpBarRequestQuery = em.CreateQuery(Ecs::QueryDesc().All<MPBarDisplayEvent>());
}

void DisplayRequests::OnEnterGame(Ecs::World& world) {
    // 256 is a starting capacity for the list and not a limit; it grows when a round holds more
    // requests.
    createEventList.reserve(256);
    createEventDict = Ecs::NativeHashMap<DamageTextKey, int32_t>(256, Ecs::Allocator::Persistent);
    for (SimpleEntityRecycler* pool : {&s_playerHpBarRecycler, &s_enemyHpBarRecycler, &s_mpBarRecycler})
        *pool = SimpleEntityRecycler(Ecs::Allocator::Persistent);
    s_playerHpBarTemplate = LoadTemplate(world, "@worldUI/PlayerHpBar.prefab");
    s_monsterHpBarTemplate = LoadTemplate(world, "@worldUI/MonsterHpBar.prefab");
    s_mpBarTemplate = LoadTemplate(world, "@worldUI/MpBar.prefab");
    m_effectSystem = world.GetExistingSystem<EffectSystem>();
}

// Forgets the template entities and the effect system along with the pools, since all of them were
// obtained for the world passed to OnEnterGame, which must run again before the next game.
void DisplayRequests::OnExitGame() {
    createEventList = {};
    if (createEventDict.IsCreated())
        createEventDict.Dispose();
    for (SimpleEntityRecycler* pool : {&s_playerHpBarRecycler, &s_enemyHpBarRecycler, &s_mpBarRecycler})
        pool->Dispose();
    s_playerHpBarTemplate = s_monsterHpBarTemplate = s_mpBarTemplate = Entity::Null();
    m_effectSystem = nullptr;
    m_barRanks = {};
    m_barBatch = {};
    m_barUsed = {};
}

// The flag holds until the next Begin and stops damage, heal and miss numbers, but not bars or hit
// effects. Requests left from a round that never reached CreateEntities are dropped here.
void DisplayRequests::Begin(bool hideNumbers) {
    m_hideNumbers = hideNumbers;
    createEventList.clear();
    // The dictionary exists only between OnEnterGame and OnExitGame, so a call outside that span
    // must not touch it.
    if (createEventDict.IsCreated())
        createEventDict.Clear();
}

// Adds an event to the number already listed under its key, or lists a new one. Two plain fire
// hits of 30 and 12 on one unit, both unblocked, become a single 42. The kind is part of the key
// (0 damage, 1 heal, 2 miss), so a key never leads to an entry of another kind.
template <class Event>
void DisplayRequests::AddNumber(const DamageTextKey& key, const Event& request, float amount) {
    int32_t at = 0;
    if (createEventDict.TryGetValue(key, at)) {
        // Position, marks, element and source stay those of the key's first event.
        std::visit(
            [amount](auto& listed) {
                // The listed type is known only inside the visitor, so the field to raise is
                // picked at compile time. Types with neither field, such as misses and bars, are
                // left unchanged.
                if constexpr (requires { listed.damage; })
                    listed.damage += amount;
                else if constexpr (requires { listed.healPoint; })
                    listed.healPoint += amount;
            },
            createEventList[size_t(at)]);
        return;
    }
    // The size is read before the append, so it is the index the new entry will get: with three
    // requests listed, the fourth is stored as 3. Swapping the two lines would make every index
    // one too high.
    createEventDict.TryAdd(key, int32_t(createEventList.size()));
    createEventList.emplace_back(request);
}

void DisplayRequests::AddDamage(const Ecs::EntityManager& em, const DamageEvent& event) {
    if (m_hideNumbers)
        return;
    // Critical and blocked marks are part of the key, so a plain 30 and a critical 80 on the same
    // unit stay two numbers.
    const DamageTextKey key{event.victim.index, 0, event.elementType, event.isCrit, event.isBlocked};
    if (event.isCrit) {
        AddNumber(key,
                  CritDamageDisplayEvent{TextPos(em, event.victim, kCritDamageZ), event.damage,
                                         event.isBlocked, event.elementType, event.srcData},
                  event.damage);
    } else {
        AddNumber(key,
                  DamageDisplayEvent{TextPos(em, event.victim, kDamageZ), event.damage, event.isBlocked,
                                     event.elementType, event.srcData},
                  event.damage);
    }
}

void DisplayRequests::AddHeal(const Ecs::EntityManager& em, const HealEvent& event) {
    // Tested per event, before merging: three heals of 0.4 show nothing, although their sum is
    // 1.2. Written as a negated comparison, it turns away NaN as well.
    if (m_hideNumbers || !(event.healPoint >= 1.0f))
        return;
    AddNumber(DamageTextKey{event.patient.index, 1, event.elementType, false, false},
              HealDisplayEvent{TextPos(em, event.patient, kHealZ), event.healPoint, event.elementType,
                               event.srcData},
              event.healPoint);
}

void DisplayRequests::AddMiss(const Ecs::EntityManager& em, const MissEvent& event) {
    if (m_hideNumbers)
        return;
    const DamageTextKey key{event.victim.index, 2, event.elementType, false, false};
    // A miss has no amount to add up, so a repeat with the same victim and element is dropped
    // before its position is looked up.
    if (createEventDict.ContainsKey(key))
        return;
    AddNumber(key, MissDisplayEvent{TextPos(em, event.victim, kMissZ)}, 0.0f);
}

// Bars bypass the dictionary: they are never merged, and each call lists one HP and one MP
// request, both starting full at 1.0. Calling this twice for a unit therefore requests two pairs.
void DisplayRequests::AddBars(Entity unit, float3 pos) {
    const float3 at(pos.x, pos.y, kBarZ);
    createEventList.emplace_back(HPBarDisplayEvent{at, 1.0f, unit});
    createEventList.emplace_back(MPBarDisplayEvent{at, 1.0f, unit});
}

void DisplayRequests::RequestHitEffect(Ecs::EntityManager& em, const DamageEvent& event,
                                       Ecs::Math::Random& random) {
    const int32_t id = HitEffectId(event.elementType);
    if (id == 0)
        return;
    // Spreads the effect between -30 and 30 degrees: a draw of 0.75 gives 15. An element without
    // an effect returned earlier, so it does not advance the random sequence.
    const float heading = random.NextFloat() * 60.0f - 30.0f;
    const float3 pos = em.HasComponent<Ecs::Translation>(event.victim)
                           ? em.GetComponent<Ecs::Translation>(event.victim).Value
                           : float3();
    EffectBuilder::Create(id, pos.xy(), heading).Build(em);
}

void DisplayRequests::CreateEntities(Ecs::EntityManager& em, const Ecs::Archetype& archetype) {
    if (createEventList.empty())
        return;
    // A screen already full of numbers takes one more; bars are always made.
    const bool capped = m_textQuery.Count() > kMaxLiveTextCount;
    // The live count was read once before the loop, so entities made below do not change the cap.
    // Over the limit, a list of three numbers and two bars yields the first number and both bars.
    bool madeNumber = false;
    for (const Request& request : createEventList) {
        const bool isBar = std::holds_alternative<HPBarDisplayEvent>(request) ||
                           std::holds_alternative<MPBarDisplayEvent>(request);
        if (!isBar) {
            if (capped && madeNumber)
                continue;
            madeNumber = true;
        }
        const Entity e = em.CreateEntity(archetype);
        // Visiting adds the request as its concrete component type, which is what lets the HP and
        // MP bar queries find their own requests.
        std::visit([&](const auto& value) { em.AddComponent(e, value); }, request);
    }
    // Dictionary values are indexes into this list, so neither may outlive the other. The early
    // return above needs no clearing, because an empty list means no keys were added.
    createEventList.clear();
    createEventDict.Clear();
}

// In super power saver new effects are not spawned, but recycling continues so that effects
// already showing can still go away.
void DisplayRequests::ServeEffectRequests(Ecs::EntityManager& em, bool inSuperPowerSaver) {
    if (!inSuperPowerSaver && m_effectSystem) {
        m_spawnEffectQuery.ForEachSnapshot(
            [&](Entity request, int) { m_effectSystem->Spawn(em.GetComponent<SpawnEffectEvent>(request)); });
    }
    if (m_effectSystem) {
        m_recycleEffectQuery.ForEachSnapshot([&](Entity request, int) {
            m_effectSystem->Recycle(em.GetComponent<RecycleEffectEvent>(request).entity);
        });
    }
    // Requests are destroyed whether or not they were served, so those skipped in power saver do
    // not pile up and burst out later.
    em.DestroyEntity(m_spawnEffectQuery);
    em.DestroyEntity(m_recycleEffectQuery);
}

// Serves one side's bar requests in four steps: rank the requests, take that many bars from the
// pool, connect bars to units in a parallel job, and return the bars not used. The ranks, batch
// and flags are members shared by all calls, so only one call may be at work at a time.
template <class Request, class Bar, class Carrier>
Ecs::JobHandle DisplayRequests::ScheduleBarJob(const char* name, Ecs::Jobs& jobs, Ecs::EntityManager& em,
                                               const Ecs::Query& requests, Side side,
                                               SimpleEntityRecycler& pool, Entity barTemplate,
                                               Ecs::CommandBuffer ecb, Ecs::JobHandle dependsOn) {
    const Ecs::ComponentLookup<FriendForcesTag> friends = em.GetComponentLookup<FriendForcesTag>(true);
    const auto taken = [&](const Request& request) {
        // A unit without FriendForcesTag counts as an enemy; Side::Any takes every request.
        return side == Side::Any || friends.HasComponent(request.entity) == (side == Side::Friendly);
    };
    // Each request of the job's side takes the pooled bar at its place among that side's requests.
    m_barRanks.resize(size_t(requests.Count()));
    int32_t count = 0;
    requests.ForEach<Request>([&](Entity, int i, const Request& request) {
        // For the friendly side, requests from a friend, an enemy and a friend get ranks 0, -1 and
        // 1, with a count of 2. Ranking before the job gives each parallel worker its own slot
        // without locking.
        m_barRanks[size_t(i)] = taken(request) ? count++ : -1;
    });
    m_barBatch.clear();
    if (pool.IsCreated())
        pool.AllocateBySize(count, m_barBatch);
    // Each flag belongs to one rank and so to one request, which keeps parallel workers from
    // writing the same element.
    m_barUsed.assign(m_barBatch.size(), 0);

    const Ecs::ComponentLookup<LifeStateComp> lives = em.GetComponentLookup<LifeStateComp>(true);
    auto ecbWriter = ecb.AsParallelWriter();
    const Ecs::JobHandle job = jobs.ForEach<Request>(
        name, requests, Ecs::EntityJobMode::Parallel,
        [&](Entity requestEntity, int i, const Request& request) {
            const int32_t rank = m_barRanks[size_t(i)];
            // A request of the other side is left alone, not destroyed, because the other side's
            // job has to serve it.
            if (rank < 0)
                return;
            auto& writer = ecbWriter;
            // Comes before the life check so that a request for a unit that has since died is also
            // used up instead of returning next time.
            writer.DestroyEntity(i, requestEntity);
            if (!lives.HasComponent(request.entity))
                return;
            Entity bar;
            // The pool may hold fewer bars than asked for. With three requests and two pooled
            // bars, ranks 0 and 1 reuse and rank 2 instantiates the template.
            if (size_t(rank) < m_barBatch.size()) {
                bar = m_barBatch[size_t(rank)];
                m_barUsed[size_t(rank)] = 1;
                // Pooled bars rest disabled, so a reused one has to be enabled again; a fresh
                // instance skips this.
                writer.RemoveComponent<Ecs::Disabled>(i, bar);
            } else if (!barTemplate.IsNull()) {
                bar = writer.Instantiate(i, barTemplate);
            } else {
                return;
            }
            writer.AddComponent(i, bar, Bar{request.startPercent, request.entity});
            // Links both ways: the bar knows its unit and the unit knows its bar.
            writer.AddComponent(i, request.entity, Carrier{bar});
            writer.AddComponent(i, bar, Ecs::Translation{request.pos});
        },
        dependsOn);
    // The wait is required: the loop below reads flags the job writes, the job refers to locals of
    // this method, and the next call refills the same members.
    job.Complete();
    // Bars taken for requests of units without life stay disabled: back to the pool.
    for (size_t k = 0; k < m_barBatch.size(); ++k) {
        if (!m_barUsed[k])
            pool.Recycle(m_barBatch[k]);
    }
    return job;
}

// Friendly and enemy HP bars share one request query but use separate pools and templates, hence
// two passes over it. Each pass depends on the one before, and with no requests the incoming
// handle is returned unchanged.
Ecs::JobHandle DisplayRequests::ScheduleBars(Ecs::Jobs& jobs, Ecs::EntityManager& em, Ecs::CommandBuffer ecb,
                                             Ecs::JobHandle dependsOn) {
    Ecs::JobHandle handle = dependsOn;
    if (!m_hpBarRequestQuery.IsEmpty()) {
        handle = ScheduleBarJob<HPBarDisplayEvent, HpBarComp, HPBarCarrier>(
            "FriendHpBarJob", jobs, em, m_hpBarRequestQuery, Side::Friendly, s_playerHpBarRecycler,
            s_playerHpBarTemplate, ecb, handle);
        handle = ScheduleBarJob<HPBarDisplayEvent, HpBarComp, HPBarCarrier>(
            "EnemyHpBarJob", jobs, em, m_hpBarRequestQuery, Side::Enemy, s_enemyHpBarRecycler,
            s_monsterHpBarTemplate, ecb, handle);
    }
    if (!m_mpBarRequestQuery.IsEmpty()) {
        handle = ScheduleBarJob<MPBarDisplayEvent, MpBarComp, MPBarCarrier>(
            "MpBarJob", jobs, em, m_mpBarRequestQuery, Side::Any, s_mpBarRecycler, s_mpBarTemplate, ecb,
            handle);
    }
    return handle;
}
