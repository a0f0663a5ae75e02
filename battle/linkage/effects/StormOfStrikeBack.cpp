#include "battle/linkage/effects/StormOfStrikeBack.h"

#include "battle/combat/ActionBuilder.h"
#include "battle/world/ECSUtility.h"

namespace {

// i0 buff; f0 vortex strike interval, f1, f2 its effect value, f3 its radius, f4 its life, f5 courier
// speed; the pulling vortex (when boolParams is not empty) f6 pull radius, f7 pull speed, f8 travel speed,
// f9, f10 the rates added per blocked hit; p0 vortex, p1 courier, p2 arrival effect.
enum Param : int {
    StrikeInterval,
    EffectRate,
    ElementRate,
    StrikeRadius,
    Life,
    CourierSpeed,
    PullRadius,
    PullSpeed,
    TravelSpeed,
    EffectRatePerBlock,
    ElementRatePerBlock,
};
enum Prefab : int { Vortex, Courier, ArrivalEffect };

using S = BuffEffect::ESpread;
using C = BuffEffect::ECouriers;

constexpr BuffEffect::Family kFamily{BuffEffect::kPlain, BuffEffect::kPlain, CourierSpeed, Courier,
                                     ArrivalEffect};
// Variants 1, 3 and 5.
constexpr BuffEffect::Variants kVariants{{
    {true, S::None, C::None},
    {true, S::None, C::BuffAndUpdater},
    {true, S::None, C::BuffAndUpdater},
}};

// The updater's storage: the watched unit, then the vortex once it is out.
constexpr int kWithVortex = 2;

}  // namespace

void StormOfStrikeBack::Register() {
    BuffEffect::Register<kFamily, kVariants, &Watch>(LinkageEffectFactory::EFamily::StormOfStrikeBack);
}

void StormOfStrikeBack::Watch(const UpdateFrame& frame) {
    if (frame.updateComp.tempBool2Params.x)
        Strengthen(frame);
    else
        Release(frame);
}

// Only a buff that ends normally (marked for removal, not interrupted) lets the vortex out.
void StormOfStrikeBack::Release(const UpdateFrame& frame) {
    const WatchedBuff watched = WatchBuff(frame, false);
    if (watched.index < 0)
        return;
    const BaseComponentData& data = frame.data;
    const BuffInstance& buff = data.buffBufferFromEntity[watched.unit][watched.index].buffInstance;
    if (buff.isInterrupt || !buff.waitForDestroy)
        return;
    OwnerComp owner;
    data.ownerFromEntity.TryGetComponent(frame.updater, owner);
    const ActionData strike = ActionBuilder::Create(ActionData::ETargetType::Enemy)
                                  .Shape(ShapeComp(frame.F(StrikeRadius)))
                                  .Damage(EffectValue(frame.F(EffectRate), frame.F(ElementRate), 0.0f),
                                          uint8_t(frame.updateComp.elementType))
                                  .Build();
    const Entity vortex = ZoneSummon(frame, owner.owner, frame.P(Vortex), Position(frame, watched.unit),
                                     frame.F(Life), strike, frame.F(StrikeInterval));
    if (vortex.IsNull() || frame.effectParams.boolParams.Length() == 0) {
        frame.updateComp.Destroy();
        return;
    }
    const ShapeComp pull(frame.F(PullRadius));
    DurativeAttractComp attract;
    attract.stopMode = uint8_t(EDurativeStopMode::Resident);
    attract.effectShape = pull;
    attract.isSpiral = true;
    attract.speed = frame.F(PullSpeed);
    float2 facing;
    ECSUtility::DegreesToForward(Heading(frame, watched.unit), facing);
    Ecs::CommandBuffer& ecb = frame.ecb;
    ecb.AddComponent(vortex, pull);
    ecb.AddComponent(vortex, attract);
    ecb.AddComponent(vortex, SimpleMovementComp{false, frame.F(TravelSpeed) * facing});
    ecb.AppendToBuffer(frame.updater, EntityStorageBuffer{StorageData{
                                          frame.Source(), vortex, uint8_t(EStorageDirectSrcType::Linkage), 0,
                                          uint8_t(EStorageUseType::CacheEntity)}});
    frame.updateComp.tempBool2Params.x = true;
}

// Every hit the unit blocked this frame adds to the vortex's own action, in place.
void StormOfStrikeBack::Strengthen(const UpdateFrame& frame) {
    const BaseComponentData& data = frame.data;
    Ecs::DynamicBuffer<EntityStorageBuffer> storage;
    Ecs::DynamicBuffer<DurativeActionBuffer> actions;
    if (!data.entityStorageBufferFromEntity.TryGetBuffer(frame.updater, storage) ||
        storage.Length() != kWithVortex ||
        !data.durativeActionBufferFromEntity.TryGetBuffer(storage[1].storageData.entity, actions)) {
        frame.updateComp.Destroy();
        return;
    }
    const Entity unit = storage[0].storageData.entity;
    const auto durative = actions.Reinterpret<DurativeActionData>();
    const int own = ECSExtensions::IndexOf(durative, uint8_t(EFromType::Linkage), frame.linkageId);
    if (own < 0) {
        frame.updateComp.Destroy();
        return;
    }
    EffectValue& value = durative[own].actionData.effectValue;
    const auto& damages = data.allDamageBuffer;
    for (int i = damages.IsValid() ? damages.Length() - 1 : -1; i >= 0; --i) {
        const DamageEvent& damage = damages[i].eventData;
        if (damage.isBlocked && damage.victim.index == unit.index) {
            value.effectRate += frame.F(EffectRatePerBlock);
            value.elementRate += frame.F(ElementRatePerBlock);
        }
    }
}
