#include "battle/linkage/effects/DarkSublime.h"

namespace {

// i0 buff; f1 pulse interval, f2 effect rate, f3 element rate, f4 radius; p2 pulse effect.
enum Param : int { Interval = 1, EffectRate, ElementRate, Radius };
enum Prefab : int { PulseEffect = 2 };

using S = BuffEffect::ESpread;
using C = BuffEffect::ECouriers;

// No variant sends couriers.
constexpr BuffEffect::Family kFamily{BuffEffect::kPlain, BuffEffect::kPlain, 0, 0, 0};
// Variants 1, 3 and 5.
constexpr BuffEffect::Variants kVariants{{
    {false, S::None, C::None},
    {false, S::Plain, C::None},
    {true, S::WithUpdaters, C::None},
}};

}  // namespace

void DarkSublime::Register() {
    BuffEffect::Register<kFamily, kVariants, &Watch>(LinkageEffectFactory::EFamily::DarkSublime);
}

// The next pulse time is kept in tempFloat4Params.z; at most one pulse per tick, however far the timer
// has run ahead.
void DarkSublime::Watch(const UpdateFrame& frame) {
    const WatchedBuff watched = WatchBuff(frame, true);
    float& nextPulse = frame.updateComp.tempFloat4Params.z;
    if (watched.index < 0 || frame.updateComp.timer < nextPulse)
        return;
    const float2 pos = Position(frame, watched.unit);
    LinkageStrike(frame, frame.updater, frame.mPropertyComp.finalProperty, pos, ShapeComp(frame.F(Radius)),
                  0.0f, EffectValue(frame.F(EffectRate), frame.F(ElementRate), 0.0f));
    PlainEffect(frame, frame.P(PulseEffect), pos);
    nextPulse += frame.F(Interval);
}
