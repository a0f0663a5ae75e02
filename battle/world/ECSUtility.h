#pragma once

#include <cstdint>

#include "battle/world/Area.h"
#include "battle/world/BattleEnums.h"
#include "battle/world/ShapeComp.h"
#include "battle/world/SourceData.h"
#include "battle/world/UnitComponents.h"
#include "battle/world/ValidTargetData.h"
#include "platform/ecs/ComponentLookup.h"
#include "platform/ecs/Math.h"
#include "platform/ecs/NativeArray.h"
#include "platform/ecs/NativeList.h"
#include "platform/ecs/NativeMultiHashMap.h"
#include "platform/ecs/QueryDesc.h"

// Found units sorted by distance, life fraction or angle.
struct EntityDisSortData {
    Ecs::Entity entity;
    Ecs::Math::float2 position;
    float distance = 0.0f;
    EntityDisSortData() = default;
    EntityDisSortData(Ecs::Entity e, Ecs::Math::float2 pos, float dis)
        : entity(e), position(pos), distance(dis) {}
};
struct EntityLifePercentSortData {
    Ecs::Entity entity;
    float percent = 0.0f;
    EntityLifePercentSortData() = default;
    EntityLifePercentSortData(Ecs::Entity e, float lifePercent) : entity(e), percent(lifePercent) {}
};
struct EntityAngleSortData {
    Ecs::Entity entity;
    Ecs::Math::float2 position;
    float angle = 0.0f;
    EntityAngleSortData() = default;
    EntityAngleSortData(Ecs::Entity e, Ecs::Math::float2 pos, float dis)
        : entity(e), position(pos), angle(dis) {}
};
// Keys closer than a tenth (distance) or a hundredth (life fraction) compare equal.
struct EntityDisSortComparer {
    int Compare(const EntityDisSortData& a, const EntityDisSortData& b) const {
        return int((a.distance - b.distance) * 10.0f);
    }
};
struct EntityLifePercentSortComparer {
    int Compare(const EntityLifePercentSortData& a, const EntityLifePercentSortData& b) const {
        return int((a.percent - b.percent) * 100.0f);
    }
};

// Geometry, angle and grid target-query helpers: pure functions of their arguments, safe in parallel
// jobs. Headings are degrees (0 faces +y, counter-clockwise); every IsSeparate answers true when the
// shapes do not overlap.
class ECSUtility {
public:
    using float2 = Ecs::Math::float2;
    using TargetMap = Ecs::NativeMultiHashMap<Ecs::Math::int2, ValidTargetData>;
    using TargetArray = Ecs::NativeArray<ValidTargetData>::ReadOnly;

    enum class EFindEntityMode : uint8_t { None = 0, IgnoreSelf = 1, IgnoreNoSense = 2 };

    // Angles and directions.
    static float VectorToRadians(const float2& vec);
    static void VectorToRotation(const float2& dir, float radOffset, Ecs::Math::quaternion& rotation);
    static void RotationToForward(const Ecs::Math::quaternion& rotation, float2& result);
    static void DegreesToForward(float deg, float2& result);
    static void RadiansToForward(float rad, float2& result);
    static void DirRotate(const float2& dir, float angle, float2& result);
    // (−y, x): a quarter turn counter-clockwise, whatever the name says.
    static void DirClockwiseRotate90(const float2& dir, float2& result);
    static void MoveTowards(const float2& current, const float2& target, float step, float2& result);
    static float LerpAngle(float a, float b, float t);
    static float Repeat(float t, float length);
    static float Remap(float y, const float2& topLeft, float invScreenHeight);
    // Main thread only: draws from the engine's random source, never 0.
    static uint32_t GenerateSeed();

    // Point tests.
    static bool InRange(const float2& point, const float2& topLeft, const float2& bottomRight);
    static bool InRange(const float2& point, const float2& circlePos, float radius);
    static bool InRange(const float2& point, const float2& rectPos, const float2& halfExtents,
                        float eulerAngle);
    static bool InRange(const float2& point, const ShapeComp& shape, const float2& shapePos,
                        float shapeEulerAngle);

    // Overlap tests.
    static bool IsSeparate(const ShapeComp& a, const float2& aPos, float aEulerAngle, const ShapeComp& b,
                           const float2& bPos, float bEulerAngle);
    static bool IsSeparate(const float2& aPos, float aRadius, const float2& bPos, float bRadius);
    static bool IsSeparate(const float2& rectPos, const float2& halfExtents, float rectEulerAngle,
                           const float2& circlePos, float radius);
    static bool IsCollide(const float2& rectPos, const float2& halfExtents, const float2& circlePos,
                          float radius);
    static bool IsSeparate(const float2& aPos, const float2& aHalfExtents, float aEulerAngle,
                           const float2& bPos, const float2& bHalfExtents, float bEulerAngle);
    static bool IsSeparate(const float2& aPos, const float2& aHalfWidthVec, const float2& aHalfHeightVec,
                           const float2& bPos, const float2& bHalfWidthVec, const float2& bHalfHeightVec);
    static float AbsProject(const float2& vector, const float2& axis);
    static bool IsSeparate(const float2& aPos, float aRadius, float aEulerAngle, float aHalfSectorRad,
                           const ShapeComp& bShape, const float2& bPos);

    // Target queries over one side's tables. `result` lists are frame lists the caller disposes.
    static void GetValidTargets(const Area& area, const TargetMap& map, const TargetArray& array,
                                const float2& center, const ShapeComp& shape, float eulerAngle,
                                Ecs::NativeList<ValidTargetData>& result);
    static void GetValidTargets_Circle(const Area& area, const TargetMap& map, const TargetArray& array,
                                       const float2& center, float radius, float halfSectorRad,
                                       float eulerAngle, Ecs::NativeList<ValidTargetData>& result);
    static void GetValidTargets_Rect(const Area& area, const TargetMap& map, const TargetArray& array,
                                     const float2& center, const float2& halfExtents, float eulerAngle,
                                     Ecs::NativeList<ValidTargetData>& result);
    static bool CheckValidTargets(const Area& area, const TargetMap& map, const TargetArray& array,
                                  const float2& center, const ShapeComp& shape, float eulerAngle);
    static bool CheckValidTargets_Circle(const Area& area, const TargetMap& map, const TargetArray& array,
                                         const float2& center, float radius, float halfSectorRad,
                                         float eulerAngle);
    static bool CheckValidTargets_Rect(const Area& area, const TargetMap& map, const TargetArray& array,
                                       const float2& center, const float2& halfExtents, float eulerAngle);
    // The nearest unit of the first ring of cells around the centre's cell that holds any.
    static bool GetNearestTarget(const Area& area, const TargetMap& map, const TargetArray& array,
                                 const float2& center, ValidTargetResultData& result);
    // The same, skipping by `findMode` and accepting only units nearer than `minRadius` (the largest
    // distance accepted).
    static bool GetFilterNearestTarget(const Area& area, const TargetMap& map, const TargetArray& array,
                                       EFindEntityMode findMode, Ecs::Entity self, const float2& center,
                                       float minRadius,
                                       const Ecs::ComponentLookup<NoSenseTag>& noSenseTagFromEntity,
                                       ValidTargetResultData& result);
    // A scan of the whole side, last to first; true only when a unit was kept.
    static bool FindNearest(Ecs::Entity self, const float2& origin, EFindEntityMode findMode,
                            const TargetArray& entityArr,
                            const Ecs::ComponentLookup<NoSenseTag>& noSenseTagFromEntity,
                            ValidTargetResultData& targetData);

    // Every transient battle entity, destroyed by the game modes on a reset.
    static Ecs::QueryDesc CreateCommonQuery();

    // Source classification; `abilitySettingMap` maps ability ids to settings records with an
    // `abilityType`, and the source's ability must be in it.
    template <class SettingMap>
    static bool IsAttackEffect(const SourceData& srcData, const SettingMap& abilitySettingMap) {
        if (srcData.fromType != uint8_t(EFromType::Ability))
            return false;
        // An ability missing from the settings raises the key-not-found error.
        const auto type = EAbilityType(abilitySettingMap.Get(srcData.id)->abilityType);
        return type == EAbilityType::BasicAttack || type == EAbilityType::BasicAttackEx;
    }
    template <class SettingMap>
    static bool IsAbilityEffect(const SourceData& srcData, const SettingMap& abilitySettingMap) {
        return srcData.fromType == uint8_t(EFromType::Ability) && !IsAttackEffect(srcData, abilitySettingMap);
    }
    static bool IsLinkageEffect(const SourceData& srcData) {
        return srcData.fromType == uint8_t(EFromType::Linkage);
    }

private:
    static bool HasMode(EFindEntityMode set, EFindEntityMode mode) {
        return (uint8_t(set) & uint8_t(mode)) != 0;
    }
};

constexpr ECSUtility::EFindEntityMode operator|(ECSUtility::EFindEntityMode a,
                                                ECSUtility::EFindEntityMode b) {
    return ECSUtility::EFindEntityMode(uint8_t(a) | uint8_t(b));
}
