/*
 * Casts two abilities whose thrown entities turn round and home on the hero, and drives what
 * follows each throw. A cast spawns its entities, queues timers through the command buffer and
 * finishes in the same call, so both methods read the expired timers before they test whether the
 * ability is spelling. A timer brings back the hero, the ability's source and the entity to turn;
 * for the waves, the source index also separates a turning wave from the closing ring. State of
 * entities that already stand is mostly written in place, while new entities, components and
 * contact records are queued.
 */
#include "battle/abilities/TimedReturns.h"

#include "battle/abilities/AbilityFrame.h"
#include "battle/abilities/MagicTriangles.h"
#include "battle/behaviour/AbilityInstanceExtensions.h"
#include "battle/combat/ActionBuilder.h"
#include "battle/world/ECSExtensions.h"
#include "battle/world/ECSUtility.h"
#include "battle/world/EventComponents.h"

using Ecs::Entity;
using Ecs::Math::float2;
using F = AbilityFrame;
using Target = ActionData::ETargetType;

namespace {

constexpr float kRadiansToDegrees = 57.29578f;

float HeadingOf(float2 direction) {
    return ECSUtility::VectorToRadians(direction) * kRadiansToDegrees;
}

float2 Forward(float degrees) {
    float2 forward;
    ECSUtility::DegreesToForward(degrees, forward);
    return forward;
}

// The index travels with the source into timers, buffs, contact records and identities.
// WaveDancer_FinalSkill routes an expired timer by it, 1 leading to Ring.
SourceData SourceOf(const AbilitySetting& setting, uint8_t index) {
    SourceData source = F::Source(setting);
    source.index = index;
    return source;
}

// `self` is stored as the record's source, which ForEachExpired compares with the hero, so it must
// be the caster and not the thrown entity. `cached` may be null when the follow-up needs no
// entity, as for the ring.
void Timer(Ecs::CommandBuffer& ecb, Entity self, const SourceData& source, Entity cached, float time) {
    const Entity timer = ecb.CreateEntity(Ecs::Archetype::Of<EcsTimerEvent>());
    ecb.SetComponent(timer, EcsTimerEvent{TimerExpiredEventData{self, source, cached, {}}, time});
}

void Contact(Ecs::CommandBuffer& ecb, const SourceData& source, Entity e, const ActionData& action) {
    ecb.AppendToBuffer(e, DurativeActionBuffer{F::DurativeRecord(source, action, {})});
}

// Whom it has hit is forgotten and its records fire afresh.
void Forget(BaseComponentData& data, Entity e) {
    Ecs::DynamicBuffer<EntityStorageBuffer> storage;
    // Only the durative-damage entries go; whatever else the entity stores stays. Either buffer
    // may be absent, and then just that half is skipped.
    if (data.entityStorageBufferFromEntity.TryGetBuffer(e, storage))
        ECSExtensions::Remove(storage.Reinterpret<StorageData>(), EStorageDirectSrcType::DurativeDamage);
    Ecs::DynamicBuffer<DurativeActionBuffer> records;
    if (data.durativeActionBufferFromEntity.TryGetBuffer(e, records))
        for (int i = records.Length() - 1; i >= 0; --i)
            records[i].durativeActionData.ClearTrigger();
}

// Holds what both returns share. The caller still has to set the mode and the parameters that go
// with it, which differ between TurnBack and ReturnShuriken.
LockTraceComp BackTo(Entity self) {
    LockTraceComp trace;
    trace.target = self;
    trace.lockRotation = true;
    return trace;
}

// fn(record) for each of this ability's timers of the hero that expired, last to first.
template <class Fn>
void ForEachExpired(const BaseComponentData& data, Entity self, const AbilitySetting& setting, Fn&& fn) {
    const auto& expired = data.allTimerExpiredBuffer;
    // An invalid buffer starts the index at -1, so the loop is not entered.
    for (int i = expired.IsValid() ? expired.Length() - 1 : -1; i >= 0; --i) {
        const TimerExpiredEventData record = expired[i].eventData;
        // Both tests are needed: another hero with the same ability would pass the second alone,
        // and another ability of this hero would pass the first alone.
        if (record.source == self && record.srcData.IsMine(setting))
            fn(record);
    }
}

// The rectangle of the waves, `halfExtents` as given.
ActionData WaveStrike(const ShapeComp& shape, uint8_t elementType, const EffectValue& value) {
    return ActionBuilder::Create(Target::Enemy).Shape(shape).Damage(value, elementType).Build();
}

// The wave keeps its damage record from the cast, armed again by Forget, and gains a second one
// that gives buff ip2. Zeroing its timer starts its life over: with fp3 = 2 and no summon power
// the cast asks for a life of 2.1, the turn comes at 2, and the whole span is open again for the
// way back. A wave that no longer has a position is left alone.
void TurnBack(Entity self, const AbilitySetting& setting, const AbilityParams& p, BaseComponentData& data,
              Ecs::CommandBuffer& ecb, Entity wave) {
    if (!data.posFromEntity.HasComponent(wave))
        return;
    if (data.summonDataFromEntity.HasComponent(wave))
        data.summonDataFromEntity[wave].timer = 0.0f;
    // Works on the buffers as they stand now, while Contact below only queues its record, so the
    // new buff record is not among those cleared.
    Forget(data, wave);
    // fp6 and fp7 are full sides and the shape takes halves: 4 by 2 becomes (2, 1), the same
    // rectangle as on the way out.
    const ShapeComp rect(float2(F::Fp(setting, p, 6) * 0.5f, F::Fp(setting, p, 7) * 0.5f));
    Contact(ecb, F::Source(setting), wave,
            ActionBuilder::Create(Target::Enemy).Shape(rect).Buff(F::Ip(setting, p, 2)).Build());
    LockTraceComp trace = BackTo(self);
    trace.mode = uint8_t(LockTraceComp::ETraceMode::Speed);
    trace.floatParams = float2(10.0f, 10.0f);
    ecb.AddComponent(wave, trace);
    ecb.AddComponent<MannedEntityComp>(wave);
}

// Position and heading are read when the ring timer expires, not at the cast, so the ring opens
// around the place where the hero then stands.
void Ring(Entity self, const PropertyComp& mPropertyComp, uint8_t elementType, const AbilitySetting& setting,
          const AbilityParams& p, BaseComponentData& data, Ecs::CommandBuffer& ecb) {
    const SourceData closing = SourceOf(setting, 1);
    for (const int index : {0, 1}) {
        const int32_t buffId = F::Ip(setting, p, index);
        F::StampPlainBuff(data, self, closing, buffId, F::LookUpBuff(data, buffId), self);
    }
    EulerAngle2D heroHeading;
    data.eulerAngleFromEntity.TryGetComponent(self, heroHeading);
    // Going through a vector and back brings the heading into the range that HeadingOf returns,
    // whatever number of turns the component holds.
    const float h = HeadingOf(Forward(heroHeading.Value));
    const float2 c = F::PositionOf(data, self);
    const int32_t key = F::Pf(setting, p, 1);
    const float speed = F::Fp(setting, p, 9);
    // The caster's summon power lengthens a ring wave's life twice over.
    const float life = F::Fp(setting, p, 10) * (1.0f + mPropertyComp.finalProperty.summonDurationPower);
    // fp13 and fp14 are already half extents, so they are not halved as fp6 and fp7 are.
    const ActionData strike =
        WaveStrike(ShapeComp(float2(F::Fp(setting, p, 13), F::Fp(setting, p, 14))), elementType,
                   EffectValue(F::Fp(setting, p, 11), F::Fp(setting, p, 12), F::Fp(setting, p, 0)));
    // Eight directions 45 degrees apart, from h + 315 down to h itself. A wave that fails to spawn
    // leaves a gap and the others still go.
    for (int k = 7; k >= 0; --k) {
        const float2 dk = Forward(h + float(k) * 45.0f);
        const Entity e =
            F::Spawn(data, ecb, setting, self, mPropertyComp, key, c + dk * 0.1f, HeadingOf(dk), life);
        if (e.IsNull())
            continue;
        // Gives the wave the same index 1 that its contact record carries, so that its identity
        // and its strike name one source.
        ecb.SetComponent(e, IdentityComp{key, closing});
        F::Fly(data, ecb, key, e, dk * speed);
        Contact(ecb, closing, e, strike);
    }
}

// Phase, angle and distance of each blade from its age on the curves.
void SteerBlades(Entity self, const AbilitySetting& setting, const AbilityParams& p,
                 BaseComponentData& data) {
    const BlobCurveData* distance = MagicTriangles::Curve(data, setting, F::Ip(setting, p, 1));
    const BlobCurveData* angle = MagicTriangles::Curve(data, setting, F::Ip(setting, p, 2));
    Ecs::DynamicBuffer<EntityStorageBuffer> storage;
    // Without both curves or the hero's storage no blade is touched, and each keeps the angle and
    // distance it had.
    if (distance == nullptr || angle == nullptr ||
        !data.entityStorageBufferFromEntity.TryGetBuffer(self, storage))
        return;
    const float outward = F::Fp(setting, p, 6), back = F::Fp(setting, p, 7), scale = F::Fp(setting, p, 5);
    // A zero span reads as no progress, so that no curve is read at a NaN.
    const auto ratio = [](float part, float whole) { return whole != 0.0f ? part / whole : 0.0f; };
    const auto entries = storage.Reinterpret<StorageData>();
    for (int i = entries.Length() - 1; i >= 0; --i) {
        const StorageData entry = entries[i];
        SummonData summon;
        EulerAngle2D heading;
        // Entries of other abilities are passed over, and so are blades that have ended, whose
        // components can no longer be read.
        if (!ECSExtensions::IsMySummon(entry, setting) ||
            !data.summonDataFromEntity.TryGetComponent(entry.entity, summon) ||
            !data.eulerAngleFromEntity.TryGetComponent(entry.entity, heading) ||
            !data.aroundFromEntity.HasComponent(entry.entity))
            continue;
        const float f = summon.timer;
        const float life = ratio(f, summon.duration);
        // A blade past its life is not steered further, so the curves are not read beyond their
        // end.
        if (life > 1.0f)
            continue;
        const bool out = f < outward;
        // The phase climbs from 0 to 1 during fp6 and falls back to 0 during fp7. With fp6 = 1 and
        // fp7 = 2, age 0.5 gives 0.5 and age 2 gives 1 - 1/2 = 0.5 as well.
        const float phase = out ? ratio(f, outward) : 1.0f - ratio(f - outward, back);
        const float turn = angle->Evaluate(phase);
        AroundComp& around = data.aroundFromEntity[entry.entity];
        // The way back mirrors the turn instead of undoing it: a curve value of 0.5 gives 45
        // degrees going out and 90 × 1.5 = 135 coming back. The two halves meet at 90 degrees if
        // the curve ends at 1. Distance follows the whole life, not the phase.
        around.angle = heading.Value + 90.0f * (out ? turn : 2.0f - turn);
        around.distance = scale * distance->Evaluate(life);
    }
}

// Only the shuriken's clock is restarted, with fp7 as its new duration. The blades keep their own
// age, on which SteerBlades relies to tell the way back from the way out.
void ReturnShuriken(Entity self, const AbilitySetting& setting, const AbilityParams& p,
                    BaseComponentData& data, Ecs::CommandBuffer& ecb, Entity shuriken) {
    if (!data.posFromEntity.HasComponent(shuriken))
        return;
    const float back = F::Fp(setting, p, 7);
    if (data.summonDataFromEntity.HasComponent(shuriken)) {
        SummonData& summon = data.summonDataFromEntity[shuriken];
        summon.timer = 0.0f;
        summon.duration = back;
    }
    LockTraceComp trace = BackTo(self);
    trace.duration = back;
    trace.mode = uint8_t(LockTraceComp::ETraceMode::FixedTime);
    // The fixed-time trace is given the point where the return begins, along with its duration.
    trace.floatParams = F::PositionOf(data, shuriken);
    ecb.AddComponent(shuriken, trace);
    // Drops the outward velocity, so that the trace alone moves the shuriken from here on.
    ecb.RemoveComponent<SimpleMovementComp>(shuriken);
    Ecs::DynamicBuffer<EntityStorageBuffer> storage;
    if (!data.entityStorageBufferFromEntity.TryGetBuffer(self, storage))
        return;
    for (int i = storage.Length() - 1; i >= 0; --i) {
        const StorageData entry = storage[i].storageData;
        // Lets the blades strike enemies on the way back that they already struck on the way out.
        // Blades that have ended have no buffers to clear.
        if (ECSExtensions::IsMySummon(entry, setting))
            Forget(data, entry.entity);
    }
}

}  // namespace

void TimedReturns::WaveDancer_FinalSkill(float, Entity self, bool, PropertyComp& mPropertyComp,
                                         uint8_t elementType, AbilityInstance& instance,
                                         const AbilitySetting& setting, const AbilityParams& p,
                                         BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                         Ecs::Math::Random&) {
    // Handled ahead of the spelling test because the cast has long finished when these timers
    // expire.
    ForEachExpired(data, self, setting, [&](const TimerExpiredEventData& record) {
        if (record.srcData.index == 0)
            TurnBack(self, setting, p, data, ecb, record.cacheEntity);
        else if (record.srcData.index == 1)
            Ring(self, mPropertyComp, elementType, setting, p, data, ecb);
    });
    if (!F::InSpelling(instance))
        return;
    const float2 c = F::PositionOf(data, self);
    const float2 d = F::LaunchDirection(c, instance.aimPos);
    const float2 s = c + d * 0.1f;
    const float a = HeadingOf(d);
    const float power = 1.0f + mPropertyComp.finalProperty.summonDurationPower;
    // Summon power stretches the way out: fp3 = 2 with a power of 0.5 gives 3.
    const float outwardTime = F::Fp(setting, p, 3) * power;
    const int32_t key = F::Pf(setting, p, 0);
    const float speed = F::Fp(setting, p, 2), fan = F::Fp(setting, p, 1);
    const SourceData source = F::Source(setting);
    const ActionData strike =
        WaveStrike(ShapeComp(float2(F::Fp(setting, p, 6) * 0.5f, F::Fp(setting, p, 7) * 0.5f)), elementType,
                   EffectValue(F::Fp(setting, p, 4), F::Fp(setting, p, 5), F::Fp(setting, p, 0)));
    // n - 2 runs 1, 0, -1, so a fan of 20 sends the waves at a + 20, a and a - 20.
    for (int n = 3; n >= 1; --n) {
        const float2 dn = Forward(a + fan * float(n - 2));
        // The extra 0.1 of life keeps the wave standing when its timer expires at outwardTime;
        // otherwise TurnBack could find it gone.
        const Entity wave = F::Spawn(data, ecb, setting, self, mPropertyComp, key, s + dn * 0.1f,
                                     HeadingOf(dn), outwardTime + 0.1f);
        if (wave.IsNull())
            continue;
        F::Fly(data, ecb, key, wave, dn * speed);
        Contact(ecb, source, wave, strike);
        Timer(ecb, self, source, wave, outwardTime);
    }
    // One timer for the whole ring, with no entity to turn. It is set even if no wave could be
    // spawned.
    Timer(ecb, self, SourceOf(setting, 1), Entity(), outwardTime + F::Fp(setting, p, 8));
    AbilityInstanceExtensions::Finish(instance);
}

void TimedReturns::Ninja_BasicAttackEx(float, Entity self, bool, PropertyComp& mPropertyComp,
                                       uint8_t elementType, AbilityInstance& instance,
                                       const AbilitySetting& setting, const AbilityParams& p,
                                       BaseComponentData& data, Ecs::CommandBuffer& ecb, Ecs::Math::Random&) {
    // No index test is needed here, since the shuriken's return is the sole timer this ability
    // sets.
    ForEachExpired(data, self, setting, [&](const TimerExpiredEventData& record) {
        ReturnShuriken(self, setting, p, data, ecb, record.cacheEntity);
    });
    // Runs on every call, cast or not, as the blades need a new angle and distance for as long as
    // they live.
    SteerBlades(self, setting, p, data);
    if (!F::InSpelling(instance))
        return;
    const float2 c = F::PositionOf(data, self);
    const float2 d = F::LaunchDirection(c, instance.aimPos);
    const int32_t shurikenKey = F::Pf(setting, p, 0);
    const Entity shuriken = F::Instantiate(data, ecb, setting, shurikenKey, c, HeadingOf(d));
    if (!shuriken.IsNull())
        ecb.SetComponent(shuriken, SimpleMovementComp{false, d * F::Fp(setting, p, 4)});
    const int32_t count = F::Ip(setting, p, 0);
    // Blades circle the shuriken, so without it none are made. A count of zero or less throws the
    // shuriken alone.
    if (!shuriken.IsNull() && count > 0) {
        const SourceData source = F::Source(setting);
        const ActionData blade =
            ActionBuilder::Create(Target::Enemy)
                .Shape(ShapeComp(F::Fp(setting, p, 3)))
                .Damage(EffectValue(F::Fp(setting, p, 1), F::Fp(setting, p, 2), F::Fp(setting, p, 0)),
                        elementType)
                .Build();
        // Covers the way out and the way back, so the phase in SteerBlades is back at 0 when this
        // span ends.
        const float life = F::Fp(setting, p, 6) + F::Fp(setting, p, 7);
        for (int32_t i = 0; i < count; ++i) {
            const float heading = HeadingOf(F::Spread(d, i, count));
            const Entity e =
                F::Spawn(data, ecb, setting, self, mPropertyComp, F::Pf(setting, p, 1), c, heading, life);
            if (e.IsNull())
                continue;
            Contact(ecb, source, e, blade);
            // SteerBlades finds a blade through the hero's storage entry and moves it through
            // AroundComp; lacking either, the blade would not be steered.
            ecb.AddComponent(e, AroundComp{shuriken, heading, 0.0f, 0.0f});
            ecb.AppendToBuffer(
                self, EntityStorageBuffer{StorageData{source, e, uint8_t(EStorageDirectSrcType::Ability), 0,
                                                      uint8_t(EStorageUseType::CacheEntity)}});
        }
    }
    if (!shuriken.IsNull())
        Timer(ecb, self, F::Source(setting), shuriken, F::Fp(setting, p, 6));
    AbilityInstanceExtensions::Finish(instance);
}
