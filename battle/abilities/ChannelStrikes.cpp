/*
 * Runs two aimed channels whose blows are placed from a point ahead of the caster. AheadOf fixes
 * the direction on entering, keeps it in tempFloat4Params.y and z, and works out the point anew in
 * each update; tempFloat4Params.x holds the next due time. HitAll deals the direct blows of both
 * skills. Ruffian strikes a strip at intervals and ends with a round blow and a summon that
 * carries two actions of its own. Preacher sets off rounds of blasts at allies and at one random
 * opponent near the point.
 */
#include "battle/abilities/ChannelStrikes.h"

#include <cmath>

#include "battle/abilities/AbilityFrame.h"
#include "battle/abilities/MagicTriangles.h"
#include "battle/behaviour/AbilityInstanceExtensions.h"
#include "battle/combat/ActionBuilder.h"
#include "battle/presentation/EffectBuilder.h"
#include "battle/world/ECSUtility.h"
#include "battle/world/ShapeComp.h"

using Ecs::Entity;
using Ecs::Math::float2;
using F = AbilityFrame;
using Target = ActionData::ETargetType;

namespace {

// The direction fixed on entering, and the strike point `distance` ahead of where the caster stands now.
struct Ahead {
    float2 d;
    float2 p;
};

// Has to be called in the entering update, before the direction is used; otherwise y and z still
// hold whatever was there before.
Ahead AheadOf(const BaseComponentData& data, Entity self, AbilityInstance& instance, float distance) {
    const float2 c = F::PositionOf(data, self);
    if (instance.isEnterSpelling) {
        const float2 d = F::LaunchDirection(c, instance.aimPos);
        instance.tempFloat4Params.y = d.x;
        instance.tempFloat4Params.z = d.y;
    }
    const float2 d(instance.tempFloat4Params.y, instance.tempFloat4Params.z);
    // With direction (1, 0) and distance 4, a caster at (0, 0) strikes at (4, 0); once it has
    // moved to (2, 1) the point is (6, 1), whatever the aim is by then.
    return {d, c + d * distance};
}

// The standard hit, without a buff, on every opponent in the shape.
void HitAll(BaseComponentData& data, const AbilitySetting& setting, Entity self, bool isFriend,
            const PropertyComp& mPropertyComp, const EffectValue& effectValue, float2 center,
            const ShapeComp& shape, float heading) {
    const SourceData source = F::Source(setting);
    F::ForEachTarget(data, isFriend, false, center, shape, heading, [&](const ValidTargetData& target) {
        F::StandardHit(data, setting, self, mPropertyComp, mPropertyComp.finalProperty.elementType,
                       effectValue, source, target.entity);
    });
}

}  // namespace

void ChannelStrikes::Ruffian_FinalSkill(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                        uint8_t elementType, AbilityInstance& instance,
                                        const AbilitySetting& setting, const AbilityParams& p,
                                        BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                        Ecs::Math::Random&) {
    // Removes the proof, and with it the effect that depends on it. It stands before the state
    // test because the exit pass may already be out of Spelling.
    if (instance.isInterrupt || instance.isExitSpelling)
        F::SummonClear(data, ecb, setting, self);
    if (!F::InSpelling(instance))
        return;
    const Ahead ahead = AheadOf(data, self, instance, F::Fp(setting, p, 10));
    const float interval = F::Fp(setting, p, 8);
    const SourceData source = F::Source(setting);
    if (instance.isEnterSpelling) {
        // The first strip waits one interval: with fp8 = 0.5 and fp9 = 2 strips fall due at 0.5,
        // 1, 1.5 and 2, the last just before the closing blow.
        instance.tempFloat4Params.x = interval;
        const Entity proof = F::LifetimeToken(data, ecb, source, self);
        EffectBuilder::Create(F::Pf(setting, p, 0), ahead.p, 0.0f).Recycle_Depend(proof).Build(ecb);
    }
    const float abilityRatio = F::Fp(setting, p, 0);
    // Built outside the interval test because the summon's damage action below uses the same
    // value.
    const EffectValue stripValue(F::Fp(setting, p, 1), F::Fp(setting, p, 2), abilityRatio);
    if (instance.stateTimer >= instance.tempFloat4Params.x) {
        const float length = F::Fp(setting, p, 4);
        // The shape takes half sizes and is placed by its centre, so the centre moves half a
        // length on to make the strip begin at the strike point. With the point at (1, 0),
        // direction (1, 0) and fp4 = 6, the centre is (4, 0) and the strip runs from 1 to 7.
        HitAll(data, setting, self, isFriend, mPropertyComp, stripValue, ahead.p + ahead.d * (length * 0.5f),
               ShapeComp(float2(F::Fp(setting, p, 3) * 0.5f, length * 0.5f)), F::HeadingOf(ahead.d));
        instance.tempFloat4Params.x += interval;
    }
    // Everything below belongs to the finishing update, so a cast stopped before fp9 gives neither
    // the closing blow nor the summon.
    if (instance.stateTimer < F::Fp(setting, p, 9))
        return;
    AbilityInstanceExtensions::Finish(instance);
    // One shape for the hits and the slash mark, so both cover the same ground.
    const ShapeComp blow(F::Fp(setting, p, 7));
    HitAll(data, setting, self, isFriend, mPropertyComp,
           EffectValue(F::Fp(setting, p, 5), F::Fp(setting, p, 6), abilityRatio), ahead.p, blow, 0.0f);
    F::SlashMark(data, source, self, isFriend, mPropertyComp, elementType, ahead.p, 0.0f, blow);
    // The summon's life takes the caster's duration power twice; it is not remembered, so no clear ends it.
    const float life = F::Fp(setting, p, 11) * (1.0f + mPropertyComp.finalProperty.summonDurationPower);
    const int32_t key = F::Pf(setting, p, 1);
    const Entity summon =
        F::Spawn(data, ecb, setting, self, mPropertyComp, key, ahead.p, std::nanf(""), life);
    // Without a summon there is nothing to carry the actions; the closing blow and the finish have
    // already been done.
    if (summon.IsNull())
        return;
    const float period = F::Fp(setting, p, 12);
    // The two actions share the period fp12 but have separate radii, fp15 for healing and fp16 for
    // damage.
    MagicTriangles::AddAction(
        ecb, setting, summon,
        ActionBuilder::Create(Target::Friend)
            .Shape(ShapeComp(F::Fp(setting, p, 15)))
            .Heal(EffectValue(F::Fp(setting, p, 13), F::Fp(setting, p, 14), abilityRatio), elementType)
            .Build(),
        period, false);
    MagicTriangles::AddAction(ecb, setting, summon,
                              ActionBuilder::Create(Target::Enemy)
                                  .Shape(ShapeComp(F::Fp(setting, p, 16)))
                                  .Damage(stripValue, elementType)
                                  .Slash()
                                  .Build(),
                              period, false);
}

// Keeps no proof between updates, so unlike Ruffian it has no exit or interrupt branch.
void ChannelStrikes::Preacher_FinalSkill(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                         uint8_t elementType, AbilityInstance& instance,
                                         const AbilitySetting& setting, const AbilityParams& p,
                                         BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                         Ecs::Math::Random& random) {
    if (!F::InSpelling(instance))
        return;
    // A due time of 0 starts a round at once: with fp4 = 1 and fp1 = 3 rounds fall due at 0, 1, 2
    // and 3.
    if (instance.isEnterSpelling)
        instance.tempFloat4Params.x = 0.0f;
    const Ahead ahead = AheadOf(data, self, instance, F::Fp(setting, p, 2));
    if (instance.stateTimer >= instance.tempFloat4Params.x) {
        const EffectValue value(F::Fp(setting, p, 5), F::Fp(setting, p, 6), F::Fp(setting, p, 0));
        const ShapeComp blastCircle(F::Fp(setting, p, 7));
        const ShapeComp search(F::Fp(setting, p, 3));
        const int32_t effectId = F::Pf(setting, p, 0);
        // The point q may be an ally's or an opponent's position; either way HitAll strikes only
        // opponents round it.
        const auto blast = [&](float2 q) {
            HitAll(data, setting, self, isFriend, mPropertyComp, value, q, blastCircle, 0.0f);
            F::MagicDomain(ecb, isFriend, mPropertyComp, elementType, q);
            F::RequestEffect(ecb, effectId, q, 0.0f);
        };
        // Counts blasts at allies in this round. The loop runs while anything is left, so a
        // fraction buys a whole blast: 2.5 gives three, 0 or less gives none.
        float budget = F::Fp(setting, p, 8);
        const auto& friends = isFriend ? data.validFriendTargets : data.validEnemyTargets;
        if (budget > 0.0f && friends.IsCreated()) {
            for (int i = 0; i < friends.Length() && budget > 0.0f; ++i) {
                const ValidTargetData a = friends[i];
                // Allies passed over here cost no budget. Those in range are served in list order,
                // not by distance.
                if (a.entity == self ||
                    ECSUtility::IsSeparate(search, ahead.p, 0.0f, a.shape, a.pos, a.eulerAngle))
                    continue;
                blast(a.pos);
                budget -= 1.0f;
            }
        }
        const auto& enemies = isFriend ? data.validEnemyTargets : data.validFriendTargets;
        if (enemies.IsCreated() && enemies.Length() > 0) {
            F::Targets found;
            F::CollectTargets(data, isFriend, ahead.p, search, 0.0f, found);
            const bool any = found.Length() > 0;
            // The count is tested first, so no random number is drawn from an empty range; with
            // three found the index is 0, 1 or 2.
            const float2 q = any ? found[random.NextInt(found.Length())].pos : float2();
            // Released whether or not anything was found. The blast comes after it and needs only
            // q, which is a copy.
            found.Dispose();
            // Comes on top of the ally budget: with fp8 = 2 a round has at most three blasts.
            if (any)
                blast(q);
        }
        // Moves on even when the round found nobody, so an empty round is spent, not saved up.
        instance.tempFloat4Params.x += F::Fp(setting, p, 4);
    }
    if (instance.stateTimer >= F::Fp(setting, p, 1))
        AbilityInstanceExtensions::Finish(instance);
}
