/*
 * Adds a damage enchant to the triggering summon and starts an updater that periodically fires
 * healing shots from the summon's current position. Enchant does the one-time setup. Volley then
 * runs on each update, picks the receivers and advances the next volley time in
 * tempFloat4Params.z, while Send builds a single shot with its movement, its heal on arrival and
 * its optional area damage. The summon's position doubles as its sign of life: once it cannot be
 * read, the updater ends.
 */
#include "battle/linkage/effects/HealEnchant.h"

#include <algorithm>

#include "battle/combat/ActionBuilder.h"
#include "battle/linkage/ELinkageEffectType.h"
#include "battle/linkage/LinkageEffectFactory.h"
#include "platform/ecs/EngineTypes.h"

namespace {

// f0, f1 the hit's rates; the volleys: b0 with area damage, i0 friends besides the owner, f2 interval,
// f3 speed, f4, f5 the heal, f6, f7 the area damage, f8 its radius; p0 shot template, p1 heal effect,
// p2 area effect.
enum Param : int {
    EffectRate,
    ElementRate,
    Interval,
    Speed,
    HealEffectRate,
    HealElementRate,
    AreaEffectRate,
    AreaElementRate,
    AreaRadius
};
enum Bool : int { WithAreaDamage };
enum Int : int { FriendCount };
enum Prefab : int { ShotTemplate, HealEffect, AreaEffect };

constexpr ELinkageEffectType kVariants[] = {
    ELinkageEffectType::HealEnchant1, ELinkageEffectType::HealEnchant3, ELinkageEffectType::HealEnchant5};

}  // namespace

void HealEnchant::Register() {
    for (const ELinkageEffectType id : kVariants)
        LinkageEffectFactory::SetEffect<&Effect<&Enchant>>(id);
    LinkageEffectFactory::SetUpdate<&Update<&Volley>>(LinkageEffectFactory::EFamily::HealEnchant);
}

void HealEnchant::Enchant(const EffectFrame& frame) {
    AppendEnchant(
        frame, 0, EnchantData::ETriggerType::Hit,
        ActionBuilder::Create(ActionData::ETargetType::EventTarget)
            .Damage(EffectValue(frame.F(EffectRate), frame.F(ElementRate), 0.0f), uint8_t(frame.elementType))
            .Build());
    CreateUpdater(frame, frame.linkageEffectUpdaterArchetype, frame.UpdateComp(), frame.Owner());
}

void HealEnchant::Volley(const UpdateFrame& frame) {
    BaseComponentData& data = frame.data;
    LinkageEffectUpdateComp& updateComp = frame.updateComp;
    const Entity summon = updateComp.trigger;
    Ecs::Translation position;
    // Tested before the timer, so the updater ends on the first update after the summon is gone
    // and does not wait for the next volley.
    if (!data.posFromEntity.TryGetComponent(summon, position)) {
        updateComp.Destroy();
        return;
    }
    if (updateComp.timer < updateComp.tempFloat4Params.z)
        return;
    OwnerComp owner;
    data.ownerFromEntity.TryGetComponent(summon, owner);
    const auto& friends = data.validFriendTargets;
    const int length = friends.IsCreated() ? friends.Length() : 0;
    // The owner counts as one receiver, and the table's length caps the total: 2 friends wanted
    // gives 3 shots, but a table of 2 units gives 2. An empty or absent table gives 0, so not even
    // the owner is served, and the random start and the modulo below never see a length of 0.
    const int count = std::min(frame.I(FriendCount) + 1, length);
    Entity prefab;
    if (count > 0 && FindTemplate(frame, frame.P(ShotTemplate), prefab)) {
        Ecs::Math::float4 color;
        // The pointer refers to the local colour, which outlives the calls to Send; null stands
        // for an element without a colour.
        const Ecs::Math::float4* tint = EffectColor(frame.elementType, color) ? &color : nullptr;
        const float2 from = position.Value.xy();
        const int start = frame.random.NextInt(length);
        // The owner first, served even when the table lacks it; then friends from the random start on.
        Send(frame, prefab, tint, from, owner.owner, owner.owner);
        int sent = 1;
        // At most one pass over the table, so no entry is used twice. With 4 entries, start 3 and
        // the owner at index 0, the walk goes 3, skips 0, then takes 1 and 2 until enough shots
        // are sent.
        for (int step = 0; sent < count && step < length; ++step) {
            const Entity unit = friends[(start + step) % length].entity;
            if (IsOwner(unit, owner.owner))
                continue;
            Send(frame, prefab, tint, from, owner.owner, unit);
            ++sent;
        }
    }
    // The time moves on even when no shot could be sent, so a missing template or an empty table
    // is tried again after a full interval.
    updateComp.tempFloat4Params.z += frame.F(Interval);
}

void HealEnchant::Send(const UpdateFrame& frame, Entity prefab, const Ecs::Math::float4* color, float2 from,
                       Entity owner, Entity target) {
    // One random direction per shot, given both to the curved shot and to its starting velocity
    // below; the two must agree, as must the speed.
    const float2 direction = RandomDirection(frame.random);
    const float speed = frame.F(Speed);
    const Entity shot =
        CurvedShot(frame, prefab, frame.P(ShotTemplate), from, direction, owner, target, speed, color);
    const uint8_t element = uint8_t(frame.elementType);
    AddArrivalAction(frame, shot,
                     ActionBuilder::Create(ActionData::ETargetType::EventTarget)
                         .Heal(EffectValue(frame.F(HealEffectRate), frame.F(HealElementRate), 0.0f), element)
                         .Effect(frame.P(HealEffect))
                         .Build());
    frame.ecb.AddComponent(shot, SimpleMovementComp{false, speed * direction});
    // The area damage is a separate component, so without b0 the shot still heals and f6 to f8 and
    // p2 are not read.
    if (frame.B(WithAreaDamage))
        frame.ecb.AddComponent(shot, DamageWhenNoInjectAfterTraceComp{
                                         frame.Source(), ShapeComp(frame.F(AreaRadius)), element,
                                         EffectValue(frame.F(AreaEffectRate), frame.F(AreaElementRate), 0.0f),
                                         frame.P(AreaEffect)});
}
