#pragma once

#include "battle/combat/TargetGridSystem.h"
#include "battle/linkage/OnceLog.h"
#include "battle/world/BattleSystemGroups.h"
#include "battle/world/EventComponents.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/SummonComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/DynamicBuffer.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/Query.h"

struct ActionContext;

// Runs the enchantments that summons carry after passing a domain: each acts when its summon hits,
// kills or disappears, one frame after it was activated. One job runs every summon on one worker;
// life, shields, buffs and the enchant records change at once, everything else plays back next frame.
class LinkageEnchantSystem final : public TargetGridSystem {
public:
    LinkageEnchantSystem() : TargetGridSystem({.time = StepTime::None}) {}
    static Ecs::Placement Place() { return Ecs::Placement::In<LinkageEffectSystemGroup>(); }

    void OnEnterGame(EGameMode mode) override;

protected:
    void OnCreate() override;
    void OnStep(float deltaTime) override;

private:
    // This frame's hits and deaths, as the event hub listed them.
    struct FrameRecords {
        Ecs::DynamicBuffer<DamageEventBuffer> damages;
        Ecs::DynamicBuffer<DeadEventBuffer> deaths;
    };

    void Execute(ActionContext& context, const FrameRecords& records, Ecs::Entity summon,
                 const OwnerComp& ownerComp, const Ecs::Translation& pos, const EulerAngle2D& angle,
                 const SummonData& summonData, const Ecs::DynamicBuffer<EnchantBuffer>& enchants);

    // Buff ids of enchants missing from the buff settings, reported once per battle.
    OnceLog m_missingBuffs;
    Ecs::Query m_summonQuery;
    Ecs::Query m_eventEntityQuery;
};
