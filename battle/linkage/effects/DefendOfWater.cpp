#include "battle/linkage/effects/DefendOfWater.h"

namespace {

// i0 buff; f0, f1 the buff's effect value; f2 courier speed; f3, f4 the closing strike's effect value,
// f5 its radius; p0 courier, p1 arrival effect, p2 strike effect.
enum Param : int { EffectRate, ElementRate, CourierSpeed, StrikeEffectRate, StrikeElementRate, StrikeRadius };
enum Prefab : int { Courier, ArrivalEffect, StrikeEffect };

constexpr BuffEffect::Family kFamily{EffectRate, ElementRate, CourierSpeed, Courier, ArrivalEffect};

}  // namespace

void DefendOfWater::Register() {
    BuffEffect::Register<kFamily, kCourierVariants, &Watch>(LinkageEffectFactory::EFamily::DefendOfWater);
}

// Any instance of the buff matches: only one marked for removal and not interrupted has ended normally.
void DefendOfWater::Watch(const UpdateFrame& frame) {
    const WatchedBuff watched = WatchBuff(frame, false);
    if (watched.index < 0)
        return;
    const BuffInstance& buff = frame.data.buffBufferFromEntity[watched.unit][watched.index].buffInstance;
    if (buff.isInterrupt || !buff.waitForDestroy)
        return;
    const float2 pos = Position(frame, watched.unit);
    Property attacker = frame.mPropertyComp.finalProperty;
    attacker.elementType = uint8_t(frame.updateComp.elementType);
    LinkageStrike(frame, frame.updater, attacker, pos, ShapeComp(frame.F(StrikeRadius)), 0.0f,
                  EffectValue(frame.F(StrikeEffectRate), frame.F(StrikeElementRate), 0.0f));
    PlainEffect(frame, frame.P(StrikeEffect), pos);
    frame.updateComp.Destroy();
}
