#include "battle/abilities/DrainLinks.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/battle/abilities/StoredEntityHarness.h"

namespace {

using T = EAbilityTemplateType;
using float2 = Ecs::Math::float2;

constexpr float2 kMonster{0.0f, -6.0f};

// A monster of the enemy side with 200 maximum life, at 50, draining with links of `links`: a cast of
// 3.5 s, ticks every second striking (1, 0, 0) and healing a tenth of its maximum life, link effect 5,
// hit effect 6.
class DrainLinksTest : public StoredEntityHarness {
protected:
    Entity Monster(int links) {
        const Entity monster = StoringCaster<EnemyForcesTag>(kMonster);
        PropertyComp property = m_battle.Get<PropertyComp>(monster);
        property.finalProperty.maxLife = 200.0f;
        m_battle.Em().SetComponent(monster, property);
        m_battle.Em().SetComponent(monster, LifeStateComp{200.0f, 50.0f});
        Setting(1021, T::Monster_DurativeLink, {{3.5f, 1.0f, 0.1f, 1.0f}, {links}, {5, 6}, {}});
        return monster;
    }
    Entity Hero(float2 pos) {
        const Entity hero = Target<FriendForcesTag>(pos);
        m_battle.Em().SetComponent(hero, LifeStateComp{1000.0f, 1000.0f});
        return hero;
    }
    // Each link's target and proof by index, in storage order.
    std::vector<std::pair<int, Entity>> Targets() { return Of(EStorageUseType::CacheEntity); }
    std::vector<std::pair<int, Entity>> Proofs() { return Of(EStorageUseType::LivingProof); }
    std::vector<std::pair<int, Entity>> Of(EStorageUseType useType) {
        std::vector<std::pair<int, Entity>> found;
        for (const StorageData& entry : Mine())
            if (entry.useType == uint8_t(useType))
                found.emplace_back(entry.srcData.index, entry.entity);
        return found;
    }
    std::vector<Entity> Victims() {
        std::vector<Entity> victims;
        for (const DamageEvent& damage : Records<DamageEvent>())
            victims.push_back(damage.victim);
        return victims;
    }
};

// Enemies are linked in table order, skipping the dead and the unsensed, up to ip0 (one at least): the
// target at once, its proof through the commands, and a link effect from the monster to it living as
// long as the proof.
TEST_F(DrainLinksTest, LinksTheFirstLivingEnemies) {
    const Entity monster = Monster(2);
    const Entity dead = Hero(kMonster + float2(1.0f, 0.0f));
    m_battle.Em().SetComponent(dead, LifeStateComp{1000.0f, 0.0f});
    const Entity a = Hero(kMonster + float2(2.0f, 0.0f));
    const Entity unsensed = Hero(kMonster + float2(3.0f, 0.0f));
    m_battle.Em().AddComponent<NoSenseTag>(unsensed);
    const Entity b = Hero(kMonster + float2(4.0f, 0.0f));
    Hero(kMonster + float2(5.0f, 0.0f));  // one too many
    AbilityInstance instance = Spelling(true, 0.25f);
    Frame(instance, 0.25f);

    using Links = std::vector<std::pair<int, Entity>>;
    EXPECT_EQ(Targets(), (Links{{1, a}, {2, b}}));
    const Links proofs = Proofs();
    ASSERT_EQ(proofs.size(), 2u);
    std::vector<SpawnEffectEvent> effects = Effects();
    ASSERT_EQ(effects.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(proofs[i].first, i + 1);
        EXPECT_TRUE(m_battle.Em().HasComponent<LivingProof>(proofs[i].second));
        const SpawnEffectEvent& link = effects[0].end == (i == 0 ? a : b) ? effects[0] : effects[1];
        EXPECT_EQ(link.id, 5);
        EXPECT_EQ(link.point, kMonster);
        EXPECT_TRUE(link.isLinkEffect);
        EXPECT_EQ(link.start, monster);
        EXPECT_EQ(link.end, i == 0 ? a : b);
        EXPECT_EQ(link.recycleType, uint8_t(EEffectRecycleType::DependOnEntity));
        EXPECT_EQ(link.dependency, proofs[i].second);
        EXPECT_EQ(link.color, Ecs::Math::float4(0.0f, 0.0f, 0.0f, 0.0f));
    }
    EXPECT_TRUE(Victims().empty()) << "the entering tick finds no complete link";
}

TEST_F(DrainLinksTest, NoLinksAskedStillLinksOneButNeverTicks) {
    Monster(0);
    const Entity a = Hero(kMonster + float2(2.0f, 0.0f));
    Hero(kMonster + float2(3.0f, 0.0f));
    AbilityInstance instance = Spelling(true, 0.25f);
    Frame(instance, 0.25f);
    EXPECT_EQ(Targets(), (std::vector<std::pair<int, Entity>>{{1, a}}));
    Frame(instance, 1.0f);
    EXPECT_TRUE(Victims().empty());
    EXPECT_EQ(Count<HealEvent>(), 0);
}

// Ticks fall on the thresholds 0, 1, 2, 3 (the first in the entering frame, before the proofs exist),
// each link striking its target and healing the monster by 20 with the hit effect on the target; the
// cast finishes at 3.5.
TEST_F(DrainLinksTest, TicksEverySecondUntilTheCastEnds) {
    const Entity monster = Monster(2);
    const Entity a = Hero(kMonster + float2(2.0f, 0.0f));
    const Entity b = Hero(kMonster + float2(0.0f, 3.0f));
    AbilityInstance instance = Spelling(true, 0.25f);
    int ticks = 0;
    for (int frame = 1; frame <= 14; ++frame) {
        const float stateTimer = 0.25f * float(frame);
        SCOPED_TRACE(stateTimer);
        const float lifeBefore = m_battle.Life(monster);
        Frame(instance, stateTimer);
        const bool ticking = frame == 4 || frame == 8 || frame == 12;
        ticks += ticking ? 1 : 0;
        EXPECT_EQ(Victims(), ticking ? (std::vector<Entity>{a, b}) : std::vector<Entity>{});
        const std::vector<HealEvent> heals = Records<HealEvent>();
        ASSERT_EQ(heals.size(), ticking ? 2u : 0u);
        for (const HealEvent& heal : heals) {
            EXPECT_EQ(heal.doctor, monster);
            EXPECT_EQ(heal.patient, monster);
            EXPECT_FLOAT_EQ(heal.healPoint, 20.0f);
            EXPECT_EQ(heal.srcData.index, 0);
        }
        if (ticking) {
            EXPECT_FLOAT_EQ(heals[0].rawLife, lifeBefore);
            EXPECT_FLOAT_EQ(heals[1].rawLife, lifeBefore + 20.0f);
            std::vector<float2> points;
            for (const SpawnEffectEvent& effect : Effects()) {
                EXPECT_EQ(effect.id, 6);
                EXPECT_EQ(effect.recycleType, uint8_t(EEffectRecycleType::EndAnimation));
                points.push_back(effect.point);
            }
            EXPECT_EQ(points.size(), 2u);
        }
        EXPECT_EQ(instance.finishAbility, frame == 14);
    }
    EXPECT_EQ(ticks, 3);
    EXPECT_FLOAT_EQ(m_battle.Life(monster), 170.0f);
    EXPECT_LT(m_battle.Life(a), 1000.0f);
}

// A missed blow still heals the monster by the same amount.
TEST_F(DrainLinksTest, AMissStillHeals) {
    const Entity monster = Monster(1);
    PropertyComp property = m_battle.Get<PropertyComp>(monster);
    property.finalProperty.hitRate = 0.0f;  // hits one blow in five
    m_battle.Em().SetComponent(monster, property);
    Hero(kMonster + float2(2.0f, 0.0f));
    uint32_t seed = 1;
    while (Ecs::Math::Random(seed).NextFloat() < 0.2f)
        ++seed;
    AbilityInstance instance = Spelling(true, 0.25f);
    Frame(instance, 0.25f);
    Frame(instance, 1.0f, seed);
    EXPECT_EQ(Count<MissEvent>(), 1);
    EXPECT_TRUE(Victims().empty());
    const std::vector<HealEvent> heals = Records<HealEvent>();
    ASSERT_EQ(heals.size(), 1u);
    EXPECT_FLOAT_EQ(heals[0].healPoint, 20.0f);
    EXPECT_FLOAT_EQ(m_battle.Life(monster), 70.0f);
}

// A target that has lost its life (died) loses its link at the next tick: both entries go, the proof
// and with it the link effect, the unit itself stays, and the monster is not healed for it.
TEST_F(DrainLinksTest, ADeadTargetLosesItsLink) {
    Monster(2);
    const Entity a = Hero(kMonster + float2(2.0f, 0.0f));
    const Entity b = Hero(kMonster + float2(0.0f, 3.0f));
    AbilityInstance instance = Spelling(true, 0.25f);
    Frame(instance, 0.25f);
    const Entity proofOfA = Proofs()[0].second;
    Frame(instance, 1.0f);
    m_battle.Em().RemoveComponent<LifeStateComp>(a);
    Frame(instance, 2.0f);
    EXPECT_EQ(Victims(), std::vector<Entity>{b});
    EXPECT_EQ(Count<HealEvent>(), 1);
    EXPECT_FALSE(Exists(proofOfA));
    EXPECT_TRUE(Exists(a));
    EXPECT_EQ(Targets(), (std::vector<std::pair<int, Entity>>{{2, b}}));
    EXPECT_EQ(Proofs().size(), 1u);
}

// The links of a cast go when it ends, so the next cast links afresh and ticks its own targets, not the
// earlier ones of the same index.
TEST_F(DrainLinksTest, ASecondCastTicksItsOwnLinks) {
    Monster(2);
    const Entity a = Hero(kMonster + float2(2.0f, 0.0f));
    const Entity b = Hero(kMonster + float2(0.0f, 3.0f));
    const Entity c = Hero(kMonster + float2(0.0f, 4.0f));
    AbilityInstance instance = Spelling(true, 0.25f);
    Frame(instance, 0.25f);
    Frame(instance, 3.5f);
    ASSERT_TRUE(instance.finishAbility);
    const std::vector<std::pair<int, Entity>> firstProofs = Proofs();
    EndCast(instance, false);
    EXPECT_TRUE(Mine().empty());
    for (const auto& proof : firstProofs)
        EXPECT_FALSE(Exists(proof.second));

    m_battle.Em().AddComponent<NoSenseTag>(a);
    instance = Spelling(true, 0.25f);
    Frame(instance, 0.25f);
    EXPECT_EQ(Targets(), (std::vector<std::pair<int, Entity>>{{1, b}, {2, c}}));
    Frame(instance, 1.0f);
    EXPECT_EQ(Victims(), (std::vector<Entity>{b, c}));
}

}  // namespace
