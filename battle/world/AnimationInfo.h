#pragma once

#include <cstdint>

#include "platform/ecs/Blob.h"
#include "platform/runtime/NativeType.h"

// A unit's flipbook clips, shared by every unit of one role template through `AnimationComp`. The
// presentation builds the records; they stand here because the unit components and the template
// conversion of this folder hold them.

// COUNT stands for the system's _COUNT_, which C++ reserves.
enum class EAnimType : uint8_t { Idle = 0, Move = 1, Dead = 2, Spell = 3, Control = 4, COUNT = 5 };

// One clip: `count` slices of the role's texture array from slice `start`.
struct ClipInfo {
    int32_t nameId = 0;    // string hash of the clip's name
    uint8_t animType = 0;  // EAnimType
    int32_t start = 0;
    int32_t count = 0;
    float interval = 0.0f;  // seconds per slice
    bool loop = false;
};

struct AnimationInfo {
    Ecs::BlobArray<ClipInfo> animInfoArray;  // in authored order
};

TAVRIX_NATIVE_TYPE(EAnimType, "EAnimType");
TAVRIX_NATIVE_TYPE(Ecs::BlobRef<AnimationInfo>, "Ecs.BlobRef`1[AnimationInfo]");
