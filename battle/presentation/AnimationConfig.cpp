/*
 * Hands the template's authored clips to the cache shared by template id.
 */
#include "battle/presentation/AnimationConfig.h"

Ecs::BlobRef<AnimationInfo> AnimationConfig::GetOrCreateRoleAnimation(int32_t templateId) {
    return AnimationData::GetOrCreateRoleAnimation(templateId, m_clipInfoList);
}
