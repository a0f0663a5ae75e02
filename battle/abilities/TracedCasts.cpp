/*
 * Runs four abilities that leave something behind to be followed up after the cast. Each method
 * first serves earlier casts, through expired timers, ended summons or the summons kept in the
 * hero's storage, and only then returns unless the ability is spelling. Two of them send out a
 * series over many calls, keeping the count and the fixed aim in the ability instance; the other
 * two cast everything in one call and finish. Timers carry an entity and four floats, so that a
 * follow-up knows where to happen.
 */
#include "battle/abilities/TracedCasts.h"

#include <cmath>

#include "battle/abilities/AbilityFrame.h"
#include "battle/abilities/MagicTriangles.h"
#include "battle/behaviour/AbilityInstanceExtensions.h"
#include "battle/combat/ActionBuilder.h"
#include "battle/world/ECSExtensions.h"
#include "battle/world/ECSUtility.h"
#include "battle/world/EventComponents.h"
#include "battle/world/ShapeComp.h"

using Ecs::Entity;
using Ecs::Math::float2;
using Ecs::Math::float4;
using F = AbilityFrame;
using Target = ActionData::ETargetType;

namespace {

// fn(record) for every expired timer of this caster and ability whose cached entity still stands, from
// the last record to the first.
template <class Fn>
void ForEachTimerBack(const BaseComponentData& data, Entity self, const AbilitySetting& setting, Fn&& fn) {
    // The record must name this caster, this ability and an entity that still has a position. A
    // caller with no thrown entity to name therefore has to cache one that will stand, as
    // SpritePrincess_BasicAttackEx does with the caster.
    const auto& expired = data.allTimerExpiredBuffer;
    if (!expired.IsValid())
        return;
    for (int i = expired.Length() - 1; i >= 0; --i) {
        const TimerExpiredEventData record = expired[i].eventData;
        if (record.source == self && record.srcData.IsMine(setting) &&
            data.posFromEntity.HasComponent(record.cacheEntity))
            fn(record);
    }
}

// `cache` comes back unchanged in intent as the record's cacheFloat4Params, for a place that no
// entity marks.
void Timer(Ecs::CommandBuffer& ecb, Entity self, const AbilitySetting& setting, Entity cacheEntity,
           float4 cache, float time) {
    const Entity timer = ecb.CreateEntity();
    ecb.AddComponent(timer, EcsTimerEvent{{self, F::Source(setting), cacheEntity, cache}, time});
}

// One more of a series that leaves whenever stateTimer reaches `period` × the count so far; the count in
// tempInt2Params.x, the finish after the `total`-th.
bool SeriesDue(const AbilityInstance& instance, float period) {
    // With a period of 0.2 the launches fall due at 0, 0.2 and 0.4. The count starts at 0, so the
    // first is due at once. A call sends one at most; after a long step the overdue ones follow in
    // the next calls, one each.
    return instance.stateTimer >= period * float(instance.tempInt2Params.x);
}
void SeriesLeft(AbilityInstance& instance, int32_t total) {
    // Counts a launch even when its entity came back null, so a failed spawn cannot keep the
    // series open. As the check follows the increment, a total of zero still lets one leave.
    instance.tempInt2Params.x += 1;
    if (instance.tempInt2Params.x >= total)
        AbilityInstanceExtensions::Finish(instance);
}

ActionData EnemyDamage(const ShapeComp& shape, const EffectValue& value, uint8_t elementType) {
    return ActionBuilder::Create(Target::Enemy).Shape(shape).Damage(value, elementType).Build();
}

}  // namespace

void TracedCasts::ArchMage_FinalSkill(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                      uint8_t elementType, AbilityInstance& instance,
                                      const AbilitySetting& setting, const AbilityParams& p,
                                      BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                      Ecs::Math::Random& random) {
    const SourceData source = F::Source(setting);
    // Each meteor returns here when it lands, and the burst and the domain are placed where it
    // stands. Later meteors may still be falling, and the ability may already have finished.
    ForEachTimerBack(data, self, setting, [&](const TimerExpiredEventData& record) {
        const float2 x = F::PositionOf(data, record.cacheEntity);
        F::BurstMark(data, source, self, isFriend, mPropertyComp, elementType, x);
        F::MagicDomain(ecb, isFriend, mPropertyComp, elementType, x);
    });
    if (!F::InSpelling(instance))
        return;
    const float half = F::Fp(setting, p, 4);
    // The square is fixed once, its centre `half` ahead of the caster, so later moves of the
    // caster or the aim do not shift the series. The count must restart here, or a new cast would
    // go on from the last one's.
    if (instance.isEnterSpelling) {
        const float2 c = F::PositionOf(data, self);
        const float2 centre = c + F::LaunchDirection(c, instance.aimPos) * half;
        instance.tempInt2Params.x = 0;
        instance.tempFloat4Params.x = centre.x;
        instance.tempFloat4Params.y = centre.y;
    }
    if (!SeriesDue(instance, F::Fp(setting, p, 3)))
        return;
    // Drawn in two statements because C++ leaves the order of arguments within one call open, and
    // the same seed could then give another point.
    const float u = F::RandomNumber(random);
    const float v = F::RandomNumber(random);
    // Maps a draw from 0 to 1 onto -half to half around the centre: with half = 4, u = 0.75 gives
    // 8 × 0.75 - 4 = 2. The square lies along the axes and does not turn with the aim.
    const float2 m(instance.tempFloat4Params.x + 2.0f * half * u - half,
                   instance.tempFloat4Params.y + 2.0f * half * v - half);
    const Entity meteor =
        F::Spawn(data, ecb, setting, self, mPropertyComp, F::Pf(setting, p, 0), m, std::nanf(""), 0.5f);
    if (!meteor.IsNull()) {
        // Each enemy in its circle once, from the moment it lands.
        F::DurativeSettings landing;
        // Equal to the time of the timer below, so that damage and burst come together. The
        // meteor's life of 0.5 must stay longer than this, or ForEachTimerBack would find no
        // meteor and skip the burst.
        landing.delay = 0.3f;
        const ActionData strike = EnemyDamage(
            ShapeComp(F::Fp(setting, p, 5)),
            EffectValue(F::Fp(setting, p, 1), F::Fp(setting, p, 2), F::Fp(setting, p, 0)), elementType);
        ecb.AppendToBuffer(meteor, DurativeActionBuffer{F::DurativeRecord(source, strike, landing)});
        Timer(ecb, self, setting, meteor, float4(0.0f, 0.0f, 0.0f, 0.0f), 0.3f);
    }
    // Outside the null test: the effect is shown and the launch counted whether or not the meteor
    // was spawned.
    F::RequestEffect(ecb, F::Pf(setting, p, 1), m, 0.0f);
    SeriesLeft(instance, F::Ip(setting, p, 0));
}

void TracedCasts::Immolator_FinalSkill(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                       uint8_t elementType, AbilityInstance& instance,
                                       const AbilitySetting& setting, const AbilityParams& p,
                                       BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                       Ecs::Math::Random& random) {
    // Fireballs need no timer, since the event of their end is the signal. A domain is left
    // wherever one ended, provided its identity and position can still be read at that time.
    const auto& ends = data.allSummonDestroyBuffer;
    if (ends.IsValid()) {
        for (int i = ends.Length() - 1; i >= 0; --i) {
            const Entity fireball = ends[i].eventData.summon;
            IdentityComp identity;
            // The owner test keeps out fireballs of other casters, and the identity test keeps out
            // other summons of this one.
            if (ends[i].eventData.owner == self &&
                data.identityFromEntity.TryGetComponent(fireball, identity) &&
                identity.srcData.IsMine(setting) && data.posFromEntity.HasComponent(fireball))
                F::MagicDomain(ecb, isFriend, mPropertyComp, elementType, F::PositionOf(data, fireball));
        }
    }
    if (!F::InSpelling(instance))
        return;
    // The heading in degrees is kept for the series, while the launch point below is read anew
    // each time: a moving caster fires from where it is, but around the first aim.
    if (instance.isEnterSpelling) {
        const float2 c = F::PositionOf(data, self);
        instance.tempInt2Params.x = 0;
        instance.tempFloat4Params.x = F::HeadingOf(F::LaunchDirection(c, instance.aimPos));
    }
    if (!SeriesDue(instance, F::Fp(setting, p, 0)))
        return;
    const float fan = F::Fp(setting, p, 5);
    float2 e;
    // Spreads the shots evenly to both sides of the heading: with a fan of 40, a draw of 0.25
    // gives 10 - 20 = -10 degrees.
    ECSUtility::DegreesToForward(instance.tempFloat4Params.x + fan * F::RandomNumber(random) - fan * 0.5f, e);
    const Entity fireball =
        F::LaunchFrom(data, ecb, setting, self, mPropertyComp, F::Pf(setting, p, 0),
                      F::PositionOf(data, self) + e * 0.1f, e, F::Fp(setting, p, 3), F::Fp(setting, p, 4));
    if (!fireball.IsNull())
        F::AppendContact(ecb, setting, fireball,
                         EnemyDamage(ShapeComp(F::Fp(setting, p, 2)),
                                     EffectValue(0.0f, F::Fp(setting, p, 1), 1.0f), elementType));
    SeriesLeft(instance, F::Ip(setting, p, 0));
}

void TracedCasts::SpritePrincess_BasicAttackEx(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                               uint8_t elementType, AbilityInstance& instance,
                                               const AbilitySetting& setting, const AbilityParams& p,
                                               BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                               Ecs::Math::Random&) {
    const float abilityRatio = F::Fp(setting, p, 0);
    const SourceData source = F::Source(setting);
    // The timer marks the moment when the shots reach their crossing point. The vortex opens
    // there, and the burst follows even if the vortex could not be spawned.
    ForEachTimerBack(data, self, setting, [&](const TimerExpiredEventData& record) {
        // The crossing point was stored at the cast. The cached entity is the caster, who may have
        // moved since, so its position would be the wrong place.
        const float2 q(record.cacheFloat4Params.x, record.cacheFloat4Params.y);
        const Entity vortex = F::Spawn(data, ecb, setting, self, mPropertyComp, F::Pf(setting, p, 1), q,
                                       std::nanf(""), F::Fp(setting, p, 8));
        if (!vortex.IsNull()) {
            const ShapeComp circle(F::Fp(setting, p, 9));
            MagicTriangles::AddAction(
                ecb, setting, vortex,
                EnemyDamage(circle, EffectValue(F::Fp(setting, p, 10), F::Fp(setting, p, 11), abilityRatio),
                            elementType),
                F::Fp(setting, p, 12), false);
            DurativeAttractComp pull;
            pull.stopMode = uint8_t(EDurativeStopMode::Resident);
            // Pull and damage share one circle, so enemies are drawn in over the same area in
            // which they are struck.
            pull.effectShape = circle;
            pull.speed = 4.0f;
            ecb.AddComponent(vortex, pull);
        }
        F::BurstMark(data, source, self, isFriend, mPropertyComp, elementType, q);
    });
    if (!F::InSpelling(instance))
        return;
    const float2 from = F::PositionOf(data, self);
    const float2 d = F::LaunchDirection(from, instance.aimPos);
    const float reach = F::Fp(setting, p, 7), speed = F::Fp(setting, p, 5);
    // All three shots are aimed through this point, `reach` ahead of the caster.
    const float2 c = from + d * reach;
    const ActionData strike =
        EnemyDamage(ShapeComp(float2(F::Fp(setting, p, 3) * 0.5f, F::Fp(setting, p, 4) * 0.5f)),
                    EffectValue(F::Fp(setting, p, 1), F::Fp(setting, p, 2), abilityRatio), elementType);
    // Each shot starts `reach` behind the crossing point along its own direction, less 0.1, so all
    // three have equally far to go and arrive together. For the middle one this comes to 0.1 ahead
    // of the caster; the outer two start beside it.
    for (const float angle : {-30.0f, 0.0f, 30.0f}) {
        float2 t;
        ECSUtility::DirRotate(d, angle, t);
        const Entity shot = F::LaunchFrom(data, ecb, setting, self, mPropertyComp, F::Pf(setting, p, 0),
                                          c - t * reach + t * 0.1f, t, speed, F::Fp(setting, p, 6));
        if (shot.IsNull())
            continue;
        F::AppendContact(ecb, setting, shot, strike);
        F::MeshColour(ecb, setting, elementType, shot);
    }
    // Reach over speed is the travel time: 5 at speed 10 gives 0.5. A speed of zero would divide
    // by zero, so 1 is used instead.
    Timer(ecb, self, setting, self, float4(c.x, c.y, 0.0f, 0.0f), speed == 0.0f ? 1.0f : reach / speed);
    AbilityInstanceExtensions::Finish(instance);
}

void TracedCasts::Immortal_FinalSkill(float, Entity self, bool, PropertyComp& mPropertyComp,
                                      uint8_t elementType, AbilityInstance& instance,
                                      const AbilitySetting& setting, const AbilityParams& p,
                                      BaseComponentData& data, Ecs::CommandBuffer& ecb, Ecs::Math::Random&) {
    const float speed = F::Fp(setting, p, 5);
    Ecs::DynamicBuffer<EntityStorageBuffer> storage;
    // Steers the summons of earlier casts on every call, setting each one's velocity from its age.
    // The storage entry written at the end of the cast is the way they are found.
    if (data.entityStorageBufferFromEntity.TryGetBuffer(self, storage)) {
        const auto entries = storage.Reinterpret<StorageData>();
        const BlobCurveData* curve = nullptr;
        for (int i = entries.Length() - 1; i >= 0; --i) {
            const Entity s = entries[i].entity;
            SummonData summon;
            EulerAngle2D heading;
            // An ended summon keeps its entry until the hub drops it.
            if (!ECSExtensions::IsMySummon(entries[i], setting) ||
                !data.summonDataFromEntity.TryGetComponent(s, summon) ||
                !data.eulerAngleFromEntity.TryGetComponent(s, heading) ||
                !data.simpleMovementFromEntity.HasComponent(s))
                continue;
            // A summon without a duration stays at the curve's start rather than reading NaN.
            const float k = summon.duration > 0.0f ? summon.timer / summon.duration : 0.0f;
            // Past its life a summon is left with its last velocity.
            if (k > 1.0f)
                continue;
            // The curve is looked up for the first summon that needs it and then reused. If there
            // is none, no other summon could be steered either, so the loop ends, but the cast
            // below still runs.
            if (curve == nullptr &&
                (curve = MagicTriangles::Curve(data, setting, F::Ip(setting, p, 0))) == nullptr)
                break;
            float2 forward;
            ECSUtility::DegreesToForward(heading.Value, forward);
            // Speed is scaled along the summon's own heading: fp5 = 8 and a curve value of 0.5
            // give 4, and a negative value would drive it backwards without turning it.
            data.simpleMovementFromEntity[s].velocity = forward * (speed * curve->Evaluate(k));
        }
    }
    if (!F::InSpelling(instance))
        return;
    const float2 from = F::PositionOf(data, self);
    // No velocity is given here; the loop above supplies it once the summon and its storage entry
    // exist.
    const Entity summon =
        F::Spawn(data, ecb, setting, self, mPropertyComp, F::Pf(setting, p, 0), from,
                 F::HeadingOf(F::LaunchDirection(from, instance.aimPos)), F::Fp(setting, p, 4));
    if (!summon.IsNull()) {
        F::AppendContact(
            ecb, setting, summon,
            EnemyDamage(ShapeComp(F::Fp(setting, p, 3)),
                        EffectValue(F::Fp(setting, p, 1), F::Fp(setting, p, 2), F::Fp(setting, p, 0)),
                        elementType));
        // Queued only for a summon that was spawned, so the storage gets no null entry. The cast
        // finishes either way.
        ecb.AppendToBuffer(self, EntityStorageBuffer{StorageData{F::Source(setting), summon,
                                                                 uint8_t(EStorageDirectSrcType::Ability), 0,
                                                                 uint8_t(EStorageUseType::CacheEntity)}});
    }
    AbilityInstanceExtensions::Finish(instance);
}
