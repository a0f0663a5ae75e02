/*
 * Keeps a channel's links as indexed entries in the caster's storage and works through them at a
 * fixed interval. Link writes the entries on entering the Spelling state, Tick looks them up again
 * by index, and Unlink removes them for one link or for all. Nothing about the targets is held in
 * the ability instance, which carries only the time of the next tick. The clean-up must come from
 * both entry points, at the end of a cast and on destruction.
 */
#include "battle/abilities/DrainLinks.h"

#include <optional>

#include "battle/abilities/AbilityFrame.h"
#include "battle/abilities/StoredEntities.h"
#include "battle/behaviour/AbilityInstanceExtensions.h"
#include "battle/presentation/EffectBuilder.h"
#include "battle/world/ECSExtensions.h"

using Ecs::Entity;
using Ecs::Math::float2;
using F = AbilityFrame;

namespace {

// Link indices are bytes.
constexpr int32_t kMostLinks = 255;

// The test is whether an index was given, not whether it is nonzero, so an index of 0 would still
// select a single link.
bool IsMine(const StorageData& entry, const AbilitySetting& setting, std::optional<uint8_t> index) {
    return index ? ECSExtensions::IsMySummon(entry, setting, *index)
                 : ECSExtensions::IsMySummon(entry, setting);
}

// The entries of link `index` (of every link without one) removed; only their proofs are destroyed,
// the targets are units, and the link effects end with the proofs.
void Unlink(BaseComponentData& data, Ecs::CommandBuffer& ecb, const AbilitySetting& setting, Entity self,
            std::optional<uint8_t> index) {
    Ecs::DynamicBuffer<StorageData> entries;
    if (!StoredEntities::Entries(data, self, entries))
        return;
    // Walks backwards because RemoveAt moves later entries down: removing entry 1 of 4 going
    // forwards would bring entry 2 into its place and skip it.
    for (int i = entries.Length() - 1; i >= 0; --i) {
        if (!IsMine(entries[i], setting, index))
            continue;
        // The entity must be read before the entry is removed. Destroying a CacheEntity entry here
        // instead would delete the enemy.
        if (entries[i].useType == uint8_t(EStorageUseType::LivingProof))
            ecb.DestroyEntity(entries[i].entity);
        entries.RemoveAt(i);
    }
}

void Link(BaseComponentData& data, Ecs::CommandBuffer& ecb, const AbilitySetting& setting,
          const AbilityParams& p, Entity self, bool isFriend) {
    // The lists are named from the friendly side, so a caster that is not a friend takes its
    // enemies from validFriendTargets.
    const auto& enemies = isFriend ? data.validEnemyTargets : data.validFriendTargets;
    if (!enemies.IsCreated())
        return;
    const int32_t most = F::Ip(setting, p, 0);
    const int32_t effectId = F::Pf(setting, p, 0);
    int links = 0;
    for (int i = 0; i < enemies.Length(); ++i) {
        const Entity unit = enemies[i].entity;
        LifeStateComp life;
        // Units without a life component, with no life left or with the no-sense tag are passed
        // over and use up no link.
        if (!data.lifeFromEntity.TryGetComponent(unit, life) || !(life.currentLife > 0.0f) ||
            data.noSenseTagFromEntity.HasComponent(unit))
            continue;
        // Counts accepted units only, so indices start at 1 and have no gaps: with a dead unit, A
        // and B in the list, A becomes link 1 and B link 2. Tick relies on this numbering.
        ++links;
        // The index travels in the source, so the target and the proof end up under the same
        // number and can be paired later.
        const SourceData source = StoredEntities::Source(setting, uint8_t(links));
        StoredEntities::RememberNow(data, self, source, unit, EStorageUseType::CacheEntity);
        const Entity proof = F::LifetimeToken(data, ecb, source, self);
        // Depending on the proof ties the drawn link to the stored one: Unlink needs to destroy
        // just the proof.
        EffectBuilder::Create(effectId, F::PositionOf(data, self), 0.0f)
            .Link(self, unit)
            .Recycle_Depend(proof)
            .Build(ecb);
        if (links >= most || links >= kMostLinks)
            break;
    }
}

void Tick(BaseComponentData& data, Ecs::CommandBuffer& ecb, const AbilitySetting& setting,
          const AbilityParams& p, Entity self, const PropertyComp& mPropertyComp, uint8_t elementType) {
    const int32_t links = F::Ip(setting, p, 0);
    const SourceData source = F::Source(setting);
    const EffectValue drain(F::Fp(setting, p, 1), 0.0f, 0.0f);
    // The heal sits in the fourth component, the share of maximum life; the first three stay 0.
    const EffectValue heal(0.0f, 0.0f, 0.0f, F::Fp(setting, p, 2));
    const int32_t effectId = F::Pf(setting, p, 1);
    // Runs over possible indices, not stored entries, because Unlink may remove entries during the
    // loop. If link 2 of 3 is gone, link 3 is still found under its own number.
    for (int32_t i = 1; i <= links && i <= kMostLinks; ++i) {
        const uint8_t index = uint8_t(i);
        const Entity target = StoredEntities::Find(data, setting, self, index, EStorageUseType::CacheEntity);
        const Entity proof = StoredEntities::Find(data, setting, self, index, EStorageUseType::LivingProof);
        // A link counts only with both halves present; one lacking either is skipped for this tick
        // and left in storage.
        if (target.IsNull() || proof.IsNull())
            continue;
        if (!data.lifeFromEntity.HasComponent(target)) {
            Unlink(data, ecb, setting, self, index);
            continue;
        }
        // Read before the hit, so the effect marks where the target stood when it was struck.
        const float2 at = F::PositionOf(data, target);
        F::StandardHit(data, setting, self, mPropertyComp, elementType, drain, source, target);
        // Inside the loop, so the caster is healed once per working link: three links give three
        // heals in one tick.
        F::StandardHeal(data, setting, self, mPropertyComp, elementType, heal, source, self);
        F::RequestEffect(ecb, effectId, at, 0.0f);
    }
}

}  // namespace

void DrainLinks::Monster_DurativeLink(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                      uint8_t elementType, AbilityInstance& instance,
                                      const AbilitySetting& setting, const AbilityParams& p,
                                      BaseComponentData& data, Ecs::CommandBuffer& ecb, Ecs::Math::Random&) {
    // Links left after their cast would stay drawn and tick again in the next cast.
    if (instance.isInterrupt || instance.isExitSpelling)
        Unlink(data, ecb, setting, self, std::nullopt);
    if (!F::InSpelling(instance))
        return;
    if (instance.isEnterSpelling) {
        // Holds the stateTimer value at which the next tick is due. Zero makes the first one due
        // at once, and the reset keeps a value from an earlier cast from delaying it.
        instance.tempFloat4Params.x = 0.0f;
        Link(data, ecb, setting, p, self, isFriend);
    }
    // At most one tick per call. The due time advances by fp3 from its old value, not from the
    // current timer, so late frames cause no drift: with fp3 at 0.5, a tick made at 0.6 is still
    // followed by one due at 1.0.
    if (instance.stateTimer >= instance.tempFloat4Params.x) {
        Tick(data, ecb, setting, p, self, mPropertyComp, elementType);
        instance.tempFloat4Params.x += F::Fp(setting, p, 3);
    }
    // Checked after the tick, so one falling due in the closing frame is still made.
    if (instance.stateTimer >= F::Fp(setting, p, 0))
        AbilityInstanceExtensions::Finish(instance);
}

void DrainLinks::Monster_DurativeLink_Destroy(float, Entity self, bool, PropertyComp&, uint8_t,
                                              AbilityInstance&, const AbilitySetting& setting,
                                              const AbilityParams&, BaseComponentData& data,
                                              Ecs::CommandBuffer& ecb, Ecs::Math::Random&) {
    // Needs nothing from the instance: the caster's storage alone tells which links belong to the
    // ability.
    Unlink(data, ecb, setting, self, std::nullopt);
}
