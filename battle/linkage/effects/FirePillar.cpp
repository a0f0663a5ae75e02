/*
 * Strikes a circle around a point, optionally burning the units hit, and can repeat that in waves
 * that travel outward. Pillar is the shared step: Strike and Fire call it at the trigger, and
 * Waves calls it four times per wave. Fire hands over to Waves by packing the state into the
 * updater's temp parameters: waves left and waves raised in the int2, the cross axis and the next
 * wave time in the float4. Waves then counts itself down and ends its updater.
 */
#include "battle/linkage/effects/FirePillar.h"

#include "battle/linkage/ELinkageEffectType.h"
#include "battle/linkage/LinkageEffectFactory.h"
#include "battle/world/ECSUtility.h"

namespace {

// f0 effect rate, f1 element rate, f2 radius, f3 and f4 the burn's rates, f5 the delay of the first wave
// (then the interval between waves), f6 the wave spacing; i0 burning buff, i1 waves; p0 pillar effect.
enum Param : int { EffectRate, ElementRate, Radius, BurnEffectRate, BurnElementRate, WaveDelay, WaveSpacing };
enum Int : int { BurningBuff, WaveCount };
enum Prefab : int { PillarEffect };

struct Variant {
    ELinkageEffectType id;
    bool burns;
    bool waves;
};
constexpr Variant kVariants[] = {{ELinkageEffectType::FirePillar1, false, false},
                                 {ELinkageEffectType::FirePillar3, true, false},
                                 {ELinkageEffectType::FirePillar5, true, true}};

}  // namespace

void FirePillar::Register() {
    for (const Variant& variant : kVariants)
        LinkageEffectFactory::SetEffect<&Effect<&Fire>>(variant.id);
    LinkageEffectFactory::SetUpdate<&Update<&Waves>>(LinkageEffectFactory::EFamily::FirePillar);
}

void FirePillar::Pillar(const Frame& frame, Entity striker, float2 center, bool burns) {
    const EffectValue effectValue(frame.F(EffectRate), frame.F(ElementRate), 0.0f);
    const ShapeComp shape(frame.F(Radius));
    const Property& attacker = frame.mPropertyComp.finalProperty;
    // The plain strike can go through the shared helper. Burning needs the damage result of each
    // unit, so that branch runs the query and the loop itself.
    if (!burns) {
        LinkageStrike(frame, striker, attacker, center, shape, 0.0f, effectValue);
    } else {
        BaseComponentData& data = frame.data;
        Targets found;
        if (QueryTargets(frame, ESide::Opposing, center, shape, 0.0f, found)) {
            const int32_t buffId = frame.I(BurningBuff);
            const FullBuff burn{EffectValue(frame.F(BurnEffectRate), frame.F(BurnElementRate), 0.0f)};
            const SourceData source = frame.Source();
            for (int i = found.Length() - 1; i >= 0; --i) {
                const Entity target = found[i].entity;
                const ActionData::DamageResult result =
                    ActionData::Damage(source, effectValue, attacker.elementType, striker, target, attacker,
                                       data.propertyFromEntity[target].finalProperty, data.lifeFromEntity,
                                       data.shieldBufferFromEntity, data.ecb, data.random);
                // A set x flag means the hit missed, and a missed unit gets no burn.
                if (!result.flags.x)
                    GrantBuff(frame, buffId, target, striker, &burn);
            }
            found.Dispose();
        }
    }
    // The effect is shown at the centre whether or not the strike found a unit.
    ColouredEffect(frame, frame.P(PillarEffect), center);
}

void FirePillar::Strike(const EffectFrame& frame) {
    Pillar(frame, frame.trigger, frame.triggerPos, false);
}

void FirePillar::Fire(const EffectFrame& frame) {
    const Variant& variant = VariantOf(kVariants, frame.linkageId);
    Pillar(frame, frame.trigger, frame.triggerPos, variant.burns);
    if (!variant.waves)
        return;
    // The axis is drawn once and stored, so all waves move along the same cross.
    const float2 axis = RandomDirection(frame.random);
    LinkageEffectUpdateComp updateComp = frame.UpdateComp();
    updateComp.tempInt2Params = Ecs::Math::int2(frame.I(WaveCount), 0);
    updateComp.tempFloat4Params = Ecs::Math::float4(axis.x, axis.y, frame.F(WaveDelay), 0.0f);
    CreateUpdater(frame, frame.linkageEffectUpdaterArchetype, updateComp, frame.Owner());
}

void FirePillar::Waves(const UpdateFrame& frame) {
    LinkageEffectUpdateComp& updateComp = frame.updateComp;
    if (updateComp.timer < updateComp.tempFloat4Params.z)
        return;
    // Counting down before the test makes the updater outlive its last wave by one delay. With 3
    // waves the value goes 2, 1, 0 and each raises a wave; at the fourth due time it is -1 and the
    // updater ends. A count of 0 ends it at the first due time.
    if (--updateComp.tempInt2Params.x < 0) {
        updateComp.Destroy();
        return;
    }
    const int wave = ++updateComp.tempInt2Params.y;
    const float2 axis(updateComp.tempFloat4Params.x, updateComp.tempFloat4Params.y);
    float2 across;
    ECSUtility::DirRotate(axis, 90.0f, across);
    const float2 directions[4] = {axis, -axis, across, -across};
    // Waves are numbered from 1, so none repeats the pillar at the centre: with a spacing of 2 the
    // first wave stands 2 away and the third 6.
    const float distance = frame.F(WaveSpacing) * float(wave);
    for (const float2 direction : directions)
        Pillar(frame, frame.updater, updateComp.triggerPos + direction * distance, true);
    // The same delay serves as the interval, added to the due time so a late update does not shift
    // later waves: a delay of 0.5 gives 0.5, 1.0, 1.5.
    updateComp.tempFloat4Params.z += frame.F(WaveDelay);
}
