#pragma once

#include <cstdint>
#include <vector>

#include "battle/world/IAnimationConfig.h"
#include "platform/engine/Behaviour.h"
#include "battle/presentation/AnimationData.h"

// On a role or village template: the unit's flipbook clips, set in the editor. Authored as
// {"type": "AnimationConfig", "m_clipInfoList": [{"name": "idle", "animType": 0, "count": 4,
// "interval": 0.1, "loop": true, "offset": 0}, ...]}. The template's conversion reads it.
class AnimationConfig final : public Engine::Behaviour, public IAnimationConfig {
public:
    std::vector<AnimationData::TempClipInfo> m_clipInfoList;

    Ecs::BlobRef<AnimationInfo> GetOrCreateRoleAnimation(int32_t templateId) override;
};
