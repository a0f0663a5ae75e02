/*
 * Turns authored clips into animation records and caches them by template id. The records live in
 * s_records while AnimationMap holds references into it, so both are created and dropped together.
 * Each static entry point first gives way to its hotfix, if one is set.
 */
#include "battle/presentation/AnimationData.h"

#include <cassert>

#include "platform/engine/StringHash.h"
#include "tables/ConfigFinder.h"
#include "tables/RoleInfoConfigItem.h"

ClipInfo AnimationData::TempClipInfo::Build(int32_t start) const {
    return ClipInfo{Engine::StringHash(name), uint8_t(animType), start + offset, count, interval, loop};
}

void AnimationData::Initialize(Ecs::World& world, std::shared_ptr<SerializableData> serializableData) {
    if (hotfix_Initialize) {
        return hotfix_Initialize.Invoke<void>(world, serializableData);
    }
    // Drops what an earlier Initialize left behind; on a first call there is nothing to free and
    // Release does no harm.
    Release();
    s_records = std::make_unique<Ecs::BlobStore>();
    AnimationMap = Ecs::NativeHashMap<int32_t, Ecs::BlobRef<AnimationInfo>>(
        int(StaticConfig::ConfigFinder<Config::RoleInfoConfigItem>::All().size()),
        Ecs::Allocator::Persistent);
}

void AnimationData::Release() {
    if (hotfix_Release) {
        return hotfix_Release.Invoke<void>();
    }
    if (AnimationMap.IsCreated()) {
        AnimationMap.Dispose();
    }
    s_records.reset();
}

Ecs::BlobRef<AnimationInfo> AnimationData::GetOrCreateRoleAnimation(
    int32_t id, const std::vector<TempClipInfo>& clipInfos) {
    if (hotfix_GetOrCreateRoleAnimation) {
        return hotfix_GetOrCreateRoleAnimation.Invoke<Ecs::BlobRef<AnimationInfo>>(id, clipInfos);
    }
    assert(AnimationMap.IsCreated() && s_records &&
           "animation records are built between battle entry and exit");
    Ecs::BlobRef<AnimationInfo> record;
    // A cached record wins and clipInfos is then ignored, so changed clips take effect only after
    // a Release.
    if (AnimationMap.TryGetValue(id, record)) {
        return record;
    }
    std::vector<ClipInfo> clips;
    clips.reserve(clipInfos.size());
    // Only counts add up, offsets do not: clips with counts 4, 6, 3 and offsets 0, 2, 0 start at
    // 0, 6 and 10.
    int32_t start = 0;
    for (const TempClipInfo& clip : clipInfos) {
        clips.push_back(clip.Build(start));
        start += clip.count;
    }
    record = s_records->Create<AnimationInfo>([&](Ecs::BlobBuilder& builder, AnimationInfo& info) {
        info.animInfoArray = builder.Array<ClipInfo>(clips);
    });
    AnimationMap.TryAdd(id, record);
    return record;
}
