// The domain operation of CommonHelper: defined here, over DomainBuilder, so that battle/behaviour,
// which declares the class, stays below the linkage.
#include "battle/behaviour/CommonHelper.h"

#include "battle/linkage/DomainBuilder.h"
#include "battle/linkage/LinkageEffectSystem.h"
#include "battle/world/ECSUtility.h"

// Spreads the domains on a ring: `radius` is their distance from `center`, while their own size
// comes from DOMAIN_MAGIC_RADIUS. With a start angle of 30 the first three lie at 30, 150 and 270
// degrees; a fourth would fall on the first.
void CommonHelper::SpawnStandardMagicDomain(Ecs::CommandBuffer& ecb, const Ecs::Math::float2& center,
                                            const Property& caster, uint8_t elementType, bool isFriend,
                                            float radius, float startAngle) {
    constexpr float kDegreesToRadians = 0.017453292f;
    DomainBuilder builder = DomainBuilder::Create(EDomainType::Magic, elementType, isFriend, {}, caster)
                                .Circle(LinkageEffectSystem::DOMAIN_MAGIC_RADIUS);
    for (int i = 0; i < LinkageEffectSystem::DOMAIN_MAGIC_COUNT; ++i) {
        Ecs::Math::float2 forward;
        ECSUtility::RadiansToForward((float(i) * 120.0f + startAngle) * kDegreesToRadians, forward);
        // One builder serves all passes, as Build records a separate request each time and only
        // the point differs.
        builder.eventData.point = center + radius * forward;
        builder.FixedTime(LinkageEffectSystem::DOMAIN_MAGIC_DURATION).Build(ecb);
    }
}
