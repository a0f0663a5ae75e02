#pragma once

#include "battle/linkage/LinkageEffectBuildingBlocks.h"

// The fire pillar's plain strike in light; variant 5 also arms the parting strike of the domain that fired
// it, or strengthens the one already armed.
class ImpactOfLight : LinkageEffectBuildingBlocks {
public:
    // Fills the family's slots of LinkageEffectFactory.
    static void Register();

private:
    static void ImpactOfLight5(int linkageId, const LinkageEffectSetting& setting,
                               const AbilityParams& effectParams, int level, PropertyComp& mPropertyComp,
                               bool isFriend, EElementType elementType, EDomainType domainType,
                               ELinkageTriggerType triggerType, Entity domain, float2 domainPos,
                               Entity trigger, float2 triggerPos, LinkageTriggerJob& job,
                               BaseComponentData& data, Ecs::CommandBuffer& ecb, Ecs::Math::Random& random);
};
