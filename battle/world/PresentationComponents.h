/*
 * Plain data records attached to entities for drawing and pickup; the only logic is the two
 * CanPick tests over the drops' own flags. The material records hold one value per entity, the
 * flipbook and effect records hold a play position beside their timing, and bars and link effects
 * refer to other entities by handle. Numeric fields start at 0, so code that adds a component must
 * write any other starting value itself.
 */
#pragma once

#include <cstdint>

#include "platform/ecs/Blob.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Math.h"

// What the view reads and writes: per-instance shader values (each maps onto the material property of
// its name: "_ScaleOffset", "_MulColor", ...), flipbook counters, pooled effect and number records,
// bars, depth sorting, mirroring, growth, link effects and drops.

struct AnimationInfo;

struct MaterialScaleOffset {
    Ecs::Math::float4 Value;
};
struct MaterialMulColor {
    Ecs::Math::float4 Value;
};
struct MaterialAddColor {
    Ecs::Math::float4 Value;
};
struct MaterialArrIndex {
    float Value = 0.0f;
};
struct MaterialAlpha {
    float Value = 0.0f;
};
struct MaterialScale {
    float Value = 0.0f;
};
struct MaterialWidth {
    float Value = 0.0f;
};
struct MaterialPercent {
    float Value = 0.0f;
};
struct MaterialShieldPercent {
    float Value = 0.0f;
};
struct MaterialFlipX {
    float Value = 0.0f;
};
struct MaterialTextData1 {
    Ecs::Math::float4 Value;
};
struct MaterialTextData2 {
    Ecs::Math::float4 Value;
};
struct MaterialTextData3 {
    Ecs::Math::float4 Value;
};

// The clip data stays behind the blob reference, and only the play position is held per entity.
// UnitTemplateParts::AddAnimation fills this by position, so the field order matters.
struct AnimationComp {
    Ecs::BlobRef<AnimationInfo> animInfoRef;
    int32_t clipIndex = 0;
    int32_t index = 0;
    float timer = 0.0f;
};

struct SimpleAnimationComp {
    bool loop = false;
    int32_t length = 0;
    float interval = 0.0f;
    int32_t index = 0;
    float timer = 0.0f;
};

struct EffectComp {
    bool loop = false;
    int32_t length = 0;
    float interval = 0.0f;
    uint8_t skipFrame = 0;
    float linkRatio = 0.0f;
    int32_t index = 0;
    float timer = 0.0f;
};

struct EffectCycleComp {
    int32_t id = 0;
    uint8_t recycleType = 0;  // EEffectRecycleType
    float duration = 0.0f;
    Ecs::Entity dependency;
    float timer = 0.0f;
};

struct DynamicLinkEffectComp {
    Ecs::Entity start;
    Ecs::Entity end;
};

struct AutoUpScaleComp {
    float timer = 0.0f;
    float startScale = 0.0f;
    float scaleUpSpeed = 0.0f;
};

struct DamageTextComp {
    bool isCrit = false;
    float scale = 0.0f;
    Ecs::Math::float2 velocity;
    uint8_t length = 0;
    float currentLifeTime = 0.0f;
    float lifeTime = 0.0f;
};

// The bar points at its carrier and HPBarCarrier points back at the bar, so a change to either end
// has to keep both in step.
struct HpBarComp {
    float percent = 0.0f;
    Ecs::Entity carrier;
};

struct MpBarComp {
    float percent = 0.0f;
    Ecs::Entity carrier;
};

struct HPBarCarrier {
    Ecs::Entity hpBar;
};

struct MPBarCarrier {
    Ecs::Entity mpBar;
};

enum class EZAxisMode : uint8_t { Normal = 0, FirTop = 1, SecTop = 2, FirBottom = 3, SecBottom = 4 };

struct ZAxisSortComp {
    EZAxisMode mode = EZAxisMode::Normal;
    // For example, 25 stands for 0.25; the int8_t range limits the offset to -1.28 through 1.27.
    int8_t zOffset = 0;  // hundredths
};

// Holds no data: having the component is itself the information.
struct FlipXTag {};

struct DropItemData {
    float timer = 0.0f;
    bool click = false;
    bool destroyed = false;
    bool picked = false;
    uint64_t uid = 0;

    // One set flag is enough to refuse the pick; the timer plays no part.
    bool CanPick() const { return !destroyed && !click && !picked; }
};

struct DropResourceData {
    float timer = 0.0f;
    bool click = false;
    bool picked = false;
    uint8_t type = 0;
    int32_t value = 0;

    // Unlike DropItemData there is no destroyed flag to test here.
    bool CanPick() const { return !click && !picked; }
};
