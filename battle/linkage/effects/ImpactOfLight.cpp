/*
 * Fires the plain pillar of FirePillar for all three variants; the highest also leaves a strike on
 * the domain, stored as a component for when the domain is destroyed. The lower two register
 * FirePillar::Strike directly. The highest registers a function with the factory's full parameter
 * list, because it needs the job's component lookup, which the frame does not carry.
 */
#include "battle/linkage/effects/ImpactOfLight.h"

#include "battle/linkage/ELinkageEffectType.h"
#include "battle/linkage/LinkageEffectFactory.h"
#include "battle/linkage/effects/FirePillar.h"

namespace {

// Beside the pillar's f0 to f2 and p0: f3 and f4 the parting strike's rates, f5 and f6 their increments,
// p1 its effect.
enum Param : int { PartingEffectRate = 3, PartingElementRate, EffectRateStep, ElementRateStep };
enum Prefab : int { PartingEffect = 1 };

}  // namespace

void ImpactOfLight::Register() {
    LinkageEffectFactory::SetEffect<&Effect<&FirePillar::Strike>>(ELinkageEffectType::ImpactOfLight1);
    LinkageEffectFactory::SetEffect<&Effect<&FirePillar::Strike>>(ELinkageEffectType::ImpactOfLight3);
    LinkageEffectFactory::SetEffect<&ImpactOfLight5>(ELinkageEffectType::ImpactOfLight5);
}

void ImpactOfLight::ImpactOfLight5(int linkageId, const LinkageEffectSetting& setting,
                                   const AbilityParams& effectParams, int level, PropertyComp& mPropertyComp,
                                   bool isFriend, EElementType elementType, EDomainType domainType,
                                   ELinkageTriggerType triggerType, Entity domain, float2 domainPos,
                                   Entity trigger, float2 triggerPos, LinkageTriggerJob& job,
                                   BaseComponentData& data, Ecs::CommandBuffer& ecb,
                                   Ecs::Math::Random& random) {
    // The pillar comes first and on every firing, also on those that merely strengthen the stored
    // strike and return early.
    Effect<&FirePillar::Strike>(linkageId, setting, effectParams, level, mPropertyComp, isFriend, elementType,
                                domainType, triggerType, domain, domainPos, trigger, triggerPos, job, data,
                                ecb, random);
    const Frame frame{linkageId, effectParams, mPropertyComp, isFriend, elementType, data, ecb, random};
    // A later firing on the same domain strengthens the first one's strike; the domain carries one.
    const auto& strikes = job.damageAfterDomainDestroyFromEntity;
    if (strikes.HasComponent(domain)) {
        DamageAfterDomainDestroyComp& strike = strikes[domain];
        // Changed in place through the reference, not by the command buffer. With a starting rate
        // of 1.0 and a step of 0.2, the third firing leaves 1.4. The first firing's effect and
        // linkage id are kept.
        strike.effectValue.effectRate += frame.F(EffectRateStep);
        strike.effectValue.elementRate += frame.F(ElementRateStep);
        return;
    }
    ecb.AddComponent(
        domain, DamageAfterDomainDestroyComp{
                    linkageId, EffectValue(frame.F(PartingEffectRate), frame.F(PartingElementRate), 0.0f),
                    frame.P(PartingEffect)});
}
