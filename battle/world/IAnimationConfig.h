#pragma once

#include <cstdint>

#include "battle/world/AnimationInfo.h"
#include "platform/ecs/Blob.h"

// The view's animation configuration on a role or village template as their conversion sees it. The
// presentation's `AnimationConfig` implements it; this folder cannot name that type, which lives above it.
class IAnimationConfig {
public:
    virtual ~IAnimationConfig() = default;
    // The clip record of the template id: the one already built for it, else one built from this
    // configuration's clips.
    virtual Ecs::BlobRef<AnimationInfo> GetOrCreateRoleAnimation(int32_t templateId) = 0;
};
