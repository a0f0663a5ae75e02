/*
 * Turns a meeting of domain and summon into linkage effects. The element, domain type and trigger
 * type give a key, the table lists (id, level) pairs under it, and for each accepted pair Trigger
 * looks up the settings record, records an event and calls the function in the id's slot. Effects
 * that leave updaters are continued by Update, which finds its function by family instead of id.
 * The slot tables are static and must be filled before the first trigger or update. Faulty
 * configuration and thrown standard exceptions are logged once per id, so one bad effect does not
 * end the pass.
 */
#include "battle/linkage/LinkageEffectFactory.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <string_view>

#include "battle/combat/ElementExtensions.h"
#include "battle/combat/ElementUtility.h"
#include "battle/linkage/LinkageEffectUpdaterData.h"
#include "battle/linkage/LinkageTriggerJob.h"
#include "battle/linkage/OnceLog.h"
#include "battle/world/ECSExtensions.h"
#include "battle/world/EventComponents.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Format.h"

// Indexed by id - 1, so id 1 is slot 0 and id 60 is slot 59. A null entry means that nothing was
// registered.
std::array<LinkageEffectFactory::Effect, LinkageEffectFactory::kEffectCount>
    LinkageEffectFactory::s_effects{};
// Indexed by family - 1; the three ids of a family share one entry.
std::array<LinkageEffectFactory::UpdateEffect, LinkageEffectFactory::kFamilyCount>
    LinkageEffectFactory::s_updates{};

namespace {

// Separate logs, so an id that lacks both its effect and its update reports each of them once.
OnceLog s_missingSettings;
OnceLog s_missingEffects;
OnceLog s_missingUpdates;
// Shared by effects and updates and keyed by id alone: once the effect of an id has failed, a
// later failure of its update is not logged.
OnceLog s_failures;

// The record of `linkageId`; empty (logged once per id) when the registry has none or it has no level,
// whose parameter set would be read out of bounds.
Ecs::BlobRef<LinkageEffectSetting> FindSetting(const CoreData::SettingMap<LinkageEffectSetting>& map,
                                               int linkageId) {
    Ecs::BlobRef<LinkageEffectSetting> ref;
    if (map.IsCreated() && map.TryGetValue(linkageId, ref) && ref.IsCreated() &&
        ref->paramsEachLevel.Length() > 0)
        return ref;
    if (s_missingSettings.First(linkageId))
        Engine::Debug::LogError(Runtime::Format(
            "LinkageEffectFactory: linkage effect {0} has no settings record with a level; it is skipped.",
            linkageId));
    return {};
}

void LogMissingSlot(OnceLog& log, int linkageId, std::string_view what) {
    if (log.First(linkageId))
        Engine::Debug::LogError(
            Runtime::Format("LinkageEffectFactory: linkage effect {0} has no {1} method.", linkageId, what));
}

// A faulty effect costs its own call only: what it wrote stays and the pass goes on.
template <class Call>
void Guarded(int linkageId, std::string_view what, const Call& call) {
    // Only exceptions derived from std::exception stop here. Commands recorded before the throw
    // are not rolled back.
    try {
        call();
    } catch (const std::exception& error) {
        if (s_failures.First(linkageId))
            Engine::Debug::LogError(
                Runtime::Format("LinkageEffectFactory: the {0} of linkage effect {1} failed: {2}", what,
                                linkageId, std::string_view(error.what())));
    }
}

}  // namespace

// SetUpdateSlot asserts on this list and Update consults it on each tick. A family missing here
// would have its updaters skipped without a log and without being ended, so extend the list before
// registering a new update.
bool LinkageEffectFactory::HasUpdate(EFamily family) {
    switch (family) {
        case EFamily::FirePillar:
        case EFamily::DarkRing:
        case EFamily::HealEnchant:
        case EFamily::DefendOfWater:
        case EFamily::OmenOfLight:
        case EFamily::ToughGuard:
        case EFamily::StormOfStrikeBack:
        case EFamily::DarkSublime:
        case EFamily::ThunderBall:
        case EFamily::ShadowOfViolent:
        case EFamily::BreathOfWaterMoon:
        case EFamily::BladeOfStorm:
            return true;
        default:
            return false;
    }
}

const AbilityParams& LinkageEffectFactory::ParamsOf(const LinkageEffectSetting& setting, int level) {
    const int count = setting.paramsEachLevel.Length();
    assert(count > 0 && "a linkage effect record without levels");
    // With three levels, level 5 reads set 2 and level -1 reads set 0. A count of 0 would still
    // give index 0, which is why callers go through FindSetting first: it refuses records without
    // levels.
    return setting.paramsEachLevel[std::max(0, std::min(level, count - 1))];
}

void LinkageEffectFactory::ExchangeElement(Property& property, uint8_t element) {
    const EElementType to = EElementType(element);
    const EElementType from = EElementType(property.elementType);
    if (!ElementUtility::IsElement(to) || from == to)
        return;
    // A swap, not a move: with damage 10 on the old element and 4 on the new one, the new ends
    // with 10 and the old with 4. Exchanging back therefore restores both. If the old value is no
    // element, only the type changes.
    if (ElementUtility::IsElement(from)) {
        std::swap(ElementExtensions::GetDamageRef(from, property),
                  ElementExtensions::GetDamageRef(to, property));
        std::swap(ElementExtensions::GetPowerRef(from, property),
                  ElementExtensions::GetPowerRef(to, property));
    }
    property.elementType = element;
}

LinkageEffectFactory::TriggerResult LinkageEffectFactory::TryTriggerOnceEffect(
    const Ecs::NativeMultiHashMap<int32_t, Ecs::Math::int2>& table, PropertyComp& mPropertyComp,
    EElementType elementType, EDomainType domainType, ELinkageTriggerType triggerType, Ecs::Entity domain,
    Ecs::Math::float2 domainPos, Ecs::Entity trigger, Ecs::Math::float2 triggerPos, LinkageTriggerJob& job,
    Ecs::CommandBuffer& ecb, Ecs::Math::Random& random) {
    const int32_t key = ElementUtility::GetElementLinkageType(elementType, domainType, triggerType);
    bool fired = false;
    for (const Ecs::Math::int2 pair : table.GetValues(key))
        fired |= Trigger(pair.x, pair.y, mPropertyComp, elementType, domainType, triggerType, domain,
                         domainPos, trigger, triggerPos, job, ecb, random);
    return {fired, key};
}

LinkageEffectFactory::TriggerResult LinkageEffectFactory::TryTriggerEnchantEffect(
    const Ecs::NativeMultiHashMap<int32_t, Ecs::Math::int2>& table, PropertyComp& mPropertyComp,
    EElementType elementType, EDomainType domainType, ELinkageTriggerType triggerType, Ecs::Entity domain,
    Ecs::Math::float2 domainPos, Ecs::Entity trigger, Ecs::Math::float2 triggerPos, LinkageTriggerJob& job,
    Ecs::CommandBuffer& ecb, Ecs::Math::Random& random, LinkageTriggerJob::EnchantSet& enchantSet) {
    const int32_t key = ElementUtility::GetElementLinkageType(elementType, domainType, triggerType);
    bool fired = false;
    for (const Ecs::Math::int2 pair : table.GetValues(key)) {
        const int32_t linkageId = pair.x;
        // The record is checked first so that an id without one never enters the set. The set
        // covers the current frame: the append below is only recorded, so a second meeting before
        // playback would not find the id in the buffer. If a key lists one id twice, the first
        // pair wins, whatever the levels.
        if (!FindSetting(job.linkageEffectSettingMap, linkageId).IsCreated() ||
            !enchantSet.Add(trigger, linkageId))
            continue;
        Ecs::DynamicBuffer<AlreadyEnchantBuffer> already;
        if (!job.alreadyEnchantBufferFromEntity.TryGetBuffer(trigger, already)) {
            // Added again later in the frame, the buffers would drop what this meeting appends.
            if (enchantSet.AddBuffered(trigger)) {
                // Must be recorded ahead of the append below and of the effect call, since enchant
                // effects append to EnchantBuffer in the same commands.
                ecb.AddBuffer<EnchantBuffer>(trigger);
                ecb.AddBuffer<AlreadyEnchantBuffer>(trigger);
            }
        } else if (ECSExtensions::IndexOf(already.Reinterpret<int32_t>(), linkageId) >= 0) {
            continue;
        }
        // Recorded before the effect runs, so the id counts as used on this summon even when its
        // slot is empty or the effect throws.
        ecb.AppendToBuffer(trigger, AlreadyEnchantBuffer{linkageId});
        Trigger(linkageId, pair.y, mPropertyComp, elementType, domainType, triggerType, domain, domainPos,
                trigger, triggerPos, job, ecb, random);
        // Trigger's result can be ignored: it returns false only without a settings record, and
        // that was ruled out above.
        fired = true;
    }
    return {fired, key};
}

void LinkageEffectFactory::SetEffectSlot(ELinkageEffectType id, Effect effect) {
    assert(IsEffectId(int(id)) && "an effect for an id outside the catalogue");
    s_effects[size_t(int(id) - 1)] = effect;
}

void LinkageEffectFactory::SetUpdateSlot(EFamily family, UpdateEffect update) {
    assert(HasUpdate(family) && "an update for a family without updaters");
    s_updates[size_t(int(family) - 1)] = update;
}

// Slots and logs are cleared together; otherwise an id reported earlier would stay silent after
// the reset.
void LinkageEffectFactory::ResetSlots() {
    s_effects = {};
    s_updates = {};
    s_missingSettings.Reset();
    s_missingEffects.Reset();
    s_missingUpdates.Reset();
    s_failures.Reset();
}

bool LinkageEffectFactory::Trigger(int linkageId, int level, PropertyComp& mPropertyComp,
                                   EElementType elementType, EDomainType domainType,
                                   ELinkageTriggerType triggerType, Ecs::Entity domain,
                                   Ecs::Math::float2 domainPos, Ecs::Entity trigger,
                                   Ecs::Math::float2 triggerPos, LinkageTriggerJob& job,
                                   Ecs::CommandBuffer& ecb, Ecs::Math::Random& random) {
    const Ecs::BlobRef<LinkageEffectSetting> setting = FindSetting(job.linkageEffectSettingMap, linkageId);
    if (!setting.IsCreated())
        return false;
    // Recorded before the id and slot checks, so the event exists even when no effect runs. That
    // is also why an empty slot still returns true.
    const Ecs::Entity event = ecb.CreateEntity(Ecs::Archetype::Of<LinkageTriggerEvent>());
    ecb.SetComponent(event, LinkageTriggerEvent{setting, elementType, domainType, triggerType, domain,
                                                domainPos, trigger, triggerPos});
    if (!IsEffectId(linkageId))
        return true;
    const Effect effect = s_effects[size_t(linkageId - 1)];
    if (!effect) {
        LogMissingSlot(s_missingEffects, linkageId, "effect");
        return true;
    }
    const AbilityParams& effectParams = ParamsOf(setting.Value(), level);
    Guarded(linkageId, "effect", [&] {
        effect(linkageId, setting.Value(), effectParams, level, mPropertyComp, job.isFriend, elementType,
               domainType, triggerType, domain, domainPos, trigger, triggerPos, job, job.baseComponentData,
               ecb, random);
    });
    return true;
}

void LinkageEffectFactory::Update(Ecs::Entity updater, PropertyComp& mPropertyComp, bool isFriend,
                                  LinkageEffectUpdaterData& updaterData, LinkageEffectUpdateComp& updateComp,
                                  BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                  Ecs::Math::Random& random) {
    const int linkageId = updateComp.linkageId;
    const Ecs::BlobRef<LinkageEffectSetting> setting =
        FindSetting(updaterData.linkageEffectSettingMap, linkageId);
    if (!setting.IsCreated()) {
        // Without a record no update could ever end this updater, so it is ended here.
        updateComp.Destroy();
        return;
    }
    // Id 4 gives (4 - 1) / 3 + 1 = 2, the first family with updates, and id 60 gives 20. Ids
    // turned away here keep their updater alive, as does an empty slot below.
    if (linkageId < 4 || linkageId > kEffectCount || !HasUpdate(FamilyOf(linkageId)))
        return;
    const UpdateEffect update = s_updates[size_t(int(FamilyOf(linkageId)) - 1)];
    if (!update) {
        LogMissingSlot(s_missingUpdates, linkageId, "update");
        return;
    }
    // Read anew on each tick, so a level changed by the update selects its parameter set from the
    // next tick on.
    const int level = updateComp.linkageLevel;
    const AbilityParams& effectParams = ParamsOf(setting.Value(), level);
    // An update that throws before calling Destroy leaves its updater in place, to be run again
    // next frame.
    Guarded(linkageId, "update", [&] {
        update(updater, linkageId, setting.Value(), effectParams, level, mPropertyComp, isFriend, updateComp,
               updaterData, data, ecb, random);
    });
}
