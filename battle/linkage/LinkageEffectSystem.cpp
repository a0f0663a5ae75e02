/*
 * Runs elemental domains from request to end, one step at a time. Battle entry converts the
 * template table into entities held in a key map, and a step does nothing until that map and the
 * event entity exist. The step then chains jobs through one dependency handle: requests become
 * domains, domains age and may strike as they end, and, while the linkage table has entries,
 * triggers meet domains and updaters tick. Entity changes go into two command buffers played back
 * later, so a domain requested now is first aged in a later step.
 */
#include "battle/linkage/LinkageEffectSystem.h"

#include <string>
#include <string_view>

#include "battle/combat/AfterBeginSimulationSystem.h"
#include "battle/linkage/LinkageEffectFactory.h"
#include "battle/linkage/LinkageTriggerJob.h"
#include "battle/presentation/EffectBuilder.h"
#include "battle/world/BattleFlags.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/CoreData.h"
#include "battle/world/ECSUtility.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/PresentationComponents.h"
#include "battle/world/Property.h"
#include "battle/world/SummonComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/CommandBufferSystem.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/Jobs.h"
#include "platform/ecs/TemplateConversion.h"
#include "platform/ecs/TypeRegistry.h"
#include "platform/ecs/World.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Format.h"
#include "resources/ResourceMgr.h"
#include "resources/TavrixResourceMgr.h"

using Ecs::Entity;
using Ecs::Translation;
using Ecs::Math::float2;
using Ecs::Math::float4;

// The keys must stay in step with TemplateKey. Rectangles have rows for domain type 1 alone, and
// the enemy side has only 112 and 122. A request whose key has no row is dropped with a log entry.
const std::array<LinkageEffectSystem::DomainTemplate, 22> LinkageEffectSystem::s_domainTemplates = {{
    {11, "Area/@circle/WaterArea.prefab"},   {21, "Area/@circle/FireArea.prefab"},
    {31, "Area/@circle/StormArea.prefab"},   {41, "Area/@circle/LightArea.prefab"},
    {51, "Area/@circle/DarkArea.prefab"},    {12, "Area/@circle/WaterRing.prefab"},
    {112, "Area/@circle/WaterRing2.prefab"}, {22, "Area/@circle/FireRing.prefab"},
    {122, "Area/@circle/FireRing2.prefab"},  {32, "Area/@circle/StormRing.prefab"},
    {42, "Area/@circle/LightRing.prefab"},   {52, "Area/@circle/DarkRing.prefab"},
    {13, "Area/@circle/WaterMagic.prefab"},  {23, "Area/@circle/FireMagic.prefab"},
    {33, "Area/@circle/StormMagic.prefab"},  {43, "Area/@circle/LightMagic.prefab"},
    {53, "Area/@circle/DarkMagic.prefab"},   {16, "Area/@rect/WaterArea.prefab"},
    {26, "Area/@rect/FireArea.prefab"},      {36, "Area/@rect/StormArea.prefab"},
    {46, "Area/@rect/LightArea.prefab"},     {56, "Area/@rect/DarkArea.prefab"},
}};

namespace {

constexpr int kDomainTemplateCapacity = 40;

// The first component of what a domain template must carry that `entity` lacks, or empty.
std::string_view MissingDomainPart(const Ecs::EntityManager& em, Entity entity) {
    // The spawn job overwrites all but the last of these with SetComponent on a fresh instance,
    // which needs the component to be there already. A component that job starts to set belongs in
    // this list too. The side tags are absent because the job adds them itself.
    for (const Ecs::TypeId type :
         {Ecs::TypeOf<LinkageDomainData>(), Ecs::TypeOf<PropertyComp>(), Ecs::TypeOf<Translation>(),
          Ecs::TypeOf<EulerAngle2D>(), Ecs::TypeOf<MaterialScaleOffset>(), Ecs::TypeOf<MaterialMulColor>(),
          Ecs::TypeOf<EntityStorageBuffer>()})
        if (!em.HasComponent(entity, type))
            return Ecs::TypeName(type);
    // The tags are counted, so a template with none and one with two are both refused: area plus
    // ring gives 2, not 1.
    const int tags = int(em.HasComponent<LinkageAreaTag>(entity)) +
                     int(em.HasComponent<LinkageRingTag>(entity)) +
                     int(em.HasComponent<LinkageMagicTag>(entity));
    return tags == 1 ? std::string_view() : "one domain tag";
}

// The parting strike of a domain that ends: its property strikes every unit of the other side inside
// its shape once, last found first, then its effect shows where it stood.
void PartingStrike(BaseComponentData& data, Ecs::CommandBuffer& effects, Entity domain, float2 pos,
                   const Property& property, const ShapeComp& shape,
                   const DamageAfterDomainDestroyComp& strike) {
    // A domain with the friend tag strikes the enemy grid, one without it the friend grid. The map
    // and the array must be picked for the same side, since the search takes both.
    const bool strikesEnemies = data.friendTagFromEntity.HasComponent(domain);
    const ECSUtility::TargetMap& map =
        strikesEnemies ? data.validEnemyTargetWithGridMap : data.validFriendTargetWithGridMap;
    const ECSUtility::TargetArray& targets =
        strikesEnemies ? data.validEnemyTargets : data.validFriendTargets;
    if (map.IsCreated() && targets.IsCreated() && targets.Length() > 0) {
        Ecs::NativeList<ValidTargetData> found(0, Ecs::Allocator::Temp);
        ECSUtility::GetValidTargets(data.colliderArea, map, targets, pos, shape, 0.0f, found);
        const SourceData srcData{uint8_t(EFromType::Linkage), strike.linkageId, 0};
        for (int i = found.Length() - 1; i >= 0; --i) {
            const Entity target = found[i].entity;
            ActionData::Damage(srcData, strike.effectValue, property.elementType, domain, target, property,
                               data.propertyFromEntity[target].finalProperty, data.lifeFromEntity,
                               data.shieldBufferFromEntity, data.ecb, data.random);
        }
        found.Dispose();
    }
    // Shown even when no unit was struck. The caller's buffer takes it, while the damage goes
    // through the bundle's own buffer.
    EffectBuilder::Create(strike.effectId, pos, 0.0f).Build(effects);
}

}  // namespace

int32_t LinkageEffectSystem::TemplateKey(const SpawnDomainEvent& request) {
    // Element 2, type 1, rectangle, friend side gives 20 + 1 + 5 + 0 = 26; element 1, type 2,
    // circle, enemy side gives 10 + 2 + 0 + 100 = 112. The parts stay distinct while the domain
    // type is below 5 and the element below 10; a larger value could land on another template's
    // key.
    return int32_t(request.elementType) * 10 + int32_t(request.domainType) +
           (request.effectShape.isCircle ? 0 : 5) + (request.isFriend ? 0 : 100);
}

void LinkageEffectSystem::OnCreate() {
    m_domainQuery = DeclareQuery(Ecs::QueryDesc()
                                     .All<Translation>()
                                     .Any<LinkageAreaTag, LinkageRingTag, LinkageMagicTag>()
                                     .ReadOnly<Translation>());
    m_triggerQuery =
        DeclareQuery({Ecs::QueryDesc()
                          .All<SummonTag, ThroughLinkageTag, PropertyComp, Translation, IdentityComp>()
                          .ReadOnly<PropertyComp, Translation, IdentityComp>(),
                      Ecs::QueryDesc()
                          .All<PropertyComp, Translation, IdentityComp>()
                          .Any<BurstLinkageTag, SlashLinkageTag>()
                          .ReadOnly<PropertyComp, Translation, IdentityComp>()});
    m_linkageEffectUpdaterQuery = DeclareQuery(Ecs::QueryDesc().All<LinkageEffectUpdateComp>());
    m_requestQuery = DeclareQuery(Ecs::QueryDesc().All<SpawnDomainEvent>().ReadOnly<SpawnDomainEvent>());
    // LinkageDomainData is left out of the read-only list because ageing counts its duration down
    // in place.
    m_ageingQuery = DeclareQuery(Ecs::QueryDesc()
                                     .All<PropertyComp, Translation, LinkageDomainData>()
                                     .ReadOnly<PropertyComp, Translation>());
    m_eventEntityQuery = DeclareQuery(Ecs::QueryDesc().All<DamageEventBuffer>());
    m_linkageEffectUpdaterArchetype =
        Ecs::Archetype::Of<OwnerComp, IdentityComp, PropertyComp, LinkageEffectUpdateComp>();
    LinkageTriggerArchetypes::Build();
}

void LinkageEffectSystem::OnEnterGame(EGameMode) {
    // Clears whatever an earlier battle left, so entering twice in a row neither keeps the old map
    // nor piles up references to the assets.
    OnExitGame();
    m_domainTemplateMap =
        Ecs::NativeHashMap<int32_t, Entity>(kDomainTemplateCapacity, Ecs::Allocator::Persistent);
    m_domainTemplateAssets.reserve(s_domainTemplates.size());
    Ecs::EntityManager& em = GetEntityManager();
    for (const DomainTemplate& row : s_domainTemplates) {
        const auto asset = TavrixResourceMgr::Load<Engine::WorldObject>(
            row.path, NsLib::ResMgr::ResourceCacheType::rctRefAdd);
        if (!asset) {
            Engine::Debug::LogError(Runtime::Format(
                "LinkageEffectSystem: the domain template {0} is missing.", std::string(row.path)));
            continue;
        }
        // Stored before the check below, so the reference is given back at battle exit even when
        // the template is refused.
        m_domainTemplateAssets.push_back(asset);
        const Entity entity =
            Ecs::TemplateConversion::ConvertHierarchy(*asset, Ecs::ConversionSettings::FromWorld(GetWorld()));
        if (const std::string_view missing = MissingDomainPart(em, entity); !missing.empty()) {
            Engine::Debug::LogError(Runtime::Format("LinkageEffectSystem: the domain template {0} lacks {1}.",
                                                    std::string(row.path), std::string(missing)));
            continue;
        }
        m_domainTemplateMap.TryAdd(row.key, entity);
    }
    m_missingKeys.clear();
}

void LinkageEffectSystem::OnExitGame() {
    // The created check allows a call before the first battle and a second call in a row. After
    // Dispose the map counts as not created, which also makes OnStep return early.
    if (m_domainTemplateMap.IsCreated())
        m_domainTemplateMap.Dispose();
    for (const auto& asset : m_domainTemplateAssets)
        NsLib::ResMgr::ResourceMgr::Instance().UnLoadOrgObject(Engine::Ptr<Engine::Object>(asset), false);
    m_domainTemplateAssets.clear();
}

void LinkageEffectSystem::OnResetGame() {
    GetEntityManager().DestroyEntity(m_requestQuery);
}

bool LinkageEffectSystem::HasActiveLinkages() const {
    // No game state, a table not yet created and an empty table all give false. OnStep then skips
    // detection and the updater tick, while spawning and ageing go on.
    if (!m_gameState)
        return false;
    const auto& table = m_gameState->ValidLinkageInfoMap();
    return table.IsCreated() && table.Count() > 0;
}

LinkageEffectUpdaterData LinkageEffectSystem::UpdaterData() const {
    const Ecs::EntityManager& em = GetEntityManager();
    constexpr bool kReadOnly = true;
    // Values are matched to the struct's fields by position, so a field added or moved there has
    // to be added or moved here as well. The already-enchanted buffer is the one lookup opened for
    // writing; the final true fills isFriend.
    return {CoreData::LinkageEffectSettingMap,
            em.GetBufferLookup<EnchantBuffer>(kReadOnly),
            em.GetBufferLookup<AlreadyEnchantBuffer>(),
            em.GetComponentLookup<LinkageDomainData>(kReadOnly),
            em.GetComponentLookup<BurstLinkageTag>(kReadOnly),
            em.GetComponentLookup<SlashLinkageTag>(kReadOnly),
            em.GetComponentLookup<MannedEntityComp>(kReadOnly),
            em.GetComponentLookup<DamageAfterDomainDestroyComp>(kReadOnly),
            true};
}

void LinkageEffectSystem::LogMissingTemplate(int32_t key) {
    // The parallel spawn job calls this, so several workers may report at once and the lock guards
    // the set. The insert succeeds for the first worker to bring a key, and only that one logs.
    const std::lock_guard lock(m_missingKeyMutex);
    if (m_missingKeys.insert(key).second)
        Engine::Debug::LogError(Runtime::Format(
            "LinkageEffectSystem: no domain template for the key {0}; the request is dropped.", key));
}

void LinkageEffectSystem::OnStep(float deltaTime) {
    // The bundle copies need the event entity, which battle entry makes.
    const Entity eventEntity = m_eventEntityQuery.FirstEntity();
    if (eventEntity.IsNull() || !m_domainTemplateMap.IsCreated())
        return;
    auto* ecbSystem = GetWorld().GetExistingSystem<Ecs::BeginSimulationCommandBufferSystem>();
    Ecs::CommandBuffer ecbA = ecbSystem->CreateCommandBuffer();
    Ecs::CommandBuffer ecbB = ecbSystem->CreateCommandBuffer();
    Ecs::CommandBuffer::ParallelWriter writerA = ecbA.AsParallelWriter();
    const Ecs::EntityManager& em = GetEntityManager();
    const BaseComponentData& shared = AfterBeginSimulationSystem::s_baseComponentData;
    // Every call makes a separate copy for one job, so a job can replace lookups or draw random
    // numbers without changing another's bundle.
    const auto bundle = [&] {
        return shared.Complete(em, GetTime().deltaTime, BattleFlags::GameSpeed(), ecbB, eventEntity);
    };

    Dependency() = GetJobs().ForEach<SpawnDomainEvent>(
        "SpawnDomainJob", m_requestQuery, Ecs::EntityJobMode::Parallel,
        [&](Entity e, int index, const SpawnDomainEvent& request) {
            // Queued before the lookup so that a request without a template is used up too;
            // otherwise it would come back in every step.
            writerA.DestroyEntity(index, e);
            const int32_t key = TemplateKey(request);
            Entity prefab;
            if (!m_domainTemplateMap.TryGetValue(key, prefab)) {
                LogMissingTemplate(key);
                return;
            }
            const Entity domain = writerA.Instantiate(index, prefab);
            // Ageing reads the duration for fixed-time domains only, and the dependency for the
            // others only.
            writerA.SetComponent(
                index, domain,
                LinkageDomainData{request.elementType, request.domainType, request.effectShape,
                                  request.isFixedTime, request.duration, request.dependency});
            writerA.SetComponent(index, domain, PropertyComp{{}, request.property});
            writerA.SetComponent(index, domain, Translation{{request.point, 0.0f}});
            writerA.SetComponent(index, domain, EulerAngle2D{request.eulerAngle});
            const float2 size = request.effectShape.float2Params;
            // A circle uses the first size on both axes, a rectangle doubles each: (3, 1) scales
            // to 3 by 3 as a circle and to 6 by 2 as a rectangle.
            writerA.SetComponent(index, domain,
                                 MaterialScaleOffset{request.effectShape.isCircle
                                                         ? float4(size.x, size.x, 0.0f, 0.0f)
                                                         : float4(2.0f * size.x, 2.0f * size.y, 0.0f, 0.0f)});
            writerA.SetComponent(index, domain,
                                 MaterialMulColor{float4(1.0f, 1.0f, 1.0f, request.isFriend ? 1.0f : 0.6f)});
            // Exactly one side tag is added; PartingStrike later picks its targets by the friend
            // tag.
            if (request.isFriend)
                writerA.AddComponent<FriendForcesTag>(index, domain);
            else
                writerA.AddComponent<EnemyForcesTag>(index, domain);
            if (request.isFollowEntity)
                writerA.AddComponent(index, domain, FollowComp{request.followedEntity});
        },
        Dependency());

    BaseComponentData ageingData = bundle();
    const auto strikes = em.GetComponentLookup<DamageAfterDomainDestroyComp>(true);
    Dependency() = GetJobs().ForEach<PropertyComp, Translation, LinkageDomainData>(
        "DomainAgeingJob", m_ageingQuery, Ecs::EntityJobMode::SingleWorker,
        [&](Entity e, int, const PropertyComp& property, const Translation& pos,
            LinkageDomainData& domainData) {
            bool ends = false;
            // Fixed-time domains count down, and the others live as long as their dependency has a
            // position. The test is below zero, not at zero: a duration of 1.0 with steps of 0.25
            // reaches 0 in the fourth step and ends in the fifth.
            if (domainData.isFixedTime) {
                domainData.duration -= deltaTime;
                ends = domainData.duration < 0.0f;
            } else {
                ends = !ageingData.posFromEntity.HasComponent(domainData.dependency);
            }
            if (!ends)
                return;
            DamageAfterDomainDestroyComp strike;
            if (strikes.TryGetComponent(e, strike))
                PartingStrike(ageingData, ecbA, e, pos.Value.xy(), property.finalProperty,
                              domainData.effectShape, strike);
            // Destruction waits for playback, so the domain query below can still find this domain
            // in the same step.
            ecbA.DestroyEntity(e);
        },
        Dependency());

    // Both ways out from here register the jobs with the command buffer system, which has to wait
    // for them before it plays the buffers back.
    if (!HasActiveLinkages()) {
        ecbSystem->AddProducer(Dependency());
        return;
    }
    const bool hasDomains = !m_domainQuery.IsEmpty();
    const bool hasTriggers = !m_triggerQuery.IsEmpty();
    const bool hasUpdaters = !m_linkageEffectUpdaterQuery.IsEmpty();
    if (hasDomains && hasTriggers) {
        // The detection may strengthen a domain's parting strike; the updates only read it.
        LinkageEffectUpdaterData lookups = UpdaterData();
        lookups.damageAfterDomainDestroyFromEntity = em.GetComponentLookup<DamageAfterDomainDestroyComp>();
        Ecs::NativeArray<Entity> domains = m_domainQuery.ToEntityArray(Ecs::Allocator::TempJob);
        Ecs::NativeArray<Entity> triggers = m_triggerQuery.ToEntityArray(Ecs::Allocator::TempJob);
        LinkageTriggerJob job{lookups,
                              domains.AsReadOnly(),
                              triggers.AsReadOnly(),
                              m_linkageEffectUpdaterArchetype,
                              bundle(),
                              ecbB,
                              m_gameState->ValidLinkageInfoMap()};
        Dependency() = GetJobs().Schedule(
            "LinkageTriggerJob", [&job] { job.Run(); }, Dependency());
        domains.Dispose();
        triggers.Dispose();
    }
    if (hasUpdaters) {
        BaseComponentData updaterData = bundle();
        // Watchers reset cooldowns and keep property additions in place.
        updaterData.abilityBufferFromEntity = em.GetBufferLookup<AbilityBuffer>();
        updaterData.propertySingleBufferFromEntity = em.GetBufferLookup<PropertyAddSingleBuffer>();
        LinkageEffectUpdaterData lookups = UpdaterData();
        // One worker, because all updaters share this bundle's random source and the plain,
        // non-parallel ecbB.
        Dependency() = GetJobs().ForEach<LinkageEffectUpdateComp>(
            "LinkageEffectUpdaterJob", m_linkageEffectUpdaterQuery, Ecs::EntityJobMode::SingleWorker,
            [&](Entity e, int, LinkageEffectUpdateComp& updater) {
                if (updater.isCompleted) {
                    ecbB.DestroyEntity(e);
                    return;
                }
                // In place: the updates read the updater's property and never write it.
                LinkageEffectFactory::Update(e, updaterData.propertyFromEntity[e], true, lookups, updater,
                                             updaterData, ecbB, updaterData.random);
                // Advanced after the update, so an update sees the time before this step: from 0
                // with steps of 0.5, the updates see 0, 0.5 and 1.0.
                updater.timer += updaterData.deltaTime;
            },
            Dependency());
    }
    ecbSystem->AddProducer(Dependency());
}
