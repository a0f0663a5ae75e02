#pragma once

#include "battle/linkage/LinkageEffectBuildingBlocks.h"

// The summon's hits deal extra damage of the domain's element, and an updater keeps sending curved healing
// shots from the summon to its owner and to friends for as long as the summon lives. The three variants
// differ only in their data.
class HealEnchant : LinkageEffectBuildingBlocks {
public:
    // Fills the family's slots of LinkageEffectFactory.
    static void Register();

private:
    static void Enchant(const EffectFrame& frame);
    static void Volley(const UpdateFrame& frame);
    static void Send(const UpdateFrame& frame, Entity prefab, const Ecs::Math::float4* color, float2 from,
                     Entity owner, Entity target);
};
