/*
 * Both casts send out straight orbs that carry their own actions, but they differ in timing.
 * Guard_FinalSkill launches its full ring at once and finishes, while in every call, even after
 * that, it turns its ended orbs into domains. Sage_FinalSkill stays in Spelling for several waves
 * and counts them in tempInt2Params.x, which is reset on entering the state. Orbs start 0.1 from
 * the caster along their direction, and one that could not be made is skipped without stopping the
 * rest.
 */
#include "battle/abilities/SpreadOrbs.h"

#include <algorithm>
#include <vector>

#include "battle/abilities/AbilityFrame.h"
#include "battle/abilities/MagicTriangles.h"
#include "battle/behaviour/AbilityInstanceExtensions.h"
#include "battle/combat/ActionBuilder.h"
#include "battle/linkage/DomainBuilder.h"
#include "battle/world/ECSUtility.h"

using Ecs::Entity;
using Ecs::Math::float2;
using F = AbilityFrame;
using Target = ActionData::ETargetType;

void SpreadOrbs::Guard_FinalSkill(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                  uint8_t elementType, AbilityInstance& instance,
                                  const AbilitySetting& setting, const AbilityParams& p,
                                  BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                  Ecs::Math::Random& random) {
    // Orbs of another Guard with the same ability are that hero's, and records without an identity no orb's.
    const auto& ended = data.allSummonDestroyBuffer;
    // Runs before the state test because orbs end after the cast has finished. An invalid buffer
    // starts at -1 and skips the loop.
    for (int i = ended.IsValid() ? ended.Length() - 1 : -1; i >= 0; --i) {
        const SummonEventData record = ended[i].eventData;
        IdentityComp identity;
        Ecs::Translation at;
        // The order matters: the lookups fill identity and at, which are read only once they have
        // succeeded. The place comes from the ended orb's own entity.
        if (record.owner != self || !data.identityFromEntity.TryGetComponent(record.summon, identity) ||
            !identity.srcData.IsMine(setting) || !data.posFromEntity.TryGetComponent(record.summon, at))
            continue;
        // Uses the caster's properties as they are when the orb ends, not as they were at launch.
        DomainBuilder::Create(EDomainType::Magic, elementType, isFriend, at.Value.xy(),
                              mPropertyComp.finalProperty)
            .Circle(1.0f)
            .FixedTime(10.0f)
            .Build(ecb);
    }
    if (!F::InSpelling(instance))
        return;
    // Drawn even when no orb leaves.
    const float start = F::RandomNumber(random) * 360.0f;
    const int32_t count = F::Ip(setting, p, 0);
    const int32_t key = F::Pf(setting, p, 0);
    const float2 c = F::PositionOf(data, self);
    const ActionData strike = ActionBuilder::Create(Target::Enemy)
                                  .Shape(ShapeComp(F::Fp(setting, p, 1)))
                                  .Damage(EffectValue(0.0f, F::Fp(setting, p, 0), 1.0f), elementType)
                                  .Build();
    for (int32_t i = 0; i < count; ++i) {
        float2 d;
        // With a start of 30 and four orbs the angles are 30, 120, 210 and 300. A count of 0 never
        // reaches the division, since the loop does not run.
        ECSUtility::DegreesToForward(start + 360.0f / float(count) * float(i), d);
        // The orb keeps heading 0 whichever way it flies.
        const Entity orb =
            F::Spawn(data, ecb, setting, self, mPropertyComp, key, c + d * 0.1f, 0.0f, F::Fp(setting, p, 3));
        if (orb.IsNull())
            continue;
        // Spawn has set the life; the velocity, direction times speed, is given separately.
        F::Fly(data, ecb, key, orb, d * F::Fp(setting, p, 2));
        // Repeats at the interval fp4, unlike the contact records of the other cast.
        MagicTriangles::AddAction(ecb, setting, orb, strike, F::Fp(setting, p, 4), false);
    }
    AbilityInstanceExtensions::Finish(instance);
}

void SpreadOrbs::Sage_FinalSkill(float, Entity self, bool isFriend, PropertyComp& mPropertyComp,
                                 uint8_t elementType, AbilityInstance& instance,
                                 const AbilitySetting& setting, const AbilityParams& p,
                                 BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                 Ecs::Math::Random& random) {
    if (!F::InSpelling(instance))
        return;
    if (instance.isEnterSpelling)
        instance.tempInt2Params.x = 0;
    // Wave n is due at n × fp3: with 2, at 0, 2 and 4 seconds. At most one wave leaves per call.
    if (!(instance.stateTimer >= F::Fp(setting, p, 3) * float(instance.tempInt2Params.x)))
        return;
    // Where the caster's side stands, in table order; each unit drawn leaves the list.
    static thread_local std::vector<float2> units;
    // The vector is kept between calls to reuse its memory, so the last wave's leftovers must go
    // first.
    units.clear();
    // The tables are named by absolute side, so isFriend picks the caster's own. They are read
    // again for each wave, which then aims at current positions.
    const auto& side = isFriend ? data.validFriendTargets : data.validEnemyTargets;
    for (int i = 0; side.IsCreated() && i < side.Length(); ++i)
        units.push_back(side[i].pos);
    const float2 c = F::PositionOf(data, self);
    const ShapeComp circle(F::Fp(setting, p, 2));
    const ActionData damage = ActionBuilder::Create(Target::Enemy)
                                  .Shape(circle)
                                  .Damage(EffectValue(0.0f, F::Fp(setting, p, 1), 1.0f), elementType)
                                  .Build();
    const ActionData heal = ActionBuilder::Create(Target::Friend)
                                .Shape(circle)
                                .Heal(EffectValue(0.0f, F::Fp(setting, p, 0), 1.0f), elementType)
                                .Build();
    // Five orbs asked for and three units present give three orbs. With nobody listed the loop is
    // skipped, so no index is drawn from an empty list.
    const int32_t orbs = std::min(F::Ip(setting, p, 1), int32_t(units.size()));
    for (int32_t k = 0; k < orbs; ++k) {
        const int32_t j = random.NextInt(int32_t(units.size()));
        const float2 d = F::LaunchDirection(c, units[size_t(j)]);
        // Erased only after its position was used, and before the null test, so a failed orb still
        // uses up its unit.
        units.erase(units.begin() + j);
        const Entity orb = F::LaunchFrom(data, ecb, setting, self, mPropertyComp, F::Pf(setting, p, 0),
                                         c + d * 0.1f, d, F::Fp(setting, p, 4), F::Fp(setting, p, 5));
        if (orb.IsNull())
            continue;
        F::MeshColour(ecb, setting, elementType, orb);
        F::AppendContact(ecb, setting, orb, damage);
        F::AppendContact(ecb, setting, orb, heal);
    }
    // Counts a wave even if it sent no orb, so the cast ends in any case. Tested afterwards, so
    // ip0 = 0 still gives one wave.
    if (++instance.tempInt2Params.x >= F::Ip(setting, p, 0))
        AbilityInstanceExtensions::Finish(instance);
}
