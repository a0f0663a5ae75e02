/*
 * Casts that do their work in one spelling frame and then finish, leaving the rest to entities
 * recorded in the command buffer. Each builds an action, hands it to the shared summon helper,
 * which spawns the entity and attaches the action as a repeating record, and then places the
 * triangle of domains. The blade skill alone has work after its cast: it stores its blades in the
 * caster's storage buffer, and later updates find them there and move them along two curves.
 */
#include "battle/abilities/MagicTriangles.h"

#include <cmath>

#include "battle/abilities/AbilityFrame.h"
#include "battle/behaviour/AbilityInstanceExtensions.h"
#include "battle/behaviour/CommonHelper.h"
#include "battle/combat/ActionBuilder.h"
#include "battle/combat/PropertyUtility.h"
#include "battle/world/ECSExtensions.h"
#include "battle/world/ECSUtility.h"
#include "battle/world/EventComponents.h"
#include "platform/runtime/Format.h"

using Ecs::Entity;
using Ecs::Math::float2;
using F = AbilityFrame;
using Target = ActionData::ETargetType;

namespace {

constexpr float kRadiansToDegrees = 57.29578f;

// The aim direction of the cast, (1, 0) when the aim point is the caster's own position.
float2 AimDirection(const BaseComponentData& data, Entity self, const AbilityInstance& instance) {
    return F::LaunchDirection(F::PositionOf(data, self), instance.aimPos);
}

void Triangle(Ecs::CommandBuffer& ecb, const PropertyComp& mPropertyComp, uint8_t elementType, bool isFriend,
              float2 center, float radius, float2 direction) {
    // The domain takes its heading in degrees, while the direction converts to radians.
    CommonHelper::SpawnStandardMagicDomain(ecb, center, mPropertyComp.finalProperty, elementType, isFriend,
                                           radius,
                                           ECSUtility::VectorToRadians(direction) * kRadiansToDegrees);
}

}  // namespace

Entity MagicTriangles::Summon(BaseComponentData& data, Ecs::CommandBuffer& ecb, const AbilitySetting& setting,
                              Entity self, const PropertyComp& mPropertyComp, int32_t key, float2 pos,
                              float heading, float life, const ActionData& action, float interval,
                              bool once) {
    const Entity e = F::Spawn(data, ecb, setting, self, mPropertyComp, key, pos, heading, life);
    // A missing template leaves no entity to append to, so the action is dropped and the null
    // entity goes back to the caller, who must check it before adding components.
    if (!e.IsNull())
        AddAction(ecb, setting, e, action, interval, once);
    return e;
}

void MagicTriangles::AddAction(Ecs::CommandBuffer& ecb, const AbilitySetting& setting, Entity summon,
                               const ActionData& action, float interval, bool once) {
    F::DurativeSettings settings;
    settings.once = once;
    settings.interval = interval;
    // Appending rather than setting lets one summon carry several actions, each with its own
    // interval.
    ecb.AppendToBuffer(summon, DurativeActionBuffer{F::DurativeRecord(F::Source(setting), action, settings)});
}

void MagicTriangles::Necromancer_FinalSkill(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                            uint8_t elementType, AbilityInstance& instance,
                                            const AbilitySetting& setting, const AbilityParams& p,
                                            BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                            Ecs::Math::Random&) {
    if (!F::InSpelling(instance))
        return;
    const float radius = F::Fp(setting, p, 3);
    const float2 direction = AimDirection(data, self, instance);
    const float2 center = F::PositionOf(data, self) + direction * F::Fp(setting, p, 4);
    const SourceData source = F::Source(setting);
    // The values are passed in the order fp1, fp2, fp0, as for the zone's fp8, fp9, fp0: fp0 is
    // shared by both.
    const EffectValue strike(F::Fp(setting, p, 1), F::Fp(setting, p, 2), F::Fp(setting, p, 0));
    // Both sums are filled by the lambda during the target walk, so the heal and the zone's life
    // can be worked out only after it. A target whose hit returns false adds to neither.
    float dealt = 0.0f;
    int kills = 0;
    F::ForEachTarget(
        data, isFriend, false, center, ShapeComp(radius), 0.0f, [&](const ValidTargetData& target) {
            float damage = 0.0f;
            if (!F::StandardHit(data, setting, self, mPropertyComp, mPropertyComp.finalProperty.elementType,
                                strike, source, target.entity, damage))
                return;
            dealt += damage;
            // Units already down before this blow count too.
            if (data.lifeFromEntity[target.entity].currentLife <= 0.0f)
                ++kills;
        });
    // Without damage there is neither a heal nor an event. With fp5 = 0.2 and 500 dealt over all
    // targets, the heal is 100.
    if (dealt > 0.0f) {
        const float heal = F::Fp(setting, p, 5) * dealt;
        LifeStateComp& life = data.lifeFromEntity[self];
        // Has to be read before ApplyHeal, which works on the same component through the
        // reference; the event reports the life from before the heal.
        const float rawLife = life.currentLife;
        PropertyUtility::ApplyHeal(heal, life);
        // The caster is both source and receiver of the heal. The event carries the computed
        // amount, whatever the life really gained from it.
        const Entity event = ecb.CreateEntity(Ecs::Archetype::Of<HealEvent>());
        ecb.SetComponent(event, HealEvent{self, self, rawLife, heal, false, elementType, source});
    }
    // fmax keeps the kill bonus when the least bonus is NaN.
    const float life =
        F::Fp(setting, p, 7) + std::fmax(F::Fp(setting, p, 10) * float(kills), F::Fp(setting, p, 11));
    const ActionData zone =
        ActionBuilder::Create(Target::Enemy)
            .Shape(ShapeComp(radius))
            .Damage(EffectValue(F::Fp(setting, p, 8), F::Fp(setting, p, 9), F::Fp(setting, p, 0)),
                    elementType)
            .Build();
    // With fp7 = 4, fp10 = 0.5 and fp11 = 1, one kill gives 0.5, so the least bonus of 1 applies
    // and life is 5 seconds; four kills give 2 and a life of 6.
    Summon(data, ecb, setting, self, mPropertyComp, F::Pf(setting, p, 1), center, std::nanf(""), life, zone,
           F::Fp(setting, p, 6), false);
    Triangle(ecb, mPropertyComp, elementType, isFriend, center, radius, direction);
    F::RequestEffect(ecb, F::Pf(setting, p, 0), center, 0.0f);
    AbilityInstanceExtensions::Finish(instance);
}

void MagicTriangles::DarkMage_FinalSkill(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                         uint8_t elementType, AbilityInstance& instance,
                                         const AbilitySetting& setting, const AbilityParams& p,
                                         BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                         Ecs::Math::Random&) {
    if (!F::InSpelling(instance))
        return;
    const float radius = F::Fp(setting, p, 3);
    const float2 direction = AimDirection(data, self, instance);
    const float2 center = F::PositionOf(data, self) + direction * F::Fp(setting, p, 5);
    const ActionData zone =
        ActionBuilder::Create(Target::Enemy)
            .Shape(ShapeComp(radius))
            .Damage(EffectValue(F::Fp(setting, p, 1), F::Fp(setting, p, 2), F::Fp(setting, p, 0)),
                    elementType)
            .Build();
    const Entity e = Summon(data, ecb, setting, self, mPropertyComp, F::Pf(setting, p, 0), center,
                            std::nanf(""), F::Fp(setting, p, 6), zone, F::Fp(setting, p, 4), false);
    // The pull is an extra component on the zone, so it is added only when the zone was spawned.
    // It uses the same radius as the strike, so units are drawn in over the area in which they are
    // hit.
    if (!e.IsNull()) {
        DurativeAttractComp pull;
        pull.stopMode = uint8_t(EDurativeStopMode::Resident);
        pull.effectShape = ShapeComp(radius);
        pull.isSpiral = true;
        pull.speed = F::Fp(setting, p, 7);
        ecb.AddComponent(e, pull);
    }
    Triangle(ecb, mPropertyComp, elementType, isFriend, center, radius, direction);
    AbilityInstanceExtensions::Finish(instance);
}

void MagicTriangles::YoYoWolf_FinalSkill(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                         uint8_t elementType, AbilityInstance& instance,
                                         const AbilitySetting& setting, const AbilityParams& p,
                                         BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                         Ecs::Math::Random&) {
    // Comes before the spelling check because the cast ends in the frame that spawns the blades,
    // while they must be steered for as long as they live. Blades spawned below are first steered
    // in a later update.
    SteerBlades(self, setting, p, data);
    if (!F::InSpelling(instance))
        return;
    const float2 direction = AimDirection(data, self, instance);
    const float2 from = F::PositionOf(data, self);
    const SourceData source = F::Source(setting);
    const int32_t count = F::Ip(setting, p, 0);
    const ActionData blade =
        ActionBuilder::Create(Target::Enemy)
            .Shape(ShapeComp(F::Fp(setting, p, 3)))
            .Damage(EffectValue(F::Fp(setting, p, 1), F::Fp(setting, p, 2), F::Fp(setting, p, 0)),
                    elementType)
            .Build();
    // A count of 0 or less spawns nothing and never reaches the division by count.
    for (int32_t i = 0; i < count; ++i) {
        float2 d = direction;
        if (i > 0) {
            // Spreads the blades evenly over the full circle, starting at the aim direction. With
            // count = 3 and an aim of (1, 0), blade 1 is turned by 120 degrees to about (-0.5,
            // 0.866).
            const double theta = double(float(i) * 360.0f / float(count) * 0.017453292f);
            d = float2(float(direction.x * std::cos(theta) - direction.y * std::sin(theta)),
                       float(direction.x * std::sin(theta) + direction.y * std::cos(theta)));
        }
        const float heading = ECSUtility::VectorToRadians(d) * kRadiansToDegrees;
        const Entity e = Summon(data, ecb, setting, self, mPropertyComp, F::Pf(setting, p, 0), from, heading,
                                F::Fp(setting, p, 5), blade, 0.05f, true);
        if (e.IsNull())
            continue;
        // The orbit starts out at the blade's own heading, the base to which the angle curve is
        // later added.
        ecb.AddComponent(e, AroundComp{self, heading, 0.0f, 0.0f});
        // This entry is the only way back to the blade: SteerBlades searches the caster's storage
        // and accepts entries that belong to this ability, so a blade without one would not be
        // steered.
        ecb.AppendToBuffer(
            self, EntityStorageBuffer{StorageData{source, e, uint8_t(EStorageDirectSrcType::Ability), 0,
                                                  uint8_t(EStorageUseType::CacheEntity)}});
    }
    // fp4 is also the factor on the distance curve, so a curve value of 1 puts a blade at the
    // triangle's radius.
    Triangle(ecb, mPropertyComp, elementType, isFriend, from, F::Fp(setting, p, 4), direction);
    AbilityInstanceExtensions::Finish(instance);
}

const BlobCurveData* MagicTriangles::Curve(const BaseComponentData& data, const AbilitySetting& setting,
                                           int32_t key) {
    Ecs::BlobRef<BlobCurveData> curve;
    // The map itself may not be created yet, and a key may be present with an empty reference;
    // both count as a missing curve. Callers have to check for null.
    if (data.blobCurveMap.IsCreated() && data.blobCurveMap.TryGetValue(key, curve) && curve.IsCreated())
        return &curve.Value();
    F::LogOnce(Runtime::Format("curve:{0}", key),
               Runtime::Format("ability {0}: curve {1} is not in the curve map: nothing is steered by it",
                               setting.id, key));
    return nullptr;
}

void MagicTriangles::SteerBlades(Entity self, const AbilitySetting& setting, const AbilityParams& p,
                                 BaseComponentData& data) {
    const float scale = F::Fp(setting, p, 4);
    // Both curves are looked up before either is tested, so that two missing curves are both
    // logged. If one is missing, no blade is steered.
    const BlobCurveData* distance = Curve(data, setting, F::Ip(setting, p, 1));
    const BlobCurveData* angle = Curve(data, setting, F::Ip(setting, p, 2));
    Ecs::DynamicBuffer<EntityStorageBuffer> storage;
    if (distance == nullptr || angle == nullptr ||
        !data.entityStorageBufferFromEntity.TryGetBuffer(self, storage))
        return;
    const auto entries = storage.Reinterpret<StorageData>();
    for (int i = entries.Length() - 1; i >= 0; --i) {
        const StorageData entry = entries[i];
        SummonData summon;
        EulerAngle2D heading;
        // A blade that has ended keeps its entry until the hub drops it.
        if (!ECSExtensions::IsMySummon(entry, setting) ||
            !data.summonDataFromEntity.TryGetComponent(entry.entity, summon) ||
            !data.eulerAngleFromEntity.TryGetComponent(entry.entity, heading) ||
            !data.aroundFromEntity.HasComponent(entry.entity))
            continue;
        // A duration of 0 gives NaN at the start, which the curves read as their first sample.
        const float t = summon.timer / summon.duration;
        // NaN compares false and so passes this test. A blade past its duration keeps the last
        // angle and distance it was given.
        if (t > 1.0f)
            continue;
        AroundComp& around = data.aroundFromEntity[entry.entity];
        // Set from the heading and the curve, not added to the previous angle, so frame length has
        // no effect on the path. The curve counts in full turns: a heading of 90 and a value of
        // 0.5 give 270 degrees.
        around.angle = heading.Value + angle->Evaluate(t) * 360.0f;
        around.distance = scale * distance->Evaluate(t);
    }
}
