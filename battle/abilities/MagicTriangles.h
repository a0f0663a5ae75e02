#pragma once

#include <cstdint>

#include "battle/world/BaseComponentData.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/Property.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Math.h"
#include "platform/ecs/Random.h"

// Final skills that place the triangle of three Magic domains in the aim direction and leave summoned
// zones or orbiting blades behind, which the durative, summon and orbit systems run afterwards.
class MagicTriangles {
public:
    // Strike (fp1, fp2, fp0) in radius fp3 at fp4 along the aim, heal by fp5 of the damage dealt, a zone
    // pf1 of fp7 + max(fp10 × kills, fp11) seconds striking (fp8, fp9, fp0) every fp6, effect pf0.
    static void Necromancer_FinalSkill(float deltaTime, Ecs::Entity self, bool isFriend,
                                       PropertyComp& mPropertyComp, uint8_t elementType,
                                       AbilityInstance& instance, const AbilitySetting& setting,
                                       const AbilityParams& abilityParams, BaseComponentData& data,
                                       Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // A zone pf0 of fp6 seconds at fp5 along the aim striking (fp1, fp2, fp0) in radius fp3 every fp4 and
    // pulling along a spiral at fp7.
    static void DarkMage_FinalSkill(float deltaTime, Ecs::Entity self, bool isFriend,
                                    PropertyComp& mPropertyComp, uint8_t elementType,
                                    AbilityInstance& instance, const AbilitySetting& setting,
                                    const AbilityParams& abilityParams, BaseComponentData& data,
                                    Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
    // ip0 blades pf0 of fp5 seconds orbiting the caster, each striking (fp1, fp2, fp0) in radius fp3 once
    // per unit; every update steers the living blades by the curves ip1 (distance × fp4) and ip2 (angle).
    static void YoYoWolf_FinalSkill(float deltaTime, Ecs::Entity self, bool isFriend,
                                    PropertyComp& mPropertyComp, uint8_t elementType,
                                    AbilityInstance& instance, const AbilitySetting& setting,
                                    const AbilityParams& abilityParams, BaseComponentData& data,
                                    Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);

    // The summon record of every zone: template `key` at `pos` (heading in degrees, NaN keeps the
    // template's) living `life` × (1 + summonDurationPower), with `action` repeating every `interval`
    // for its whole life. The null entity when the template is missing (logged once per key).
    static Ecs::Entity Summon(BaseComponentData& data, Ecs::CommandBuffer& ecb, const AbilitySetting& setting,
                              Ecs::Entity self, const PropertyComp& mPropertyComp, int32_t key,
                              Ecs::Math::float2 pos, float heading, float life, const ActionData& action,
                              float interval, bool once);
    // A further repeating action of such a summon.
    static void AddAction(Ecs::CommandBuffer& ecb, const AbilitySetting& setting, Ecs::Entity summon,
                          const ActionData& action, float interval, bool once);

    // The curve under `key`, or null (logged once per key) when the map lacks it.
    static const BlobCurveData* Curve(const BaseComponentData& data, const AbilitySetting& setting,
                                      int32_t key);

private:
    static void SteerBlades(Ecs::Entity self, const AbilitySetting& setting,
                            const AbilityParams& abilityParams, BaseComponentData& data);
};
