/*
 * Moves and fills the HP and MP bars and recolours monsters. OnCreate declares the four queries
 * and OnStep runs one job over each, every job taking Dependency() from the one before and leaving
 * its own handle there. Both bar jobs first go through PlaceBar, whose answer decides whether the
 * fill is touched in this frame. The two monster jobs share kDeadColor and one easing share; which
 * of them handles a monster depends on whether it still has LifeStateComp.
 */
#include "battle/presentation/HPBarSystem.h"

#include <algorithm>

#include "battle/world/BattleFlags.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/PresentationComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/BufferLookup.h"
#include "platform/ecs/ComponentLookup.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/Jobs.h"

using Ecs::Entity;
using Ecs::Math::float3;
using Ecs::Math::float4;

namespace {

// The tint at zero life and the one dead monsters go on easing toward, so the colour does not jump
// when LifeStateComp goes.
constexpr float3 kDeadColor(1.0f, 0.5f, 0.5f);

// Places the bar at `offset` above its carrier, or parks it while the carrier is off screen; false when
// the bar is not on screen with its carrier and nothing more is to be done for it this frame.
bool PlaceBar(Entity bar, Entity carrier, float offset,
              const Ecs::ComponentLookup<Ecs::Translation>& positions,
              const Ecs::ComponentLookup<OutOfScreenTag>& offScreen) {
    // The indexing below needs the component, so a bar without a position is turned away first.
    if (!positions.HasComponent(bar))
        return false;
    // A reference, not a copy: the assignments below move the bar itself.
    Ecs::Translation& own = positions[bar];
    if (offScreen.HasComponent(carrier)) {
        // Only x and y are parked. z stays the bar's own, so it comes back at the same depth.
        own.Value = float3(HPBarSystem::kParkingPosition, HPBarSystem::kParkingPosition, own.Value.z);
        return false;
    }
    Ecs::Translation at;
    if (!positions.TryGetComponent(carrier, at))
        return false;  // the unit is gone: the bar stays where it was
    // A carrier at y 3 with an offset of 1.5 puts the bar at y 4.5; the carrier's z is not taken
    // over.
    own.Value = float3(at.Value.x, at.Value.y + offset, own.Value.z);
    return true;
}

// Drops alpha, which the tint jobs do not ease but set outright.
float3 Rgb(const float4& color) {
    return float3(color.x, color.y, color.z);
}

}  // namespace

void HPBarSystem::OnCreate() {
    m_hpBarQuery = DeclareQuery(Ecs::QueryDesc().All<HpBarComp, MaterialPercent, MaterialShieldPercent>());
    m_mpBarQuery = DeclareQuery(Ecs::QueryDesc().All<MpBarComp, MaterialPercent>());
    m_livingMonsterQuery =
        DeclareQuery(Ecs::QueryDesc().All<LifeStateComp, EnemyForcesTag, MonsterTag, MaterialMulColor>());
    // Excluding LifeStateComp keeps this query apart from the living one, so no monster is
    // coloured by both jobs in a frame.
    m_deadMonsterQuery = DeclareQuery(
        Ecs::QueryDesc().All<EnemyForcesTag, MonsterTag, MaterialMulColor>().None<LifeStateComp>());
}

void HPBarSystem::OnStep(float deltaTime) {
    Ecs::EntityManager& em = GetEntityManager();
    Ecs::Jobs& jobs = GetJobs();
    // At most the whole way in one step: a long frame does not overshoot.
    const float k = std::min(kBarEaseRate * deltaTime, 1.0f);
    // The one lookup taken for writing, since PlaceBar moves the bars through it; the others here
    // are read only.
    const auto positions = em.GetComponentLookup<Ecs::Translation>();
    const auto offScreen = em.GetComponentLookup<OutOfScreenTag>(true);
    const auto offsets = em.GetComponentLookup<CommonData>(true);
    const auto lives = em.GetComponentLookup<LifeStateComp>(true);
    const auto shields = em.GetBufferLookup<ShieldBuffer>(true);
    const auto energies = em.GetComponentLookup<EnergyComp>(true);

    // One worker each: they read the carriers' positions through the lookup they write the bars' with.
    Dependency() = jobs.ForEach<HpBarComp, MaterialPercent, MaterialShieldPercent>(
        "HPBarJob", m_hpBarQuery, Ecs::EntityJobMode::SingleWorker,
        [&](Entity bar, int, HpBarComp& hp, MaterialPercent& fill, MaterialShieldPercent& shield) {
            CommonData offset;
            // The result is not checked: a carrier without CommonData does not keep its bar from
            // being placed.
            offsets.TryGetComponent(hp.carrier, offset);
            LifeStateComp life;
            // PlaceBar stands first because it does the moving: a carrier that has a position but
            // no life still takes its bar along, with the old fill left showing.
            if (!PlaceBar(bar, hp.carrier, offset.hpBarOffset, positions, offScreen) ||
                !lives.TryGetComponent(hp.carrier, life))
                return;
            // Negated so that a maximum that is not a number also ends here. The bar then shows
            // full and without shield, while hp.percent keeps its value for later easing.
            if (!(life.maxLife > 0.0f)) {
                fill.Value = 1.0f;
                shield.Value = 0.0f;
                return;
            }
            // Closes the share k of the remaining gap. At 0.02 s k is 0.2, so a bar at 1.0 whose
            // unit has half its life goes to 0.9, then to 0.82.
            hp.percent += (life.currentLife / life.maxLife - hp.percent) * k;
            fill.Value = hp.percent;
            float shieldSum = 0.0f;
            Ecs::DynamicBuffer<ShieldBuffer> held;
            if (shields.TryGetBuffer(hp.carrier, held)) {
                for (int i = 0; i < held.Length(); ++i)
                    shieldSum += held[i].shieldData.value;
            }
            // Measured against the maximum life, not against the shields' own size, and not eased:
            // shields of 30 and 20 on a maximum of 200 give 0.25. A carrier without the buffer
            // gets 0.
            shield.Value = shieldSum / life.maxLife;
        },
        Dependency());
    Dependency() = jobs.ForEach<MpBarComp, MaterialPercent>(
        "MPBarJob", m_mpBarQuery, Ecs::EntityJobMode::SingleWorker,
        [&](Entity bar, int, MpBarComp& mp, MaterialPercent& fill) {
            CommonData offset;
            offsets.TryGetComponent(mp.carrier, offset);
            if (!PlaceBar(bar, mp.carrier, offset.mpBarOffset, positions, offScreen))
                return;
            EnergyComp energy;
            // Without energy or a positive maximum the bar shows empty, where the HP bar would
            // show full. mp.percent is left alone and easing resumes from it.
            if (energies.TryGetComponent(mp.carrier, energy) && energy.maxPoint > 0.0f) {
                mp.percent += (energy.point / energy.maxPoint - mp.percent) * k;
                fill.Value = mp.percent;
            } else {
                fill.Value = 0.0f;
            }
        },
        Dependency());
    // Stands after the bar jobs on purpose: moving it up would freeze the bars in a pause as well.
    if (BattleFlags::GamePaused())
        return;

    // A frame of 0.25 s or longer reaches the target tint at once.
    const float j = std::min(kTintEaseRate * deltaTime, 1.0f);
    Dependency() = jobs.ForEach<LifeStateComp, MaterialMulColor>(
        "MonsterTintJob", m_livingMonsterQuery, Ecs::EntityJobMode::Parallel,
        [j](const LifeStateComp& life, MaterialMulColor& color) {
            // Stays plain white, with no easing, for a monster whose maximum life is not above
            // zero.
            float3 rgb(1.0f, 1.0f, 1.0f);
            if (life.maxLife > 0.0f) {
                const float r = life.currentLife / life.maxLife;
                // Blends from kDeadColor at no life to white at full life: at half life the target
                // is (1, 0.75, 0.75).
                const float3 target = kDeadColor + (float3(1.0f, 1.0f, 1.0f) - kDeadColor) * r;
                rgb = Rgb(color.Value) + (target - Rgb(color.Value)) * j;
            }
            // Alpha is written as 1 in each run, which undoes the 0 of the fade job should the
            // monster have life again.
            color.Value = float4(rgb.x, rgb.y, rgb.z, 1.0f);
        },
        Dependency());
    Dependency() = jobs.ForEach<MaterialMulColor>(
        "MonsterFadeJob", m_deadMonsterQuery, Ecs::EntityJobMode::Parallel,
        [j](MaterialMulColor& color) {
            const float3 rgb = Rgb(color.Value) + (kDeadColor - Rgb(color.Value)) * j;
            // Alpha drops to 0 in a single step; only the red tint is eased on from where the
            // living job left it.
            color.Value = float4(rgb.x, rgb.y, rgb.z, 0.0f);
        },
        Dependency());
}
