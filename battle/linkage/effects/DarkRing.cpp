/*
 * Spawns a ring entity at the trigger together with an updater, then drives the ring from that
 * updater until its life runs out. Ring sets the entity up through the command buffer; Pulse finds
 * it again on each update, turns its SummonData timer into a progress from 0 to 1 and samples two
 * curves with it. The sampled scale sets both the look and the struck area, so the two stay in
 * step. Pulses are timed apart from this, by a next-pulse time kept in tempFloat4Params.z. The
 * updater ends when the ring is gone, its progress reaches 1 or a curve is not available.
 */
#include "battle/linkage/effects/DarkRing.h"

#include <algorithm>

#include "battle/linkage/ELinkageEffectType.h"
#include "battle/linkage/LinkageEffectFactory.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/runtime/Format.h"

namespace {

// f0 ring life, f1 ring radius, f2 rim width, f3 effect rate, f4 element rate, f5 pulse interval; i0 scale
// curve, i1 alpha curve, i2 buff (0: none); p0 ring template.
enum Param : int { RingLife, RingRadius, RimWidth, EffectRate, ElementRate, PulseInterval };
enum Int : int { ScaleCurve, AlphaCurve, PulseBuff };
enum Prefab : int { RingTemplate };

constexpr ELinkageEffectType kVariants[] = {ELinkageEffectType::DarkRing1, ELinkageEffectType::DarkRing3,
                                            ELinkageEffectType::DarkRing5};

}  // namespace

void DarkRing::Register() {
    for (const ELinkageEffectType id : kVariants)
        LinkageEffectFactory::SetEffect<&Effect<&Ring>>(id);
    LinkageEffectFactory::SetUpdate<&Update<&Pulse>>(LinkageEffectFactory::EFamily::DarkRing);
}

void DarkRing::Ring(const EffectFrame& frame) {
    const int32_t templateId = frame.P(RingTemplate);
    Entity prefab;
    // Without the template neither the ring nor its updater is created, so Pulse has nothing to
    // clean up.
    if (!FindTemplate(frame, templateId, prefab))
        return;
    const Entity owner = frame.Owner();
    Ecs::CommandBuffer& ecb = frame.ecb;
    const Entity ring = ecb.Instantiate(prefab);
    ecb.SetComponent(ring, Ecs::Translation{{frame.triggerPos, 0.0f}});
    ecb.SetComponent(ring, frame.mPropertyComp);
    ecb.SetComponent(ring, IdentityComp{templateId, frame.Source()});
    ecb.SetComponent(ring, OwnerComp{owner});
    SummonData summon;
    // The owner's summon duration power stretches the life: a life of 4 with a power of 0.25 gives
    // 5. Pulse divides by this value, so the curves stretch with it and still play to their end.
    summon.duration = frame.F(RingLife) * (1.0f + frame.mPropertyComp.finalProperty.summonDurationPower);
    ecb.SetComponent(ring, summon);
    AddSideTag(frame, ring);
    // The scale is a full width, so the radius is doubled: a radius of 3 gives a scale of 6. It
    // stays at full size; growth goes through MaterialScale, which starts at 0 and is overwritten
    // by Pulse.
    const float diameter = 2.0f * frame.F(RingRadius);
    ecb.AddComponent(ring, Ecs::NonUniformScale{{diameter, diameter, diameter}});
    ecb.AddComponent(ring, MaterialScale{0.0f});
    CreateBuffUpdater(frame, ring, owner);
}

Ecs::BlobRef<BlobCurveData> DarkRing::Curve(const UpdateFrame& frame, int32_t curveId) {
    Ecs::BlobRef<BlobCurveData> curve;
    const auto& curves = frame.data.blobCurveMap;
    // The order matters: the map is queried only once it is known to be created, and an entry that
    // is found may still hold an empty curve, which counts as missing.
    if (curves.IsCreated() && curves.TryGetValue(curveId, curve) && curve.IsCreated())
        return curve;
    LogOnce(Runtime::Format("linkage-curve:{0}", curveId),
            Runtime::Format("linkage effect {0}: curve {1} is not in the curve map: its updater ends",
                            frame.linkageId, curveId));
    return {};
}

void DarkRing::Pulse(const UpdateFrame& frame) {
    BaseComponentData& data = frame.data;
    LinkageEffectUpdateComp& updateComp = frame.updateComp;
    const Entity ring = CachedEntity(frame);
    SummonData summon;
    // The ring's own SummonData is the clock, so a ring that no longer has it ends the updater
    // too.
    if (!data.summonDataFromEntity.TryGetComponent(ring, summon)) {
        updateComp.Destroy();
        return;
    }
    // A duration of 0 gives no valid progress (infinite or NaN), which must end the ring, not pulse it.
    const float progress = summon.timer / summon.duration;
    if (!(progress < 1.0f)) {
        updateComp.Destroy();
        return;
    }
    const Ecs::BlobRef<BlobCurveData> scaleCurve = Curve(frame, frame.I(ScaleCurve));
    const Ecs::BlobRef<BlobCurveData> alphaCurve = Curve(frame, frame.I(AlphaCurve));
    if (!scaleCurve.IsCreated() || !alphaCurve.IsCreated()) {
        updateComp.Destroy();
        return;
    }
    const float scale = scaleCurve->Evaluate(progress);
    const float radius = frame.F(RingRadius) * scale;
    // Look and shape are refreshed on every update, before the pulse time is tested, so the ring
    // grows smoothly between pulses. Each component is checked first because writing through the
    // lookup needs it to be present on the ring.
    if (data.materialScaleFromEntity.HasComponent(ring))
        data.materialScaleFromEntity[ring].Value = scale;
    if (data.shapeFromEntity.HasComponent(ring))
        data.shapeFromEntity[ring] = ShapeComp(radius);
    if (data.materialAlphaFromEntity.HasComponent(ring))
        data.materialAlphaFromEntity[ring].Value = alphaCurve->Evaluate(progress);
    if (updateComp.timer < updateComp.tempFloat4Params.z)
        return;

    // The clamp matters while the ring is narrower than its rim. With radius 1 and rim 3 the
    // difference is -2, whose square of 4 would exclude every unit within 2 of the centre; clamped
    // to 0, the whole disc is struck.
    const float inner = std::max(radius - frame.F(RimWidth), 0.0f);
    const EffectValue effectValue(frame.F(EffectRate), frame.F(ElementRate), 0.0f);
    // A copy, so that setting the element for these hits leaves the updater's stored property
    // unchanged.
    Property attacker = frame.mPropertyComp.finalProperty;
    attacker.elementType = uint8_t(updateComp.elementType);
    OwnerComp owner;
    data.ownerFromEntity.TryGetComponent(frame.updater, owner);
    const int32_t buffId = frame.I(PulseBuff);
    const float2 center = updateComp.triggerPos;
    Targets found;
    if (QueryTargets(frame, ESide::Opposing, center, ShapeComp(radius), 0.0f, found)) {
        const SourceData source = frame.Source();
        Ecs::DynamicBuffer<EntityStorageBuffer> struck;
        data.entityStorageBufferFromEntity.TryGetBuffer(frame.updater, struck);
        for (int i = found.Length() - 1; i >= 0; --i) {
            // The query returns the full disc and this cuts out the hole, comparing squares to
            // avoid a root. With radius 4, scale 0.5 and rim 0.5 the disc is 2 and the hole 1.5; a
            // unit exactly 1.5 away is still struck.
            if (Ecs::Math::DistanceSq(center, found[i].pos) < inner * inner)
                continue;
            const Entity target = found[i].entity;
            ActionData::Damage(source, effectValue, attacker.elementType, frame.updater, target, attacker,
                               data.propertyFromEntity[target].finalProperty, data.lifeFromEntity,
                               data.shieldBufferFromEntity, data.ecb, data.random);
            if (buffId != 0)
                GrantBuff(frame, buffId, target, owner.owner);
            struck.Add(
                EntityStorageBuffer{StorageData{source, target, uint8_t(EStorageDirectSrcType::Linkage), 0,
                                                uint8_t(EStorageUseType::StoreHitsEntity)}});
        }
        found.Dispose();
    }
    // Advancing from the due time, not from the timer, keeps the rhythm: with an interval of 0.5,
    // a pulse due at 0.5 but served at 0.53 is followed by one at 1.0. It advances even when
    // nobody was struck.
    updateComp.tempFloat4Params.z += frame.F(PulseInterval);
}
