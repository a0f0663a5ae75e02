#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "battle/linkage/ELinkageEffectType.h"
#include "battle/linkage/LinkageEffectBuildingBlocks.h"
#include "battle/linkage/LinkageEffectFactory.h"
#include "battle/linkage/LinkageTriggerJob.h"
#include "battle/world/ECSExtensions.h"

// What the buff families share: their effects grant a buff to the owner of the trigger and, by variant,
// watch a new instance with an updater, spread the buff over the friends the trigger touches and send it
// by courier to the friends in the domain; two of their updaters launch a flying strike on a cast.
class BuffEffect : protected LinkageEffectBuildingBlocks {
public:
    enum class ESpread : uint8_t { None, Plain, WithUpdaters };
    // Couriers hand over an action on arrival, or the buff with an updater for a new instance.
    enum class ECouriers : uint8_t { None, Action, BuffAndUpdater };

    struct Variant {
        bool updater;  // for the owner's new instance
        ESpread spread;
        ECouriers couriers;
    };
    // A family's variants 1, 3 and 5, the order of their ids.
    using Variants = std::array<Variant, 3>;
    // The courier families': the buff alone, couriers handing it over, then updaters for every new
    // instance, the couriers' included.
    static constexpr Variants kCourierVariants{{{false, ESpread::None, ECouriers::None},
                                                {false, ESpread::None, ECouriers::Action},
                                                {true, ESpread::None, ECouriers::BuffAndUpdater}}};
    // Where a family keeps its numbers: fN indices for the grant's effect value (-1: the plain form) and
    // the courier speed, pN indices for the courier template and its arrival effect. i0 is the buff.
    struct Family {
        int effectRate;
        int elementRate;
        int courierSpeed;
        int courierTemplate;
        int courierEffect;
    };
    static constexpr int kPlain = -1;

protected:
    // The variant's steps in order: grant, updater, spread, couriers.
    static void Fire(const EffectFrame& frame, const LinkageTriggerJob& job, const Family& family,
                     const Variant& variant);
    template <const Family& kFamily, const Variants& kVariants>
    static void Fire(const EffectFrame& frame, LinkageTriggerJob& job) {
        Fire(frame, job, kFamily, kVariants[size_t((frame.linkageId - 1) % 3)]);
    }
    // The family's three effect slots and its update slot.
    template <const Family& kFamily, const Variants& kVariants, auto Watch>
    static void Register(LinkageEffectFactory::EFamily family) {
        const int first = 3 * (int(family) - 1) + 1;
        for (int variant = 0; variant < 3; ++variant)
            LinkageEffectFactory::SetEffect<&Effect<&Fire<kFamily, kVariants>>>(
                ELinkageEffectType(first + variant));
        LinkageEffectFactory::SetUpdate<&Update<Watch>>(family);
    }

    // The watched unit and its latest cast start of the frame, while it holds a valid instance of buff i0
    // (else the updater completes) and `castFilter` accepts the cast's type; false without such a cast.
    struct CastReaction {
        Entity unit;
        Ecs::BlobRef<AbilitySetting> cast;
    };
    static bool ReactToCast(const UpdateFrame& frame, bool (*castFilter)(EAbilityType),
                            CastReaction& reaction);

    // The flying strike of a watched unit's cast: its latest cast start of the frame, when `castFilter`
    // accepts its type, launches template p0 from the unit along its facing at speed f2 for life f3, once
    // per target, with `action`. The summon, or the null entity when nothing was launched.
    static Entity LaunchOnCast(const UpdateFrame& frame, bool (*castFilter)(EAbilityType),
                               const ActionData& action);

    // A unit's (x, y) and heading in degrees; zero for a unit without them.
    static float2 Position(const Frame& frame, Entity unit);
    static float Heading(const Frame& frame, Entity unit);
};
