#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "battle/linkage/LinkageTriggerJob.h"
#include "battle/world/BaseComponentData.h"
#include "battle/world/BattleEnums.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/ConfigLog.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/ShapeComp.h"
#include "battle/world/SourceData.h"
#include "battle/world/SummonComponents.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Math.h"
#include "platform/ecs/NativeList.h"
#include "platform/ecs/Random.h"

// The procedures the linkage effects are assembled from. They run inside the single-worker trigger and
// updater jobs: life, shields, buffs and energy change in place at once, everything structural is
// recorded in the frame's command buffer. Configuration faults (short parameter arrays, unknown buff or
// template ids, an element without a colour) never raise: each is logged once and the step falls back.
class LinkageEffectBuildingBlocks : public ConfigLog {
public:
    using Entity = Ecs::Entity;
    using float2 = Ecs::Math::float2;
    using Targets = Ecs::NativeList<ValidTargetData>;

    // What an effect or update method was called with and the blocks read.
    struct Frame {
        int32_t linkageId = 0;
        const AbilityParams& effectParams;
        const PropertyComp& mPropertyComp;  // the firing property
        bool isFriend = true;
        EElementType elementType{};  // the effect element
        BaseComponentData& data;
        Ecs::CommandBuffer& ecb;
        Ecs::Math::Random& random;  // the bundle's generator

        // bN, iN, fN and pN; an index beyond its array reads as 0, logged once per id, array and index.
        bool B(int index) const;
        int32_t I(int index) const;
        float F(int index) const;
        int32_t P(int index) const;
        // Everything a linkage effect produces carries it.
        SourceData Source() const { return SourceData{uint8_t(EFromType::Linkage), linkageId, 0}; }
    };
    // An effect method's frame: where the linkage fired and with what.
    struct EffectFrame : Frame {
        EDomainType domainType{};
        ELinkageTriggerType triggerType{};
        Entity domain;
        float2 domainPos;
        Entity trigger;
        float2 triggerPos;
        const Ecs::Archetype& linkageEffectUpdaterArchetype;

        // OwnerComp.owner of the trigger; null when it has none.
        Entity Owner() const;
        // A fresh updater component for this firing: level 0, so it reads the first parameter set.
        LinkageEffectUpdateComp UpdateComp() const;
    };
    // An update method's frame.
    struct UpdateFrame : Frame {
        Entity updater;
        LinkageEffectUpdateComp& updateComp;
    };

    // A family's body `Body` (R (*)(const EffectFrame&), or with the running job as a second argument for
    // its lookups) as an effect slot of LinkageEffectFactory.
    template <auto Body>
    static auto Effect(int linkageId, const LinkageEffectSetting&, const AbilityParams& effectParams, int,
                       PropertyComp& mPropertyComp, bool isFriend, EElementType elementType,
                       EDomainType domainType, ELinkageTriggerType triggerType, Entity domain,
                       float2 domainPos, Entity trigger, float2 triggerPos, LinkageTriggerJob& job,
                       BaseComponentData& data, Ecs::CommandBuffer& ecb, Ecs::Math::Random& random) {
        const EffectFrame frame{
            {linkageId, effectParams, mPropertyComp, isFriend, elementType, data, ecb, random},
            domainType,
            triggerType,
            domain,
            domainPos,
            trigger,
            triggerPos,
            job.linkageEffectUpdaterArchetype};
        if constexpr (std::is_invocable_v<decltype(Body), const EffectFrame&, LinkageTriggerJob&>)
            return Body(frame, job);
        else
            return Body(frame);
    }

    // The row of a family's variant table (rows with an `id`) for the fired id.
    template <class Row, size_t N>
    static const Row& VariantOf(const Row (&rows)[N], int32_t linkageId) {
        for (const Row& row : rows)
            if (int32_t(row.id) == linkageId)
                return row;
        assert(false && "an effect method called with another family's id");
        return rows[0];
    }

    // The opposing side (of `isFriend`) or the player's side, whatever `isFriend` says.
    enum class ESide : uint8_t { Opposing, Player };

    // The side's units overlapping the shape placed at `center` with `heading`, in the query's order, into
    // `result`, a fresh temporary list the caller disposes; false (nothing queried) when the side is empty.
    static bool QueryTargets(const Frame& frame, ESide side, float2 center, const ShapeComp& shape,
                             float heading, Targets& result);
    // Owner skips compare entity indices only.
    static bool IsOwner(Entity unit, Entity owner) { return unit.index == owner.index; }

    // Every unit of the side in the shape, last found first: a MissEvent, or shields and life reduced at
    // once and a DamageEvent, from `striker` with the attacker property `attacker`.
    static void LinkageStrike(const Frame& frame, Entity striker, const Property& attacker, float2 center,
                              const ShapeComp& shape, float heading, const EffectValue& effectValue,
                              ESide side = ESide::Opposing);

    // The full form of a grant: an effect value of two parameters, the effect element and a snapshot of the
    // firing property.
    struct FullBuff {
        EffectValue effectValue;
    };
    // Adds or refreshes `buffId` on `recipient` from `source`; true when a new instance was appended. A buff
    // id missing from the buff settings grants nothing (logged once per id).
    static bool GrantBuff(const Frame& frame, int32_t buffId, Entity recipient, Entity source,
                          const FullBuff* full = nullptr);
    // An updater entity owned by `owner` that watches `watched`, recorded for the next frame.
    static Entity CreateBuffUpdater(const EffectFrame& frame, Entity watched, Entity owner);
    static Entity CreateBuffUpdater(const Frame& frame, const Ecs::Archetype& updaterArchetype,
                                    const LinkageEffectUpdateComp& updateComp, Entity watched, Entity owner);

    // The common start of every buff-watching update: the watched unit and the index in its buff list of
    // the first instance of buff i0 (the first valid one with `validOnly`). When the unit is gone or holds
    // no match the updater is completed and the index is -1; `unitGone` tells which.
    struct WatchedBuff {
        Entity unit;
        int index = -1;
        bool unitGone = false;
    };
    static WatchedBuff WatchBuff(const UpdateFrame& frame, bool validOnly);

    // Plain grant of `buffId` to every unit of the player's side inside the trigger's own shape, the owner
    // skipped, each unit its own source; with `withUpdaters` each new instance gets an updater on it.
    static void FriendSpread(const EffectFrame& frame, int32_t buffId, bool withUpdaters);

    // What a courier hands over on arrival: an action, or a buff grant with an updater for a new instance.
    struct CourierPayload {
        bool isAction = true;
        ActionData action;
        bool simpleBuff = false;
        int32_t buffId = 0;
        int32_t effectId = 0;
        EffectValue effectValue;

        static CourierPayload Action(const ActionData& action);
        static CourierPayload BuffAndUpdater(bool simpleBuff, int32_t buffId, int32_t effectId,
                                             const EffectValue& effectValue);
    };
    // A homing courier of `templateId` from the trigger to every unit of the player's side inside the
    // domain's shape but the owner; each listed unit, the owner included, draws the courier's heading.
    static void BuffCourier(const EffectFrame& frame, const LinkageDomainData& domainData, int32_t templateId,
                            float moveSpeed, const CourierPayload& payload);

    // The unit's latest cast start of this frame, listed last; empty when it started none.
    static Ecs::BlobRef<AbilitySetting> SpellReaction(const Frame& frame, Entity unit);

    // A family's update body `Body` (void (*)(const UpdateFrame&)) as an update slot of
    // LinkageEffectFactory; the updater's element is the effect element.
    template <auto Body>
    static void Update(Entity updater, int linkageId, const LinkageEffectSetting&,
                       const AbilityParams& effectParams, int, PropertyComp& mPropertyComp, bool isFriend,
                       LinkageEffectUpdateComp& updateComp, struct LinkageEffectUpdaterData&,
                       BaseComponentData& data, Ecs::CommandBuffer& ecb, Ecs::Math::Random& random) {
        Body(UpdateFrame{
            {linkageId, effectParams, mPropertyComp, isFriend, updateComp.elementType, data, ecb, random},
            updater,
            updateComp});
    }
    // One uniform draw t: the unit vector at t × 2π (single precision, cosine and sine in double).
    static float2 RandomDirection(Ecs::Math::Random& random);
    // A homing shot instantiated from `prefab` (the template of `templateId`) at `from`, heading along
    // `direction` and curving toward `target` at `moveSpeed`: the firing property, `owner`, no time limit,
    // the side of `isFriend`, tinted with `color` when given. The caller adds what it does on arrival.
    static Entity CurvedShot(const Frame& frame, Entity prefab, int32_t templateId, float2 from,
                             float2 direction, Entity owner, Entity target, float moveSpeed,
                             const Ecs::Math::float4* color);
    // What the lock-trace system runs on the target when `shot` arrives.
    static void AddArrivalAction(const Frame& frame, Entity shot, const ActionData& action);
    // Appends to the trigger's enchant buffer (which the dispatcher added earlier in the same commands) an
    // enchant that runs `action` when the summon does what `triggerType` names; its source index `index`.
    static void AppendEnchant(const EffectFrame& frame, uint8_t index, EnchantData::ETriggerType triggerType,
                              const ActionData& action);
    // The entity of entry 0 of the updater's storage list; null when the list is missing or empty.
    static Entity CachedEntity(const UpdateFrame& frame);
    // An updater entity owned by `owner` that watches nothing, recorded for the next frame.
    static Entity CreateUpdater(const Frame& frame, const Ecs::Archetype& updaterArchetype,
                                const LinkageEffectUpdateComp& updateComp, Entity owner);

    // A summon of `templateId` flying from 0.1 past `start` along the unit vector `direction` at `speed`,
    // living `life` × (1 + summonDurationPower), with no side tag and one resident durative action. The
    // null entity when the template is unknown (logged once per id).
    static Entity FlyingStrikeSummon(const Frame& frame, int32_t templateId, float2 start, float2 direction,
                                     float speed, float life, Entity owner, const ActionData& action,
                                     bool once, float interval);
    // A standing summon of `templateId` at `point`, owned by the trigger's owner, on the side of `isFriend`,
    // with one repeating durative action. The null entity as above.
    static Entity ZoneSummon(const EffectFrame& frame, int32_t templateId, float2 point, float life,
                             const ActionData& action, float interval);
    // The same owned by `owner`.
    static Entity ZoneSummon(const Frame& frame, Entity owner, int32_t templateId, float2 point, float life,
                             const ActionData& action, float interval);

    // An effect at `point`, heading 0, recycled when its animation ends; id 0 shows nothing.
    static void PlainEffect(const Frame& frame, int32_t effectId, float2 point);
    // The same in the effect element's colour; an element outside 1-5 stays untinted ("未知参数: {0}",
    // logged once per element).
    static void ColouredEffect(const Frame& frame, int32_t effectId, float2 point);
    // The effect element's colour; false (logged as above) outside 1-5.
    static bool EffectColor(EElementType elementType, Ecs::Math::float4& color);

    // Energy up by `amount`, capped, written back at once; nothing for a unit without energy.
    static void GrantEnergy(const Frame& frame, Entity unit, float amount);

    // The template entity of `templateId`; false, logged once per id, when the map lacks it.
    static bool FindTemplate(const Frame& frame, int32_t templateId, Entity& prefab);
    // FriendForcesTag when `isFriend`, else EnemyForcesTag.
    static void AddSideTag(const Frame& frame, Entity e);

private:
    static Entity Summon(const Frame& frame, int32_t templateId, float2 position, float life, Entity owner,
                         const ActionData& action, bool once, float interval, Entity& prefab);
};
