/*
 * Places decoys that answer damage with blasts in the caster's name. Both skills first walk the
 * caster's stored entities, look for a triggering record with HitOn and call Explode, and only in
 * Spelling go on to place new decoys through PlaceDecoy. StoredEntities::Remember links the two
 * halves, since a decoy that was not stored is not found by later calls. Goats can explode again
 * after a rest kept in their own float buffer, while the Shipmaster's decoys are flagged for
 * destruction by their first blast.
 */
#include "battle/abilities/Decoys.h"

#include <cmath>

#include "battle/abilities/AbilityFrame.h"
#include "battle/abilities/MagicTriangles.h"
#include "battle/abilities/StoredEntities.h"
#include "battle/behaviour/AbilityInstanceExtensions.h"
#include "battle/combat/ActionBuilder.h"
#include "battle/world/ECSExtensions.h"
#include "battle/world/ECSUtility.h"

using Ecs::Entity;
using Ecs::Math::float2;
using F = AbilityFrame;

namespace {

// The time, in the unit of deltaTime, for which a goat ignores critical hits after exploding.
constexpr float kGoatRest = 0.5f;

// The decoy's summon bonus is applied twice on purpose: the stored lives are tuned on it.
Entity PlaceDecoy(BaseComponentData& data, Ecs::CommandBuffer& ecb, const AbilitySetting& setting,
                  const AbilityParams& p, Entity self, const PropertyComp& mPropertyComp, float2 at,
                  float life) {
    // With a summonDurationPower of 0.5, a life of 4 is handed to Spawn as 6.
    const float bonus = 1.0f + mPropertyComp.finalProperty.summonDurationPower;
    const Entity decoy = F::Spawn(data, ecb, setting, self, mPropertyComp, F::Pf(setting, p, 0), at,
                                  std::nanf(""), life * bonus);
    // Callers have to test for null as well: the landing strike goes ahead without a decoy, but
    // nothing may be attached or stored.
    if (decoy.IsNull())
        return decoy;
    // Changed on a copy, so the caster keeps its own resist and dodge while the decoy inherits the
    // rest.
    PropertyComp property = mPropertyComp;
    property.finalProperty.damageResist = 99999.0f;
    property.finalProperty.dodgeRate = 0.0f;
    ecb.SetComponent(decoy, property);
    return decoy;
}

// The caster's strike on every enemy in the circle; `after(target)` follows each strike.
template <class After>
void StrikeAround(BaseComponentData& data, const AbilitySetting& setting, Entity self, bool isFriend,
                  const PropertyComp& mPropertyComp, const EffectValue& value, float2 q, float radius,
                  After&& after) {
    const SourceData source = F::Source(setting);
    F::ForEachTarget(data, isFriend, false, q, ShapeComp(radius), 0.0f, [&](const ValidTargetData& target) {
        F::StandardHit(data, setting, self, mPropertyComp, mPropertyComp.finalProperty.elementType, value,
                       source, target.entity);
        // Runs whatever StandardHit returned, so a push passed in here also reaches units whose
        // hit failed.
        after(target);
    });
}

void Explode(BaseComponentData& data, Ecs::CommandBuffer& ecb, const AbilitySetting& setting,
             const AbilityParams& p, Entity self, bool isFriend, const PropertyComp& mPropertyComp,
             uint8_t elementType, float2 q, float radius, const EffectValue& value) {
    // The blast needs no follow-up per target, hence the empty callback. The burst mark and effect
    // after it do not depend on anyone being struck.
    StrikeAround(data, setting, self, isFriend, mPropertyComp, value, q, radius,
                 [](const ValidTargetData&) {});
    F::BurstMark(data, F::Source(setting), self, isFriend, mPropertyComp, elementType, q);
    F::RequestEffect(ecb, F::Pf(setting, p, 1), q, 0.0f);
}

// The last of this frame's damage records on the decoy that `counts`; null when none.
template <class Counts>
const DamageEvent* HitOn(const BaseComponentData& data, Entity decoy, Counts&& counts) {
    const auto& damages = data.allDamageBuffer;
    // Searched from the newest record back; an invalid buffer starts at -1 and yields null. The
    // result points into the damage buffer, so it must not be kept once that buffer may change.
    for (int i = damages.IsValid() ? damages.Length() - 1 : -1; i >= 0; --i) {
        const DamageEvent& damage = damages[i].eventData;
        // Linkage damage is ruled out here for both skills, before the caller's own condition is
        // asked.
        if (damage.victim == decoy && damage.srcData.fromType != uint8_t(EFromType::Linkage) &&
            counts(damage))
            return &damage;
    }
    return nullptr;
}

// A critical hit explodes a goat that has rested; its rest counts down in frame time.
void ExplodeGoats(float deltaTime, BaseComponentData& data, Ecs::CommandBuffer& ecb,
                  const AbilitySetting& setting, const AbilityParams& p, Entity self, bool isFriend,
                  const PropertyComp& mPropertyComp, uint8_t elementType) {
    Ecs::DynamicBuffer<StorageData> goats;
    if (!StoredEntities::Entries(data, self, goats))
        return;
    for (int i = goats.Length() - 1; i >= 0; --i) {
        const Entity goat = goats[i].entity;
        Ecs::DynamicBuffer<FloatDataBuffer> buffer;
        // The storage is shared with the caster's other abilities, so entries that are not this
        // setting's summons are passed over, as are goats without a float buffer.
        if (!ECSExtensions::IsMySummon(goats[i], setting) ||
            !data.floatBufferFromEntity.TryGetBuffer(goat, buffer))
            continue;
        const auto floats = buffer.Reinterpret<FloatData>();
        // The slot is found by the source that PlaceGoats wrote into it; a goat without that slot
        // cannot explode.
        const int own = ECSExtensions::IndexOf(floats, setting);
        if (own < 0)
            continue;
        // A reference into the goat's buffer, so assigning to rest is what saves the countdown.
        float& rest = floats[own].value;
        const float left = rest - deltaTime;
        // Critical hits are ignored while rest remains after this frame. From 0.5 with frames of
        // 0.2 it runs 0.3, 0.1, and in the third frame left is -0.1, so a critical hit of that
        // same frame already counts.
        if (rest > 0.0f && left > 0.0f) {
            rest = left;
            continue;
        }
        // Several critical hits in one frame still make a single explosion.
        if (HitOn(data, goat, [](const DamageEvent& damage) { return damage.isCrit; }) != nullptr) {
            Explode(data, ecb, setting, p, self, isFriend, mPropertyComp, elementType,
                    F::PositionOf(data, goat), F::Fp(setting, p, 9),
                    EffectValue(F::Fp(setting, p, 7), F::Fp(setting, p, 8), F::Fp(setting, p, 0)));
            rest = kGoatRest;
        } else if (rest > 0.0f) {
            // Stores the spent value, zero or below, after which the goat is ready and rest stays
            // untouched until it explodes.
            rest = left;
        }
    }
}

// Out from the ally, fastest at its centre, a tenth of the speed at the rim and beyond.
float2 PushAway(float2 v, float radius, float speed) {
    const float squared = v.x * v.x + v.y * v.y;
    // With radius 5 and speed 10, an enemy 3 away gets 1 - 9/25 = 0.64 and so 6.4. std::fmax
    // returns the other argument when one is NaN, so a zero radius still ends at a tenth.
    const float scaled = speed * std::fmax(1.0f - squared / (radius * radius), 0.1f);
    // An enemy exactly on the ally's position has no direction to normalise, so it goes along +x.
    if (squared == 0.0f)
        return float2(scaled, 0.0f);
    return v / std::sqrt(squared) * scaled;
}

void PlaceGoats(BaseComponentData& data, Ecs::CommandBuffer& ecb, const AbilitySetting& setting,
                const AbilityParams& p, Entity self, bool isFriend, const PropertyComp& mPropertyComp) {
    const auto& own = isFriend ? data.validFriendTargets : data.validEnemyTargets;
    if (!own.IsCreated())
        return;
    const int32_t goats = F::Ip(setting, p, 1);
    const float radius = F::Fp(setting, p, 3), ahead = F::Fp(setting, p, 5), push = F::Fp(setting, p, 4);
    const EffectValue landing(F::Fp(setting, p, 1), F::Fp(setting, p, 2), F::Fp(setting, p, 0));
    // Built once and given to each goat: a buff ip0 on enemies within the same radius as the
    // landing strike.
    const ActionData aura = ActionBuilder::Create(ActionData::ETargetType::Enemy)
                                .Shape(ShapeComp(radius))
                                .Buff(F::Ip(setting, p, 0))
                                .Build();
    int placed = 0;
    // Walks from the end of the list, so the allies listed last are served first. With ip1 = 2 and
    // a list of A, the caster, B and C, goats go to C and B.
    for (int i = own.Length() - 1; i >= 0 && placed < goats; --i) {
        const Entity ally = own[i].entity;
        if (ally == self)
            continue;
        // Counts allies served, not goats made, so a failed spawn still uses up a place.
        ++placed;
        const float2 at = F::PositionOf(data, ally);
        EulerAngle2D heading;
        data.eulerAngleFromEntity.TryGetComponent(ally, heading);
        float2 forward;
        ECSUtility::DegreesToForward(heading.Value, forward);
        // The goat stands fp5 ahead of the ally, but the strike and push below are centred on the
        // ally itself.
        const Entity goat = PlaceDecoy(data, ecb, setting, p, self, mPropertyComp, at + forward * ahead,
                                       F::Fp(setting, p, 6));
        StrikeAround(data, setting, self, isFriend, mPropertyComp, landing, at, radius,
                     [&](const ValidTargetData& enemy) {
                         ActionData::SetVelocity(enemy.entity, PushAway(enemy.pos - at, radius, push),
                                                 data.movementFromEntity, data.simpleMovementFromEntity,
                                                 data.fixTagFromEntity);
                     });
        if (goat.IsNull())
            continue;
        // The buffer has to be added before the append is recorded. The zero entry makes a new
        // goat ready to explode without a rest, and its source is the key ExplodeGoats searches
        // by.
        ecb.AddBuffer<FloatDataBuffer>(goat);
        ecb.AppendToBuffer(goat, FloatDataBuffer{FloatData{F::Source(setting), 0.0f}});
        F::DurativeSettings settings;
        // Makes the aura repeat, at intervals of 0.2, instead of acting once.
        settings.once = false;
        settings.interval = 0.2f;
        ecb.AppendToBuffer(goat, DurativeActionBuffer{F::DurativeRecord(F::Source(setting), aura, settings)});
        StoredEntities::Remember(ecb, self, F::Source(setting), goat, EStorageUseType::CacheEntity);
    }
}

}  // namespace

void Decoys::GoatDemon_FinalSkill(float deltaTime, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                  uint8_t elementType, AbilityInstance& instance,
                                  const AbilitySetting& setting, const AbilityParams& p,
                                  BaseComponentData& data, Ecs::CommandBuffer& ecb, Ecs::Math::Random&) {
    // Runs before the Spelling test, so goats already standing react in whatever state the ability
    // is.
    ExplodeGoats(deltaTime, data, ecb, setting, p, self, isFriend, mPropertyComp, elementType);
    if (!F::InSpelling(instance))
        return;
    PlaceGoats(data, ecb, setting, p, self, isFriend, mPropertyComp);
    AbilityInstanceExtensions::Finish(instance);
}

void Decoys::Shipmaster_FinalSkill(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                   uint8_t elementType, AbilityInstance& instance,
                                   const AbilitySetting& setting, const AbilityParams& p,
                                   BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                   Ecs::Math::Random& random) {
    Ecs::DynamicBuffer<StorageData> decoys;
    if (StoredEntities::Entries(data, self, decoys)) {
        for (int i = decoys.Length() - 1; i >= 0; --i) {
            const Entity decoy = decoys[i].entity;
            SummonData summon;
            // A decoy cannot be set off until its summon timer has reached fp4.
            if (!ECSExtensions::IsMySummon(decoys[i], setting) ||
                !data.summonDataFromEntity.TryGetComponent(decoy, summon) ||
                summon.timer < F::Fp(setting, p, 4))
                continue;
            // Its own blasts never set it off.
            if (HitOn(data, decoy,
                      [&](const DamageEvent& damage) { return !damage.srcData.IsMine(setting); }) == nullptr)
                continue;
            Explode(data, ecb, setting, p, self, isFriend, mPropertyComp, elementType,
                    F::PositionOf(data, decoy), F::Fp(setting, p, 6),
                    EffectValue(0.0f, F::Fp(setting, p, 5), 1.0f));
            // Written through the look-up because summon is a local copy; setting the flag there
            // would be lost.
            data.summonDataFromEntity[decoy].waitForDestroy = true;
        }
    }
    if (!F::InSpelling(instance))
        return;
    const float2 from = F::PositionOf(data, self);
    const float farthest = F::Fp(setting, p, 0);
    const EffectValue landing(0.0f, F::Fp(setting, p, 2), 1.0f);
    for (int32_t j = 0; j < F::Ip(setting, p, 0); ++j) {
        // Two separate statements fix the order of the draws; as arguments of one call their order
        // would be up to the compiler.
        const float a = F::RandomNumber(random);
        const float b = F::RandomNumber(random);
        const float theta = a * 3.1415927f * 2.0f;
        // Distances run evenly from 0.1 to farthest, so decoys lie denser near the caster than an
        // even spread over the area would. With farthest 5, a = 0.25 and b = 0.5, the angle is a
        // quarter turn and r is 4.9 * 0.5 + 0.1 = 2.55.
        const float r = (farthest - 0.1f) * b + 0.1f;
        const float2 at = from + float2(std::cos(theta), std::sin(theta)) * r;
        const Entity decoy = PlaceDecoy(data, ecb, setting, p, self, mPropertyComp, at, F::Fp(setting, p, 1));
        // The landing strike is centred on the decoy's own spot and happens even if the spawn
        // failed.
        StrikeAround(data, setting, self, isFriend, mPropertyComp, landing, at, F::Fp(setting, p, 3),
                     [](const ValidTargetData&) {});
        if (!decoy.IsNull())
            StoredEntities::Remember(ecb, self, F::Source(setting), decoy, EStorageUseType::CacheEntity);
    }
    AbilityInstanceExtensions::Finish(instance);
}
