/*
 * Run refreshes the scratch state, then takes the domains one after another; RunDomain asks the
 * grid for candidates and puts each through the exact tests before trying to fire an effect. The
 * grid comes first because it holds places and reaches sampled once per run. The enchant set spans
 * all domains of a run, so a pair added at one domain is found again at the next. Bursts and
 * slashes take the once path, while passing summons take the enchant path and are remembered in
 * the domain's storage buffer.
 */
#include "battle/linkage/LinkageTriggerJob.h"

#include <algorithm>

#include "battle/linkage/LinkageEffectFactory.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/ECSExtensions.h"
#include "battle/world/ECSUtility.h"
#include "platform/ecs/EngineTypes.h"

using Ecs::Entity;
using Ecs::Math::float2;

// The reserve is one pair per trigger, a starting size and not a limit: a trigger may add several
// ids, and the vector then grows.
void LinkageTriggerJob::EnchantSet::Clear(int capacity) {
    m_pairs.clear();
    m_pairs.reserve(size_t(capacity));
    m_buffered.clear();
}

// The pair holds the entity's index, not its whole handle, which is enough for entries that live
// for one run. With trigger index 7 and id 3, the first call stores (7, 3) and returns true, a
// second returns false, and (7, 4) still counts as new.
bool LinkageTriggerJob::EnchantSet::Add(Entity trigger, int32_t linkageId) {
    const Ecs::Math::int2 pair{trigger.index, linkageId};
    if (std::find(m_pairs.begin(), m_pairs.end(), pair) != m_pairs.end())
        return false;
    m_pairs.push_back(pair);
    return true;
}

// Kept apart from the pairs because one summon can meet several ids in a run: each id is its own
// pair, yet the summon's buffers may be added just once.
bool LinkageTriggerJob::EnchantSet::AddBuffered(Entity trigger) {
    if (std::find(m_buffered.begin(), m_buffered.end(), trigger.index) != m_buffered.end())
        return false;
    m_buffered.push_back(trigger.index);
    return true;
}

void LinkageTriggerJob::Run() {
    // Kept from frame to frame on the worker, so a steady frame allocates nothing for them.
    static thread_local EnchantSet enchantSet;
    static thread_local Near near;
    // The set outlives the run, so pairs left from the last frame would make Add refuse this
    // frame's first meetings.
    enchantSet.Clear(triggerArr.Length());
    near.Build(*this);
    for (int i = 0; i < domainArr.Length(); ++i)
        RunDomain(domainArr[i], enchantSet, near);
}

void LinkageTriggerJob::Near::Build(const LinkageTriggerJob& job) {
    const BaseComponentData& data = job.baseComponentData;
    const int n = job.triggerArr.Length();
    // Old values may survive the resize, but the loop below overwrites each slot up to n.
    positions.resize(size_t(n));
    reaches.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        const Entity x = job.triggerArr[i];
        positions[size_t(i)] = data.posFromEntity[x].Value.xy();
        // A burst meets a domain by its point; the others by their shape.
        ShapeComp shape;
        // A zero reach still files the trigger under the cells around its point. A burst needs no
        // more; a shapeless summon or slash may come up as a candidate, but RunDomain then rejects
        // it.
        reaches[size_t(i)] =
            !job.burstTagFromEntity.HasComponent(x) && data.shapeFromEntity.TryGetComponent(x, shape)
                ? TriggerGrid::Reach(shape)
                : 0.0f;
    }
    grid.Build(positions, reaches);
}

void LinkageTriggerJob::RunDomain(Entity domain, EnchantSet& enchantSet, Near& near) {
    BaseComponentData& data = baseComponentData;
    const float2 p = data.posFromEntity[domain].Value.xy();
    const float h = data.eulerAngleFromEntity[domain].Value;
    const LinkageDomainData& domainData = domainDataFromEntity[domain];
    const auto storage = data.entityStorageBufferFromEntity[domain];
    // A view on the domain's own buffer, so the Add below writes straight into it and not through
    // the command buffer.
    const auto storageList = storage.Reinterpret<StorageData>();
    const EElementType e = EElementType(domainData.elementType);
    const EDomainType t = EDomainType(domainData.domainType);
    const bool isMagic = t == EDomainType::Magic;
    // Only the triggers that may reach the domain, in array order: the others fail the tests below. The
    // effects fired here move and reshape no trigger, so the places and reaches of the run's start hold.
    near.grid.Near(p, TriggerGrid::Reach(domainData.effectShape), near.candidates);
    for (const int i : near.candidates) {
        const Entity x = triggerArr[i];
        if (data.summonDataFromEntity.HasComponent(x) && data.summonDataFromEntity[x].isDestroy)
            continue;
        // An entry from an earlier meeting stops a summon from being enchanted again by the same
        // domain on each frame it stays inside.
        if (ECSExtensions::IndexOf(storageList, EStorageDirectSrcType::Linkage, x) >= 0)
            continue;
        const float2 q = data.posFromEntity[x].Value.xy();
        const bool isBurst = burstTagFromEntity.HasComponent(x);
        if (isBurst) {
            if (!ECSUtility::InRange(q, domainData.effectShape, p, h))
                continue;
        } else {
            // A passing summon or slash without a shape or heading has nothing to overlap with.
            ShapeComp shape;
            EulerAngle2D angle;
            if (!data.shapeFromEntity.TryGetComponent(x, shape) ||
                !data.eulerAngleFromEntity.TryGetComponent(x, angle) ||
                ECSUtility::IsSeparate(shape, q, angle.Value, domainData.effectShape, p, h))
                continue;
        }
        // A copy, so the exchange of elements for this domain leaves the trigger's own component
        // as it was for the next domain.
        PropertyComp property = data.propertyFromEntity[x];
        LinkageEffectFactory::ExchangeElement(property.finalProperty, uint8_t(e));
        if (isBurst || slashTagFromEntity.HasComponent(x)) {
            const auto [fired, key] = LinkageEffectFactory::TryTriggerOnceEffect(
                validLinkageInfoMap, property, e, t,
                isBurst ? ELinkageTriggerType::Burst : ELinkageTriggerType::Slash, domain, p, x, q, *this,
                ecb, data.random);
            // The destruction is only recorded here and the domain still exists during this loop;
            // returning is what keeps a Magic domain from firing for a further candidate.
            if (fired && isMagic) {
                ecb.DestroyEntity(domain);
                return;
            }
            continue;
        }
        const auto [fired, key] = LinkageEffectFactory::TryTriggerEnchantEffect(
            validLinkageInfoMap, property, e, t, ELinkageTriggerType::Through, domain, p, x, q, *this, ecb,
            data.random, enchantSet);
        // Nothing is stored for a summon that fired nothing, so it is tried again while it
        // overlaps the domain.
        if (!fired)
            continue;
        storageList.Add(StorageData{{uint8_t(EFromType::Linkage), key, 0},
                                    x,
                                    uint8_t(EStorageDirectSrcType::Linkage),
                                    0,
                                    uint8_t(EStorageUseType::StoreTrigger)});
        if (isMagic) {
            ecb.DestroyEntity(domain);
            return;
        }
    }
}
