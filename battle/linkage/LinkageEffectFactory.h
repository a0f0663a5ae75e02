#pragma once

#include <array>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "battle/linkage/ELinkageEffectType.h"
#include "battle/linkage/LinkageTriggerJob.h"
#include "battle/world/BaseComponentData.h"
#include "battle/world/BattleEnums.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/Property.h"
#include "battle/world/SummonComponents.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Math.h"
#include "platform/ecs/Random.h"
#include "tables/TableEnums.h"

struct LinkageEffectUpdaterData;

// The static catalogue of the linkage effects: one effect slot per id 1..60 and one update slot per
// family that leaves per-frame updaters. Each family fills its own slots from its Register, which the
// linkage effect catalogue calls at start-up; a slot still empty when called is a dispatch error,
// logged once per id, never a silent success.
class LinkageEffectFactory {
public:
    using Effect = void (*)(int linkageId, const LinkageEffectSetting& setting,
                            const AbilityParams& effectParams, int level, PropertyComp& mPropertyComp,
                            bool isFriend, EElementType elementType, EDomainType domainType,
                            ELinkageTriggerType triggerType, Ecs::Entity domain, Ecs::Math::float2 domainPos,
                            Ecs::Entity trigger, Ecs::Math::float2 triggerPos, LinkageTriggerJob& job,
                            BaseComponentData& data, Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // Ends its updater with updateComp.Destroy(); returning without that keeps it for the next frame.
    using UpdateEffect = void (*)(Ecs::Entity updater, int linkageId, const LinkageEffectSetting& setting,
                                  const AbilityParams& effectParams, int level, PropertyComp& mPropertyComp,
                                  bool isFriend, LinkageEffectUpdateComp& updateComp,
                                  LinkageEffectUpdaterData& updaterData, BaseComponentData& data,
                                  Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);

    // The families, numbered as their ids: family f holds the ids 3 × (f − 1) + 1, 2, 3.
    enum class EFamily : int32_t {
        MeteoriteImpact = 1,
        FirePillar,
        DarkRing,
        HealEnchant,
        BurningEnchant,
        FireBurst,
        DefendOfWater,
        BreathOfStorm,
        OmenOfLight,
        ToughGuard,
        StormOfStrikeBack,
        ImpactOfLight,
        DarkSublime,
        ThunderBall,
        ShadowOfViolent,
        BreathOfWaterMoon,
        MoonOfWriggle,
        LightBloom,
        CorrodeEnchant,
        BladeOfStorm,
    };

    static constexpr int kEffectCount = 60;
    static constexpr int kFamilyCount = 20;

    static constexpr bool IsEffectId(int linkageId) { return linkageId >= 1 && linkageId <= kEffectCount; }
    static constexpr EFamily FamilyOf(int linkageId) { return EFamily((linkageId - 1) / 3 + 1); }
    // The twelve families whose effects may leave per-frame updaters.
    static bool HasUpdate(EFamily family);
    // The parameter set a level selects, clamped into the record's levels (which must not be empty).
    static const AbilityParams& ParamsOf(const LinkageEffectSetting& setting, int level);

    // Main thread, before any battle runs. F may return a value (an entity), which is dropped.
    template <auto F>
    static void SetEffect(ELinkageEffectType id) {
        SetEffectSlot(id, &DiscardResult<F, decltype(F)>::Call);
    }
    template <auto F>
    static void SetUpdate(EFamily family) {
        SetUpdateSlot(family, F);
    }

    // The property exchange: `property` turns to `element`, its elemental damage and power bonuses carried
    // over to it; resistances stay. An element outside 1..5 on either side carries nothing over, and a
    // target element outside 1..5 leaves the property as it is.
    static void ExchangeElement(Property& property, uint8_t element);

    using TriggerResult = std::pair<bool, int32_t>;  // fired, linkage key
    // A burst or slash meeting: every pair under the key fires, in the table's order; it fired when a
    // pair did.
    static TriggerResult TryTriggerOnceEffect(const Ecs::NativeMultiHashMap<int32_t, Ecs::Math::int2>& table,
                                              PropertyComp& mPropertyComp, EElementType elementType,
                                              EDomainType domainType, ELinkageTriggerType triggerType,
                                              Ecs::Entity domain, Ecs::Math::float2 domainPos,
                                              Ecs::Entity trigger, Ecs::Math::float2 triggerPos,
                                              LinkageTriggerJob& job, Ecs::CommandBuffer& ecb,
                                              Ecs::Math::Random& random);
    // A passing summon's meeting: each id reaches a summon once in its life, and once a frame.
    static TriggerResult TryTriggerEnchantEffect(
        const Ecs::NativeMultiHashMap<int32_t, Ecs::Math::int2>& table, PropertyComp& mPropertyComp,
        EElementType elementType, EDomainType domainType, ELinkageTriggerType triggerType, Ecs::Entity domain,
        Ecs::Math::float2 domainPos, Ecs::Entity trigger, Ecs::Math::float2 triggerPos,
        LinkageTriggerJob& job, Ecs::CommandBuffer& ecb, Ecs::Math::Random& random,
        LinkageTriggerJob::EnchantSet& enchantSet);

    // Records the linkage trigger event and runs the effect of `linkageId` with the level's parameters;
    // an id outside 1..60 makes the event alone. False, with nothing done, for an id without a settings
    // record: the pair is skipped.
    static bool Trigger(int linkageId, int level, PropertyComp& mPropertyComp, EElementType elementType,
                        EDomainType domainType, ELinkageTriggerType triggerType, Ecs::Entity domain,
                        Ecs::Math::float2 domainPos, Ecs::Entity trigger, Ecs::Math::float2 triggerPos,
                        LinkageTriggerJob& job, Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // One tick of an updater: the update of its family, where the family has one.
    static void Update(Ecs::Entity updater, PropertyComp& mPropertyComp, bool isFriend,
                       LinkageEffectUpdaterData& updaterData, LinkageEffectUpdateComp& updateComp,
                       BaseComponentData& data, Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);

protected:
    // Tests only: every slot empty again, every once-only log armed again.
    static void ResetSlots();

private:
    template <auto F, class Fn>
    struct DiscardResult;
    template <auto F, class R, class... A>
    struct DiscardResult<F, R (*)(A...)> {
        static void Call(A... args) { static_cast<void>(F(args...)); }
    };

    static void SetEffectSlot(ELinkageEffectType id, Effect effect);
    static void SetUpdateSlot(EFamily family, UpdateEffect update);

    static std::array<Effect, kEffectCount> s_effects;
    static std::array<UpdateEffect, kFamilyCount> s_updates;
};
