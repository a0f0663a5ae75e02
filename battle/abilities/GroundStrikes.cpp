/*
 * Casts a delayed area strike in a single frame. The damage is not dealt here: it is built as a
 * record and left on a spawned zone, which holds it until its delay is over. The caster's part
 * ends with the cast, so nothing is kept between frames.
 */
#include "battle/abilities/GroundStrikes.h"

#include <cmath>

#include "battle/abilities/AbilityFrame.h"
#include "battle/behaviour/AbilityInstanceExtensions.h"
#include "battle/combat/ActionBuilder.h"
#include "battle/presentation/EffectBuilder.h"
#include "battle/world/ShapeComp.h"

using Ecs::Entity;
using Ecs::Math::float2;
using F = AbilityFrame;
using Target = ActionData::ETargetType;

void GroundStrikes::RockWarrior_BasicAttack(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                            uint8_t elementType, AbilityInstance& instance,
                                            const AbilitySetting& setting, const AbilityParams& p,
                                            BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                            Ecs::Math::Random&) {
    if (!F::InSpelling(instance))
        return;
    const float2 c = F::PositionOf(data, self);
    // aimPos gives only the direction; the distance is fp4, so the spot can lie short of the aim
    // point or beyond it.
    const float2 spot = c + F::LaunchDirection(c, instance.aimPos) * F::Fp(setting, p, 4);
    const float delay = F::Fp(setting, p, 5);
    const SourceData source = F::Source(setting);
    // The zone outlives its delay by 0.1 s, time for the strike's first test.
    const Entity zone = F::Spawn(data, ecb, setting, self, mPropertyComp, F::Pf(setting, p, 0), spot,
                                 std::nanf(""), delay + 0.1f);
    // Without a zone just the strike is dropped; the mark, the marker effect and the finish still
    // follow.
    if (!zone.IsNull()) {
        const ActionData strike =
            ActionBuilder::Create(Target::Enemy)
                .Shape(ShapeComp(F::Fp(setting, p, 3)))
                .Damage(EffectValue(F::Fp(setting, p, 1), F::Fp(setting, p, 2), F::Fp(setting, p, 0)),
                        elementType)
                .Build();
        F::DurativeSettings settings;
        // The same delay sets the strike's wait, the zone's life and the marker's time, so change
        // them together: with fp5 at 0.8 the strike falls due and the marker goes at 0.8 s, the
        // zone at 0.9 s.
        settings.delay = delay;
        ecb.AppendToBuffer(zone, DurativeActionBuffer{F::DurativeRecord(source, strike, settings)});
    }
    // The domains answer the spot at once, whether or not the zone came.
    F::BurstMark(data, source, self, isFriend, mPropertyComp, elementType, spot);
    EffectBuilder::Create(F::Pf(setting, p, 1), spot, 0.0f).Recycle_FixTime(delay).Build(ecb);
    AbilityInstanceExtensions::Finish(instance);
}
