#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/world/AnimationInfo.h"
#include "battle/world/SerializableData.h"
#include "hotupdate/hook/HookSlot.h"
#include "platform/ecs/Blob.h"
#include "platform/ecs/NativeHashMap.h"
#include "platform/ecs/RuntimeNames.h"

// The flipbook clip records of the running battle, one per role template id, built on first use by the
// role and village conversions from the template's authored clips and shared by every unit of that
// template. They live from battle entry (`Initialize`) to battle exit (`Release`). Main thread only.
class AnimationData {
public:
    // One authored clip, an element of `AnimationConfig::m_clipInfoList`.
    struct TempClipInfo {
        std::string name;  // for spell clips the animation name that abilities refer to
        EAnimType animType = EAnimType::Idle;
        int32_t count = 0;
        float interval = 0.0f;
        bool loop = false;
        int32_t offset = 0;  // extra slices skipped before the clip's first one

        // The clip's record starting at `start` plus its own offset.
        ClipInfo Build(int32_t start) const;
    };

    inline static Ecs::NativeHashMap<int32_t, Ecs::BlobRef<AnimationInfo>> AnimationMap;

    // Creates the record map, sized by the role-info rows; the arguments are not read.
    static void Initialize(Ecs::World& world, std::shared_ptr<SerializableData> serializableData);
    // Frees every record and the map; references taken from them are invalid afterwards.
    static void Release();
    // The record cached under the template id, else one built from the clips (each clip starts after
    // the slices of all clips before it, shifted by its own offset) and cached. Needs `Initialize`.
    static Ecs::BlobRef<AnimationInfo> GetOrCreateRoleAnimation(int32_t id,
                                                                const std::vector<TempClipInfo>& clipInfos);

private:
    inline static std::unique_ptr<Ecs::BlobStore> s_records;

    TAVRIX_HOOKABLE(AnimationData, "AnimationData");
    TAVRIX_HOTFIX(Initialize);
    TAVRIX_HOTFIX(Release);
    TAVRIX_HOTFIX(GetOrCreateRoleAnimation);
};

TAVRIX_NATIVE_TYPE(AnimationData::TempClipInfo, "AnimationData+TempClipInfo");
