/*
 * Runs one shared procedure for three linkage ids and lets a small table decide how far each goes.
 * Fire strikes, shows its effect, then grants energy in steps, leaving at the first step its row
 * does not allow.
 */
#include "battle/linkage/effects/LightBloom.h"

#include "battle/linkage/ELinkageEffectType.h"
#include "battle/linkage/LinkageEffectFactory.h"

namespace {

// f0 element rate, f1 radius, f2 owner energy, f3 friend energy, p0 effect.
enum Param : int { ElementRate, Radius, OwnerEnergy, FriendEnergy };
enum Prefab : int { BlastEffect };

struct Variant {
    ELinkageEffectType id;
    bool ownerEnergy;
    bool friendEnergy;
};
constexpr Variant kVariants[] = {
    {ELinkageEffectType::LightBloom1, false, false},
    {ELinkageEffectType::LightBloom3, true, false},
    {ELinkageEffectType::LightBloom5, true, true},
};

}  // namespace

void LightBloom::Register() {
    for (const Variant& variant : kVariants)
        LinkageEffectFactory::SetEffect<&Effect<&Fire>>(variant.id);
}

void LightBloom::Fire(const EffectFrame& frame) {
    const Variant& variant = VariantOf(kVariants, frame.linkageId);
    // The same circle serves the blast and the search for friends, so changing the radius changes
    // both.
    const ShapeComp circle(frame.F(Radius));
    LinkageStrike(frame, frame.trigger, frame.mPropertyComp.finalProperty, frame.triggerPos, circle, 0.0f,
                  EffectValue(0.0f, frame.F(ElementRate), 0.0f));
    ColouredEffect(frame, frame.P(BlastEffect), frame.triggerPos);
    // The steps nest: a row with friendEnergy but without ownerEnergy would leave here and grant
    // nothing.
    if (!variant.ownerEnergy)
        return;
    const Entity owner = frame.Owner();
    GrantEnergy(frame, owner, frame.F(OwnerEnergy));
    if (!variant.friendEnergy)
        return;
    Targets friends;
    if (!QueryTargets(frame, ESide::Player, frame.triggerPos, circle, 0.0f, friends))
        return;
    const float energy = frame.F(FriendEnergy);
    // The owner was granted its own amount above and may stand in the circle too, so it is skipped
    // here to keep it from receiving both.
    for (int i = friends.Length() - 1; i >= 0; --i)
        if (!IsOwner(friends[i].entity, owner))
            GrantEnergy(frame, friends[i].entity, energy);
    friends.Dispose();
}
