/*
 * Runs a cast in two acts, keeping track of what it spawns through entries in the caster's
 * storage. The frame that enters Spelling stores the aim in instance.tempFloat4Params and summons
 * two pulling vortices; once stateTimer reaches the cast time, Finish is called and one boulder
 * leaves along that stored aim. The exit or interrupt flag, seen on a later call, clears the
 * vortices by index kVortex. Boulders are stored under kBoulder, so they outlast that clearing,
 * and the main entry steers them before it tests the ability's state.
 */
#include "battle/abilities/Vortices.h"

#include <cmath>

#include "battle/abilities/AbilityFrame.h"
#include "battle/abilities/MagicTriangles.h"
#include "battle/abilities/StoredEntities.h"
#include "battle/behaviour/AbilityInstanceExtensions.h"
#include "battle/combat/ActionBuilder.h"
#include "battle/world/ECSExtensions.h"
#include "battle/world/ECSUtility.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/SummonComponents.h"

using Ecs::Entity;
using Ecs::Math::float2;
using F = AbilityFrame;
using Target = ActionData::ETargetType;

namespace {

constexpr float kDegreesPerRadian = 57.29578f;
constexpr uint8_t kVortex = 0;
constexpr uint8_t kBoulder = 1;
constexpr float kVortexDistance = 1.5f;
constexpr float kVortexAngle = 40.0f;
constexpr float kPullSpeed = 5.0f;

// Each stored boulder at the speed its curve gives for its age, along its heading.
void SteerBoulders(Entity self, const AbilitySetting& setting, const AbilityParams& p,
                   BaseComponentData& data) {
    Ecs::DynamicBuffer<StorageData> entries;
    if (!StoredEntities::Entries(data, self, entries))
        return;
    const BlobCurveData* curve = nullptr;
    bool looked = false;
    for (int i = entries.Length() - 1; i >= 0; --i) {
        const StorageData entry = entries[i];
        SummonData summon;
        EulerAngle2D heading;
        // Vortex entries, and boulders that lack the timer, heading or movement used below, are
        // passed over.
        if (!ECSExtensions::IsMySummon(entry, setting, kBoulder) ||
            !data.summonDataFromEntity.TryGetComponent(entry.entity, summon) ||
            !data.eulerAngleFromEntity.TryGetComponent(entry.entity, heading) ||
            !data.simpleMovementFromEntity.HasComponent(entry.entity))
            continue;
        // NaN (a life of 0 at its start) passes to the curve, which reads its first sample.
        const float progress = summon.timer / summon.duration;
        // A timer of 1 with a duration of 4 gives 0.25. Past 1 the boulder keeps its last
        // velocity, as it does when no curve is found below.
        if (progress > 1.0f)
            continue;
        // Looked up at the first boulder that needs it and shared by the rest, so a call with none
        // to steer does no lookup.
        if (!looked) {
            curve = MagicTriangles::Curve(data, setting, F::Ip(setting, p, 1));
            looked = true;
        }
        if (curve == nullptr)
            return;
        float2 forward;
        ECSUtility::DegreesToForward(heading.Value, forward);
        // With fp10 at 6 and a curve value of 0.5 the boulder moves at 3. The velocity is
        // replaced, not added to.
        data.simpleMovementFromEntity[entry.entity].velocity =
            forward * (F::Fp(setting, p, 10) * curve->Evaluate(progress));
    }
}

// Both vortices share one strike and one pull, built before the loop from the same radius, so the
// two areas coincide.
void RaiseVortices(BaseComponentData& data, Ecs::CommandBuffer& ecb, const AbilitySetting& setting,
                   const AbilityParams& p, Entity self, const PropertyComp& mPropertyComp,
                   uint8_t elementType, float2 d) {
    const float radius = F::Fp(setting, p, 3);
    const ActionData strike =
        ActionBuilder::Create(Target::Enemy)
            .Shape(ShapeComp(radius))
            .DamageAndAddBuff(EffectValue(F::Fp(setting, p, 1), F::Fp(setting, p, 2), F::Fp(setting, p, 0)),
                              elementType, F::Ip(setting, p, 0))
            .Build();
    DurativeAttractComp pull;
    pull.stopMode = uint8_t(EDurativeStopMode::Resident);
    pull.effectShape = ShapeComp(radius);
    pull.speed = kPullSpeed;
    const float2 from = F::PositionOf(data, self);
    // Clockwise of the aim first.
    for (const float angle : {-kVortexAngle, kVortexAngle}) {
        float2 side;
        ECSUtility::DirRotate(d, angle, side);
        // With an aim of (1, 0) the first turn of −40 degrees gives (0.766, −0.643), which puts
        // that vortex about (1.15, −0.96) from the caster; the second stands at (1.15, 0.96).
        const Entity vortex = MagicTriangles::Summon(
            data, ecb, setting, self, mPropertyComp, F::Pf(setting, p, 0), from + side * kVortexDistance,
            std::nanf(""), F::Fp(setting, p, 5), strike, F::Fp(setting, p, 4), false);
        if (vortex.IsNull())
            continue;
        ecb.AddComponent(vortex, pull);
        // The Clear calls go by this entry; without it an interrupt could not take the vortex away
        // early.
        StoredEntities::Remember(ecb, self, StoredEntities::Source(setting, kVortex), vortex,
                                 EStorageUseType::CacheEntity);
    }
}

// Starts from where the caster stands now but along the aim stored when Spelling began, so moving
// during the cast shifts the start and not the direction.
void LaunchBoulder(BaseComponentData& data, Ecs::CommandBuffer& ecb, const AbilitySetting& setting,
                   const AbilityParams& p, Entity self, const PropertyComp& mPropertyComp,
                   uint8_t elementType, float2 d) {
    const int32_t key = F::Pf(setting, p, 1);
    const Entity boulder = F::Spawn(data, ecb, setting, self, mPropertyComp, key, F::PositionOf(data, self),
                                    ECSUtility::VectorToRadians(d) * kDegreesPerRadian, F::Fp(setting, p, 8));
    if (boulder.IsNull())
        return;
    const SourceData source = StoredEntities::Source(setting, kBoulder);
    // The boulder's own index tells its record and its entry from the vortices'.
    ecb.SetComponent(boulder, IdentityComp{key, source});
    const float radius = F::Fp(setting, p, 9);
    const ActionData strike =
        ActionBuilder::Create(Target::Enemy)
            .Shape(ShapeComp(radius))
            .Damage(EffectValue(F::Fp(setting, p, 6), F::Fp(setting, p, 7), F::Fp(setting, p, 0)),
                    elementType)
            .Build();
    ecb.AppendToBuffer(boulder, DurativeActionBuffer{F::DurativeRecord(source, strike, {})});
    ecb.SetComponent(boulder, ShapeComp(radius));
    ecb.AddComponent(boulder, MannedEntityComp{});
    // SteerBoulders finds the boulder through this entry; without it the curve would not drive its
    // speed.
    StoredEntities::Remember(ecb, self, source, boulder, EStorageUseType::CacheEntity);
}

}  // namespace

void Vortices::RockWarrior_FinalSkill(float, Entity self, bool, PropertyComp& mPropertyComp,
                                      uint8_t elementType, AbilityInstance& instance,
                                      const AbilitySetting& setting, const AbilityParams& p,
                                      BaseComponentData& data, Ecs::CommandBuffer& ecb, Ecs::Math::Random&) {
    // Finish only marks the record and AbilityUpdateSystem raises isExitSpelling on the next
    // frame. This has to come before the InSpelling test, because Finish and ForceStop have
    // already set the state to Idle.
    if (instance.isInterrupt || instance.isExitSpelling)
        StoredEntities::Clear(data, ecb, setting, self, kVortex);
    SteerBoulders(self, setting, p, data);
    if (!F::InSpelling(instance))
        return;
    if (instance.isEnterSpelling) {
        const float2 d = F::LaunchDirection(F::PositionOf(data, self), instance.aimPos);
        instance.tempFloat4Params.x = d.x;
        instance.tempFloat4Params.y = d.y;
        RaiseVortices(data, ecb, setting, p, self, mPropertyComp, elementType, d);
    }
    // Finish sets the state to Idle, so this branch runs once per cast. With a cast time of 0 it
    // runs in the entering frame itself, after the aim has been stored.
    if (instance.stateTimer >= F::Fp(setting, p, 5)) {
        AbilityInstanceExtensions::Finish(instance);
        LaunchBoulder(data, ecb, setting, p, self, mPropertyComp, elementType,
                      float2(instance.tempFloat4Params.x, instance.tempFloat4Params.y));
    }
}

void Vortices::RockWarrior_FinalSkill_Destroy(float, Entity self, bool, PropertyComp&, uint8_t,
                                              AbilityInstance&, const AbilitySetting& setting,
                                              const AbilityParams&, BaseComponentData& data,
                                              Ecs::CommandBuffer& ecb, Ecs::Math::Random&) {
    // A record marked for removal gets this entry in place of its update and is then dropped, so
    // no later call could clear the vortices.
    StoredEntities::Clear(data, ecb, setting, self, kVortex);
}
