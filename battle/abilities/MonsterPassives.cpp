/*
 * Abilities that mostly work from clocks and flags kept in the ability instance, with many of
 * their steps running outside the spelling state. Their temp fields mean something different in
 * each method, so a change to one has to be checked against that method's other uses. Periodic
 * work adds up time and takes off one interval per firing, which carries the remainder over and
 * allows at most one firing per update. The charged attack also keeps state outside its instance,
 * in the caster's energy, which it fills from the damage events and empties when a cast begins.
 */
#include "battle/abilities/MonsterPassives.h"

#include <algorithm>
#include <cmath>

#include "battle/abilities/AbilityFrame.h"
#include "battle/behaviour/AbilityInstanceExtensions.h"
#include "battle/linkage/DomainBuilder.h"
#include "battle/presentation/EffectBuilder.h"
#include "platform/runtime/Format.h"

using Ecs::Entity;
using Ecs::Math::float2;
using F = AbilityFrame;

// Counts the damage events caused by the caster and turns them into energy. It changes the energy
// on each call that finds hits, so it must run once per update: a second call would count the same
// events again.
float MonsterPassives::HitCharge(Entity self, const AbilitySetting& setting, BaseComponentData& data) {
    if (!data.energyFromEntity.HasComponent(self)) {
        F::LogOnce(Runtime::Format("energy:{0}", setting.id),
                   Runtime::Format("ability {0}: the caster has no energy to charge", setting.id));
        return 0.0f;
    }
    int hits = 0;
    const auto& damages = data.allDamageBuffer;
    // An invalid buffer starts the loop at -1, so it counts no hits.
    for (int i = damages.IsValid() ? damages.Length() - 1 : -1; i >= 0; --i) {
        const DamageEvent& damage = damages[i].eventData;
        // Only hits from the caster's other abilities count; this ability's own strikes do not
        // charge it.
        if (damage.murder == self && damage.srcData.fromType == uint8_t(EFromType::Ability) &&
            damage.srcData.id != setting.id)
            ++hits;
    }
    EnergyComp& energy = data.energyFromEntity[self];
    const float before = energy.point;
    // Stored energy rises by two per hit and is rounded to a whole number, while the returned
    // charge adds one per hit to the old value. From 3 energy, two hits store 7 and return 5.
    if (hits > 0)
        energy.point = std::nearbyint(before + 2.0f * float(hits));
    return before + float(hits);
}

// Counts whole steps only: a charge of 7.9 with a divisor of 2 gives 3. A divisor of 0, a negative
// one or NaN gives 0 instead of a division.
float MonsterPassives::ChargeSteps(float charge, float divisor) {
    return divisor > 0.0f ? std::trunc(charge / divisor) : 0.0f;
}

void MonsterPassives::Monster_Ring(float deltaTime, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                   uint8_t elementType, AbilityInstance& instance,
                                   const AbilitySetting& setting, const AbilityParams& p,
                                   BaseComponentData& data, Ecs::CommandBuffer& ecb, Ecs::Math::Random&) {
    const float radius = F::Fp(setting, p, 1);
    // The flag keeps the ring to one per life: it is set once the ring is built and cleared on
    // death, so a unit that is no longer dead gets a new one.
    if (!instance.isDead && !instance.tempBool2Params.x && F::Bp(setting, p, 1)) {
        const Entity token = F::LifetimeToken(data, ecb, F::Source(setting), self);
        DomainBuilder::Create(EDomainType::Ring, elementType, isFriend, F::PositionOf(data, self),
                              mPropertyComp.finalProperty)
            .Circle(radius)
            .Follow(self)
            .DependWith(token)
            .Build(ecb);
        instance.tempBool2Params.x = true;
    }
    if (instance.tempBool2Params.x && instance.isDead) {
        F::SummonClear(data, ecb, setting, self);
        instance.tempBool2Params.x = false;
    }
    const float interval = F::Fp(setting, p, 0);
    instance.tempFloat4Params.x += deltaTime;
    // Written as a negation so that a NaN interval also returns.
    if (!(interval <= instance.tempFloat4Params.x))
        return;
    const bool ownSide = F::Bp(setting, p, 0);
    // The tables are named from the friendly side, so the side wanted has to be turned round for a
    // monster: with isFriend false and ownSide true, its own side is in validEnemyTargets.
    const bool enemyTables = isFriend != ownSide;
    const auto& table = enemyTables ? data.validEnemyTargets : data.validFriendTargets;
    if (table.IsCreated() && table.Length() > 0 && data.posFromEntity.HasComponent(self)) {
        const int32_t buffId = F::Ip(setting, p, 0);
        const Ecs::BlobRef<BuffSetting> buffSetting = F::LookUpBuff(data, buffId);
        // The buff setting and the property snapshot are taken once before the walk, so every unit
        // in this pulse gets the same values.
        const BuffProperty snapshot = BuffProperty::Build(mPropertyComp.finalProperty);
        const EffectValue value(F::Fp(setting, p, 2), 0.0f, 0.0f, F::Fp(setting, p, 3));
        const SourceData source = F::Source(setting);
        F::ForEachTarget(data, isFriend, ownSide, F::PositionOf(data, self), ShapeComp(radius), 0.0f,
                         [&](const ValidTargetData& unit) {
                             F::StampValuedBuff(data, self, source, buffId, buffSetting, snapshot,
                                                elementType, value, unit.entity);
                         });
    }
    // Runs even when no unit was there to receive the buff, so an empty pulse is spent and not
    // saved up. With an interval of 1 and a clock of 1.02, 0.02 stays.
    instance.tempFloat4Params.x -= interval;
}

void MonsterPassives::Monster_DurativeRangeDamage_Charge(float, Entity self, bool isFriend,
                                                         PropertyComp& mPropertyComp, uint8_t,
                                                         AbilityInstance& instance,
                                                         const AbilitySetting& setting,
                                                         const AbilityParams& p, BaseComponentData& data,
                                                         Ecs::CommandBuffer& ecb, Ecs::Math::Random&) {
    if (instance.isInterrupt || instance.isExitSpelling)
        F::SummonClear(data, ecb, setting, self);
    // Called before the spelling check because the charge is gathered between casts. On the
    // entering frame it also brings in that frame's hits before the energy is emptied below.
    const float charge = HitCharge(self, setting, data);
    if (!F::InSpelling(instance))
        return;
    const float2 c = F::PositionOf(data, self);
    if (instance.isEnterSpelling) {
        // For the length of the cast, x holds the time of the next strike, y the time at which the
        // cast ends and z the damage of a strike.
        instance.tempFloat4Params.x = 0.0f;
        if (data.energyFromEntity.HasComponent(self))
            data.energyFromEntity[self].point = 0.0f;
        // With fp3 = 2, fp7 = 0.5, fp8 = 10 and fp9 = 0, a charge of 34 makes 3 steps and a cast
        // of 3.5 seconds. fp9 is the least bonus, used when the charge gives less.
        instance.tempFloat4Params.y =
            F::Fp(setting, p, 3) +
            std::max(F::Fp(setting, p, 9), F::Fp(setting, p, 7) * ChargeSteps(charge, F::Fp(setting, p, 8)));
        instance.tempFloat4Params.z =
            F::Fp(setting, p, 0) +
            std::max(F::Fp(setting, p, 6), F::Fp(setting, p, 4) * ChargeSteps(charge, F::Fp(setting, p, 5)));
        // The effect depends on this token, so it can end with the SummonClear above when the cast
        // is left or interrupted.
        const Entity token = F::LifetimeToken(data, ecb, F::Source(setting), self);
        EffectBuilder::Create(F::Pf(setting, p, 0), c, 0.0f).Recycle_Depend(token).Build(ecb);
    }
    // x starts at 0, so the first strike falls in the entering frame. The next time is counted
    // from the planned one, not from the timer, so late frames do not shift the rhythm. Standing
    // before the end check, a strike due in the last frame still lands.
    if (instance.stateTimer >= instance.tempFloat4Params.x) {
        F::Strike(data, setting, self, isFriend, mPropertyComp, mPropertyComp.finalProperty.elementType,
                  EffectValue(instance.tempFloat4Params.z, 0.0f, 0.0f), F::Source(setting), c,
                  ShapeComp(F::Fp(setting, p, 1)), {});
        instance.tempFloat4Params.x += F::Fp(setting, p, 2);
    }
    if (instance.stateTimer >= instance.tempFloat4Params.y)
        AbilityInstanceExtensions::Finish(instance);
}

void MonsterPassives::Monster_POWER(float deltaTime, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                    uint8_t, AbilityInstance& instance, const AbilitySetting& setting,
                                    const AbilityParams& p, BaseComponentData& data, Ecs::CommandBuffer&,
                                    Ecs::Math::Random&) {
    if (instance.isDead || !data.lifeFromEntity.HasComponent(self))
        return;
    const LifeStateComp life = data.lifeFromEntity[self];
    // A unit without maximum life counts as spent rather than dividing by nothing.
    const float ratio = life.maxLife != 0.0f ? life.currentLife / life.maxLife : 0.0f;
    // Decided once per update from a copy of the life, so all three clocks below act on the same
    // answer. A ratio of exactly fp0 is not low.
    const bool low = ratio < F::Fp(setting, p, 0);
    const SourceData source = F::Source(setting);
    auto& clocks = instance.tempFloat4Params;
    const float buffInterval = F::Fp(setting, p, 1);
    clocks.x += deltaTime;
    if (buffInterval <= clocks.x) {
        const int32_t buffId = F::Ip(setting, p, low ? 1 : 0);
        F::StampPlainBuff(data, self, source, buffId, F::LookUpBuff(data, buffId), self);
        clocks.x -= buffInterval;
    }
    const float strikeInterval = F::Fp(setting, p, 2);
    clocks.y += deltaTime;
    // The clock runs and is reduced while life is low too, only the strike is left out; crossing
    // the threshold therefore releases no stored strikes. The heal clock works the same way with
    // the condition reversed.
    if (strikeInterval <= clocks.y) {
        if (!low)
            F::Strike(data, setting, self, isFriend, mPropertyComp, mPropertyComp.finalProperty.elementType,
                      EffectValue(F::Fp(setting, p, 4), 0.0f, 0.0f), source, F::PositionOf(data, self),
                      ShapeComp(F::Fp(setting, p, 3)), {});
        clocks.y -= strikeInterval;
    }
    const float healInterval = F::Fp(setting, p, 5);
    clocks.z += deltaTime;
    if (healInterval <= clocks.z) {
        if (low)
            F::StandardHeal(data, setting, self, mPropertyComp, mPropertyComp.finalProperty.elementType,
                            EffectValue(0.0f, 0.0f, 0.0f, F::Fp(setting, p, 6)), source, self);
        clocks.z -= healInterval;
    }
}

void MonsterPassives::Monster_BurstShield(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                          uint8_t elementType, AbilityInstance& instance,
                                          const AbilitySetting& setting, const AbilityParams& p,
                                          BaseComponentData& data, Ecs::CommandBuffer&, Ecs::Math::Random&) {
    const int32_t shieldId = F::Ip(setting, p, 0);
    // The flag means that a shield was given and is being watched. The strike goes off once when
    // no buff with that id is left, whatever removed it; a caster without a buff buffer counts as
    // having lost it.
    if (instance.tempBool2Params.x) {
        bool held = false;
        Ecs::DynamicBuffer<BuffBuffer> buffs;
        if (data.buffBufferFromEntity.TryGetBuffer(self, buffs))
            for (int i = 0; i < buffs.Length() && !held; ++i) {
                const BuffInstance& buff = buffs[i].buffInstance;
                held = buff.settingRef.IsCreated() && buff.settingRef.Value().id == shieldId;
            }
        if (!held) {
            F::Strike(data, setting, self, isFriend, mPropertyComp, mPropertyComp.finalProperty.elementType,
                      EffectValue(F::Fp(setting, p, 1), 0.0f, 0.0f), F::Source(setting),
                      F::PositionOf(data, self), ShapeComp(F::Fp(setting, p, 2)), {});
            instance.tempBool2Params.x = false;
        }
    }
    if (!F::InSpelling(instance))
        return;
    F::StampValuedBuff(data, self, F::Source(setting), shieldId, F::LookUpBuff(data, shieldId),
                       BuffProperty::Build(mPropertyComp.finalProperty), elementType,
                       EffectValue(0.0f, 0.0f, 0.0f, F::Fp(setting, p, 0)), self);
    // The watch begins with the next update, since the check above has already run in this one.
    // The buff has to be in the caster's buffer by then, or the strike would go off at once.
    instance.tempBool2Params.x = true;
    AbilityInstanceExtensions::Finish(instance);
}
