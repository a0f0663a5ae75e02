/*
 * Runs a following guardian's aura and the price its buffed allies pay for it. Two storage lists
 * link the frames: the caster's names its guardians, and each guardian's names the units it
 * buffed, with an index telling whether the prevention was already granted. A call first ends the
 * buffs of saved allies, then charges allies of guardians whose aura fired, and last, in the
 * Spelling state, summons a new guardian and stores it for later calls.
 */
#include "battle/abilities/Guardians.h"

#include <cmath>

#include "battle/abilities/AbilityFrame.h"
#include "battle/abilities/MagicTriangles.h"
#include "battle/abilities/StoredEntities.h"
#include "battle/behaviour/AbilityInstanceExtensions.h"
#include "battle/combat/ActionBuilder.h"
#include "battle/combat/PropertyUtility.h"
#include "battle/world/ECSExtensions.h"
#include "battle/world/EventComponents.h"
#include "battle/world/MotionComponents.h"

using Ecs::Entity;
using F = AbilityFrame;

namespace {

// The first valid instance of the buff on the unit; -1 when it has none.
int GuardBuff(const Ecs::DynamicBuffer<BuffInstance>& buffs, int32_t buffId) {
    // settingRef is tested before its id is read through it. The result is an index, not a copy,
    // so the caller can change the buff in place.
    for (int i = 0; i < buffs.Length(); ++i)
        if (buffs[i].settingRef.IsCreated() && buffs[i].settingRef->id == buffId && buffs[i].IsValid())
            return i;
    return -1;
}

// Fills buffs only on success; after false it is as the caller left it, so test the result before
// using it.
bool BuffsOf(const BaseComponentData& data, Entity unit, Ecs::DynamicBuffer<BuffInstance>& buffs) {
    Ecs::DynamicBuffer<BuffBuffer> buffer;
    if (!data.buffBufferFromEntity.TryGetBuffer(unit, buffer))
        return false;
    buffs = buffer.Reinterpret<BuffInstance>();
    return true;
}

// The allies this ability's preventions saved last frame lose their buff.
void EndSavedBuffs(BaseComponentData& data, Entity self, const AbilitySetting& setting, int32_t buffId) {
    const auto& saves = data.allAvoidDieBuffer;
    // An invalid list starts the loop at -1, so it does not run at all.
    for (int i = saves.IsValid() ? saves.Length() - 1 : -1; i >= 0; --i) {
        const AvoidDieComp& save = saves[i].eventData;
        Ecs::DynamicBuffer<BuffInstance> buffs;
        // Both the caster and the ability id must match, or a save granted by another caster's
        // guardian would end this buff.
        if (save.srcEntity != self || save.abilityId != setting.id ||
            !BuffsOf(data, save.victimEntity, buffs))
            continue;
        const int found = GuardBuff(buffs, buffId);
        // The buff is only flagged here; its entry stays in the list.
        if (found >= 0)
            buffs[found].isInterrupt = true;
    }
}

// One firing on one buffed ally: the life cost, and the first time the prevention.
void Charge(BaseComponentData& data, Ecs::CommandBuffer& ecb, const AbilitySetting& setting,
            const AbilityParams& p, Entity self, const PropertyComp& mPropertyComp, uint8_t elementType,
            StorageData& entry, const BuffInstance& buff) {
    const Entity ally = entry.entity;
    LifeStateComp& life = data.lifeFromEntity[ally];
    // Read before ApplyDamage works on the life in place, since both the cost and the event need
    // the life from before the hit.
    const float rawLife = life.currentLife;
    // A share of current life, not of full life, so the cost shrinks as life falls: with fp2 0.5
    // and fp4 0.1, an ally at 200 is charged 0.5 × (0.1 × 200) = 10.
    const float cost = F::Fp(setting, p, 2) * (F::Fp(setting, p, 4) * rawLife);
    PropertyUtility::ApplyDamage(cost, life, data.shieldBufferFromEntity[ally]);
    DamageEvent damage;
    damage.murder = self;
    damage.victim = ally;
    damage.rawLife = rawLife;
    damage.damage = cost;
    damage.elementType = elementType;
    damage.srcData = entry.srcData;
    const Entity event = ecb.CreateEntity(Ecs::Archetype::Of<DamageEvent>());
    ecb.SetComponent(event, damage);
    // The cost above is charged at every firing, the grant below once per entry. An ally that
    // already has a prevention keeps index 0, so a later firing can still grant this one.
    if (entry.srcData.index != 0 || data.avoidDieFromEntity.HasComponent(ally))
        return;
    float heal = 0.0f;
    // The caster's properties stand on both sides of the formula, so the ally's own do not change
    // the heal. The amount is fixed now, at the grant, not when the ally is saved.
    PropertyUtility::CalculateHeal(
        EElementType(elementType),
        EffectValue(F::Fp(setting, p, 5), F::Fp(setting, p, 6), F::Fp(setting, p, 3)), heal,
        mPropertyComp.finalProperty, mPropertyComp.finalProperty, data.random);
    // The last value is what remains of the buff: with a duration of 10 and a timer at 4, the
    // prevention gets 6.
    const AvoidDieComp prevention{
        setting.id, 0, self, ally, heal, elementType, buff.settingRef->duration - buff.durationTimer};
    ecb.AddComponent(ally, prevention);
    entry.srcData.index = 1;
}

// Every guardian of this ability whose aura fired: its buffed allies pay and are protected once.
void ChargeAllies(BaseComponentData& data, Ecs::CommandBuffer& ecb, const AbilitySetting& setting,
                  const AbilityParams& p, Entity self, const PropertyComp& mPropertyComp,
                  uint8_t elementType) {
    Ecs::DynamicBuffer<StorageData> guardians;
    // A caster without a storage list has no guardian to look after.
    if (!StoredEntities::Entries(data, self, guardians))
        return;
    const int32_t buffId = F::Ip(setting, p, 0);
    for (int i = guardians.Length() - 1; i >= 0; --i) {
        const Entity guardian = guardians[i].entity;
        Ecs::DynamicBuffer<DurativeActionBuffer> actions;
        Ecs::DynamicBuffer<StorageData> buffed;
        // A guardian counts only if this ability summoned it and its aura fired; with no trigger
        // its allies pay nothing.
        if (!ECSExtensions::IsMySummon(guardians[i], setting) ||
            !data.durativeActionBufferFromEntity.TryGetBuffer(guardian, actions) ||
            !ECSExtensions::AnyTrigger(actions.Reinterpret<DurativeActionData>(), uint8_t(EFromType::Ability),
                                       setting.id) ||
            !StoredEntities::Entries(data, guardian, buffed))
            continue;
        for (int j = buffed.Length() - 1; j >= 0; --j) {
            StorageData entry = buffed[j];
            Ecs::DynamicBuffer<BuffInstance> buffs;
            // Skips entries that other abilities stored and units that no longer have life or
            // buffs. An ally whose buff has ended stays in the list but is not charged.
            if (!entry.srcData.IsMine(setting) || !data.lifeFromEntity.HasComponent(entry.entity) ||
                !BuffsOf(data, entry.entity, buffs))
                continue;
            const int found = GuardBuff(buffs, buffId);
            if (found < 0)
                continue;
            Charge(data, ecb, setting, p, self, mPropertyComp, elementType, entry, buffs[found]);
            // Charge worked on a copy. Without this write the index would fall back to 0 and the
            // prevention could be granted again at a later firing.
            buffed[j] = entry;
        }
    }
}

}  // namespace

void Guardians::OldRedHood_FinalSkill(float, Entity self, bool, PropertyComp& mPropertyComp,
                                      uint8_t elementType, AbilityInstance& instance,
                                      const AbilitySetting& setting, const AbilityParams& p,
                                      BaseComponentData& data, Ecs::CommandBuffer& ecb, Ecs::Math::Random&) {
    // Both passes stand before the Spelling check because guardians outlive the cast: they must be
    // served in whatever state the instance is.
    EndSavedBuffs(data, self, setting, F::Ip(setting, p, 0));
    ChargeAllies(data, ecb, setting, p, self, mPropertyComp, elementType);
    if (!F::InSpelling(instance))
        return;
    // The aura carries just the buff. The life cost is no part of it, which is why ChargeAllies
    // watches for its firings.
    const ActionData aura = ActionBuilder::Create(ActionData::ETargetType::Friend)
                                .Shape(ShapeComp(F::Fp(setting, p, 0)))
                                .Buff(F::Ip(setting, p, 0))
                                .Build();
    const Entity guardian = MagicTriangles::Summon(
        data, ecb, setting, self, mPropertyComp, F::Pf(setting, p, 0), F::PositionOf(data, self),
        std::nanf(""), F::Fp(setting, p, 1), aura, F::Fp(setting, p, 2), true);
    if (!guardian.IsNull()) {
        ecb.AddComponent(guardian, FollowComp{self});
        // ChargeAllies finds guardians through this entry alone; without it the aura would still
        // give the buff, but no ally would pay or be protected.
        StoredEntities::Remember(ecb, self, F::Source(setting), guardian, EStorageUseType::CacheEntity);
    }
    AbilityInstanceExtensions::Finish(instance);
}
