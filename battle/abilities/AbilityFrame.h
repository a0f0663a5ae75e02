#pragma once

#include <cstdint>

#include "battle/world/BaseComponentData.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/ConfigLog.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/Property.h"
#include "battle/world/ShapeComp.h"
#include "battle/world/SourceData.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Math.h"
#include "platform/ecs/NativeList.h"
#include "platform/ecs/Random.h"

// The steps every ability behaviour shares. They run inside the single-worker ability job, write the
// units they reach in place and record everything structural in the command buffer under sort key 0.
// Configuration faults (short parameter arrays, unknown ids, an element without a colour) never raise
// here: each is logged once and the step falls back, so the cast still finishes.
class AbilityFrame : public ConfigLog {
public:
    using Entity = Ecs::Entity;
    using float2 = Ecs::Math::float2;
    using Targets = Ecs::NativeList<ValidTargetData>;

    // fp, ip, pf and bp by index; an index beyond its array reads as 0 (false), logged once per setting,
    // array and index.
    static float Fp(const AbilitySetting& setting, const AbilityParams& params, int index);
    static int32_t Ip(const AbilitySetting& setting, const AbilityParams& params, int index);
    static int32_t Pf(const AbilitySetting& setting, const AbilityParams& params, int index);
    static bool Bp(const AbilitySetting& setting, const AbilityParams& params, int index);

    // Most updates act only here.
    static bool InSpelling(const AbilityInstance& instance) {
        return instance.state == uint8_t(AbilityInstance::State::Spelling);
    }
    // Everything an ability produces carries it.
    static SourceData Source(const AbilitySetting& setting);
    static float2 PositionOf(const BaseComponentData& data, Entity e);

    // fn(target) for every unit of the opponents' tables of `isFriend` (the own side's with `ownSide`)
    // overlapping the shape, from the last found to the first; false when the table is empty.
    template <class F>
    static bool ForEachTarget(const BaseComponentData& data, bool isFriend, bool ownSide, float2 center,
                              const ShapeComp& shape, float eulerAngle, F&& fn);

    // What a strike stamps on every unit it did not miss: nothing (id 0 with `stamp` false), the plain
    // form, or the valued form with the caster's snapshot taken once per cast.
    struct BuffStamp {
        bool stamp = false;
        int32_t buffId = 0;
        bool valued = false;
        EffectValue effectValue;
    };
    // The standard hit on every opponent in the shape and the stamp where it landed; the buff is looked up
    // once, only when the table holds someone.
    static void Strike(BaseComponentData& data, const AbilitySetting& setting, Entity self, bool isFriend,
                       const PropertyComp& mPropertyComp, uint8_t elementType, const EffectValue& effectValue,
                       const SourceData& source, float2 center, const ShapeComp& shape,
                       const BuffStamp& stamp);

    // The damage on one target: a MissEvent, or life and shields reduced and a DamageEvent. True when
    // it did not miss; an element outside 1-5 strikes nothing (logged as for the colour).
    static bool StandardHit(BaseComponentData& data, const AbilitySetting& setting, Entity self,
                            const PropertyComp& mPropertyComp, uint8_t elementType,
                            const EffectValue& effectValue, const SourceData& source, Entity target);
    // The same, with the damage computed for a hit (shields included).
    static bool StandardHit(BaseComponentData& data, const AbilitySetting& setting, Entity self,
                            const PropertyComp& mPropertyComp, uint8_t elementType,
                            const EffectValue& effectValue, const SourceData& source, Entity target,
                            float& damage);

    // The buff's settings once per cast; empty (logged once per id) when the id is unknown.
    static Ecs::BlobRef<BuffSetting> LookUpBuff(const BaseComponentData& data, int32_t buffId);
    // Add or refresh; an empty setting skips the stamp.
    static void StampPlainBuff(BaseComponentData& data, Entity self, const SourceData& source, int32_t buffId,
                               Ecs::BlobRef<BuffSetting> buffSetting, Entity target);
    static void StampValuedBuff(BaseComponentData& data, Entity self, const SourceData& source,
                                int32_t buffId, Ecs::BlobRef<BuffSetting> buffSetting,
                                const BuffProperty& snapshot, uint8_t elementType,
                                const EffectValue& effectValue, Entity target);

    // The heal on one target and a HealEvent; nothing (logged as above) for an element outside 1-5.
    static void StandardHeal(BaseComponentData& data, const AbilitySetting& setting, Entity self,
                             const PropertyComp& mPropertyComp, uint8_t elementType,
                             const EffectValue& effectValue, const SourceData& source, Entity target);

    // The marks the elemental domains react to, of the caster's final property with `elementType`.
    static void SlashMark(BaseComponentData& data, const SourceData& source, Entity self, bool isFriend,
                          const PropertyComp& mPropertyComp, uint8_t elementType, float2 point, float heading,
                          const ShapeComp& shape);
    static void BurstMark(BaseComponentData& data, const SourceData& source, Entity self, bool isFriend,
                          const PropertyComp& mPropertyComp, uint8_t elementType, float2 point);

    // The Magic domain a blast or a landing leaves: a circle of radius 1 (scaled by the caster's linkage
    // area power) for 10 s, of `elementType`.
    static void MagicDomain(Ecs::CommandBuffer& ecb, bool isFriend, const PropertyComp& mPropertyComp,
                            uint8_t elementType, float2 point);

    // A mover or summon of template `key` at `pos` owned by the caster, carrying its property, the source
    // and a SummonData of `baseDuration` × (1 + summonDurationPower); `heading` in degrees or, when NaN,
    // the template's. A key missing from the map spawns nothing and answers the null entity (logged once
    // per key).
    static Entity Spawn(BaseComponentData& data, Ecs::CommandBuffer& ecb, const AbilitySetting& setting,
                        Entity self, const PropertyComp& mPropertyComp, int32_t key, float2 pos,
                        float heading, float baseDuration, bool destroyOnHit = false,
                        bool destroyOnFixHitEnd = false);
    // Template `key` at `pos` and `heading` (degrees, NaN keeps the template's) and nothing more; the null
    // entity, logged once per key, when the key is missing from the map.
    static Entity Instantiate(BaseComponentData& data, Ecs::CommandBuffer& ecb, const AbilitySetting& setting,
                              int32_t key, float2 pos, float heading);
    // The unit vector from the caster toward the aim point, (1, 0) when they coincide.
    static float2 LaunchDirection(float2 from, float2 aimPos);
    // The heading in degrees of a direction, 0 facing +y.
    static float HeadingOf(float2 direction);
    // Member i of `count` spread evenly round a circle from `direction`: turned counter-clockwise by
    // i × 360 / count degrees, `direction` itself for i = 0.
    static float2 Spread(float2 direction, int32_t i, int32_t count);
    // The usual launch toward the aim point: `speed` along the direction, from 0.1 in front of the
    // caster, heading along it (0 faces +y), the template's decay kept. The null entity as `Spawn`.
    static Entity Launch(BaseComponentData& data, Ecs::CommandBuffer& ecb, const AbilitySetting& setting,
                         Entity self, const PropertyComp& mPropertyComp, int32_t key, float2 aimPos,
                         float speed, float baseDuration, bool destroyOnHit = false);
    // A mover leaving `pos` at `speed` along the unit `direction`, heading it, the template's decay kept.
    static Entity LaunchFrom(BaseComponentData& data, Ecs::CommandBuffer& ecb, const AbilitySetting& setting,
                             Entity self, const PropertyComp& mPropertyComp, int32_t key, float2 pos,
                             float2 direction, float speed, float baseDuration, bool destroyOnHit = false);
    // The velocity of a spawn `e` of template `key`, with the template's decay.
    static void Fly(const BaseComponentData& data, Ecs::CommandBuffer& ecb, int32_t key, Entity e,
                    float2 velocity);

    // A spawned shot in the element's effect colour; an element outside 1-5 leaves the template's colour
    // (logged as for the effect).
    static void MeshColour(Ecs::CommandBuffer& ecb, const AbilitySetting& setting, uint8_t elementType,
                           Entity e);

    // The seven settings of a durative record; the defaults are the contact ones most movers use.
    struct DurativeSettings {
        EDurativeStopMode stopMode = EDurativeStopMode::Resident;
        float duration = 0.0f;
        float delay = 0.0f;
        bool once = true;
        float interval = 0.05f;
        float chanceToDo = -1.0f;
        bool detectOnly = false;
    };
    static DurativeActionData DurativeRecord(const SourceData& source, const ActionData& action,
                                             const DurativeSettings& settings);
    // A mover's record with the contact settings: the action once on each unit met, checked every 0.05 s.
    static void AppendContact(Ecs::CommandBuffer& ecb, const AbilitySetting& setting, Entity mover,
                              const ActionData& action);

    // A living-proof entity remembered in the caster's storage; what depends on it ends with it.
    static Entity LifetimeToken(BaseComponentData& data, Ecs::CommandBuffer& ecb, const SourceData& source,
                                Entity self);
    // The destroy entry of behaviours that remember entities: each of this ability's stored entities
    // destroyed and its entry removed.
    static void SummonClear(BaseComponentData& data, Ecs::CommandBuffer& ecb, const AbilitySetting& setting,
                            Entity self);

    // An effect at `pos` recycled at the end of its animation; id 0 shows nothing.
    static void RequestEffect(Ecs::CommandBuffer& ecb, int32_t effectId, float2 pos, float heading);
    // The same in the element's effect colour; an element outside 1-5 stays untinted, logged once per
    // setting and element.
    static void RequestTintedEffect(Ecs::CommandBuffer& ecb, const AbilitySetting& setting,
                                    uint8_t elementType, int32_t effectId, float2 pos, float heading);
    // False, logged once per setting and element, outside 1-5.
    static bool KnownElement(const AbilitySetting& setting, uint8_t elementType);
    // The element's effect colour, false (logged as above) outside 1-5.
    static bool EffectColor(const AbilitySetting& setting, uint8_t elementType, Ecs::Math::float4& color);

    // A random number in [0, 1) of the shared generator.
    static float RandomNumber(Ecs::Math::Random& random) { return random.NextFloat(); }

    // The units of one side's tables overlapping the shape, in the order found; `result` is the caller's
    // to dispose.
    static void CollectTargets(const BaseComponentData& data, bool enemyTables, float2 center,
                               const ShapeComp& shape, float eulerAngle, Targets& result);
};

template <class F>
bool AbilityFrame::ForEachTarget(const BaseComponentData& data, bool isFriend, bool ownSide, float2 center,
                                 const ShapeComp& shape, float eulerAngle, F&& fn) {
    const bool enemyTables = isFriend != ownSide;
    const auto& array = enemyTables ? data.validEnemyTargets : data.validFriendTargets;
    if (!array.IsCreated() || array.Length() == 0)
        return false;
    Targets found;
    CollectTargets(data, enemyTables, center, shape, eulerAngle, found);
    for (int i = found.Length() - 1; i >= 0; --i)
        fn(found[i]);
    found.Dispose();
    return true;
}
