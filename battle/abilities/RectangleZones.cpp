/*
 * Both casts take the caster's position and a direction to the aim, describe one strike as an
 * ActionData and hand it to zones summoned through MagicTriangles. The zones then strike by
 * themselves, so nothing is kept in the instance and Finish closes the cast in the frame that made
 * them. Positions are built from the direction, while zones, effects and domains take the same
 * direction as a heading in degrees.
 */
#include "battle/abilities/RectangleZones.h"

#include "battle/abilities/AbilityFrame.h"
#include "battle/abilities/MagicTriangles.h"
#include "battle/behaviour/AbilityInstanceExtensions.h"
#include "battle/combat/ActionBuilder.h"
#include "battle/combat/PropertyUtility.h"
#include "battle/linkage/DomainBuilder.h"
#include "battle/world/ECSUtility.h"

using Ecs::Entity;
using Ecs::Math::float2;
using F = AbilityFrame;
using Target = ActionData::ETargetType;

namespace {

// 180 / pi, so a quarter turn of pi / 2 radians becomes 90.
constexpr float kRadiansToDegrees = 57.29578f;

float HeadingOf(float2 direction) {
    return ECSUtility::VectorToRadians(direction) * kRadiansToDegrees;
}

}  // namespace

void RectangleZones::DevilHerald_FinalSkill(float, Entity self, bool, PropertyComp& mPropertyComp,
                                            uint8_t elementType, AbilityInstance& instance,
                                            const AbilitySetting& setting, const AbilityParams& p,
                                            BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                            Ecs::Math::Random& random) {
    if (!F::InSpelling(instance))
        return;
    const float2 c = F::PositionOf(data, self);
    const float2 d = F::LaunchDirection(c, instance.aimPos);
    const float h = HeadingOf(d);
    const float length = F::Fp(setting, p, 4), interval = F::Fp(setting, p, 7);
    // The shape takes half extents: a zone 4 wide and 10 long is passed as (2, 5).
    const ActionData strike =
        ActionBuilder::Create(Target::Enemy)
            .Shape(ShapeComp(float2(F::Fp(setting, p, 3) * 0.5f, length * 0.5f)))
            .Damage(EffectValue(F::Fp(setting, p, 1), F::Fp(setting, p, 2), F::Fp(setting, p, 0)),
                    elementType)
            .Burst()
            .Build();
    // The centre lies half a length ahead, which puts the near edge on the caster. The life is a
    // whole number of intervals: fp7 = 0.5 and ip0 = 6 give 3 seconds. The returned zone is not
    // looked at, so the effect and the refund below do not depend on it.
    MagicTriangles::Summon(data, ecb, setting, self, mPropertyComp, F::Pf(setting, p, 1),
                           c + d * (length * 0.5f), h, interval * float(F::Ip(setting, p, 0)), strike,
                           interval, false);
    F::RequestEffect(ecb, F::Pf(setting, p, 0), c, h);
    // The roll stands first, so a number is drawn even for a caster without energy.
    if (F::RandomNumber(random) < F::Fp(setting, p, 5) && data.energyFromEntity.HasComponent(self)) {
        EnergyComp& energy = data.energyFromEntity[self];
        PropertyUtility::ApplyRegenEnergy(F::Fp(setting, p, 6) * energy.maxPoint, energy);
    }
    AbilityInstanceExtensions::Finish(instance);
}

void RectangleZones::DarkKnight_FinalSkill(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                           uint8_t elementType, AbilityInstance& instance,
                                           const AbilitySetting& setting, const AbilityParams& p,
                                           BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                           Ecs::Math::Random&) {
    if (!F::InSpelling(instance))
        return;
    const float2 c = F::PositionOf(data, self);
    const float2 d = F::LaunchDirection(c, instance.aimPos);
    const float halfWidth = F::Fp(setting, p, 5) * 0.5f, halfLength = F::Fp(setting, p, 6) * 0.5f;
    // Both arms share this centre. With fp6 = 8 it lies 4 ahead: the first arm covers 0 to 8 ahead
    // of the caster, the second reaches 4 to either side of that point.
    const float2 m = c + d * halfLength;
    const ActionData strike =
        ActionBuilder::Create(Target::Enemy)
            .Shape(ShapeComp(float2(halfWidth, halfLength)))
            .DamageAndAddBuff(EffectValue(F::Fp(setting, p, 1), F::Fp(setting, p, 2), F::Fp(setting, p, 0)),
                              elementType, F::Ip(setting, p, 0))
            .Build();
    // (-d.y, d.x) is d turned a quarter counterclockwise: (1, 0) gives (0, 1).
    for (const float2 arm : {d, float2(-d.y, d.x)}) {
        const float g = HeadingOf(arm);
        const Entity zone =
            MagicTriangles::Summon(data, ecb, setting, self, mPropertyComp, F::Pf(setting, p, 0), m, g,
                                   F::Fp(setting, p, 3), strike, F::Fp(setting, p, 4), false);
        // The domain stands on the caster while the arm strikes ahead of it.
        if (!zone.IsNull())
            DomainBuilder::Create(EDomainType::Area, elementType, isFriend, c, mPropertyComp.finalProperty)
                .Rect(halfWidth, halfLength, g)
                .DependWith(zone)
                .Build(ecb);
    }
    AbilityInstanceExtensions::Finish(instance);
}
