/*
 * Runs the counter mark ability frame by frame in a harness battle and checks what it does to
 * buffs, life, bursts and effects. A test sets up the caster with Herald, places units and hands
 * out buffs with Give, then Frame supplies the damage records and Run updates the ability and
 * plays the result back. Assertions on the world come after Run, and Frame has to precede each Run
 * because the ability reacts to the records of that frame. One half of the tests covers detonating
 * marks, the other placing them.
 */
#include "battle/abilities/CounterMarks.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/battle/abilities/AbilityHarness.h"

namespace {

using T = EAbilityTemplateType;
using float2 = Ecs::Math::float2;

constexpr int32_t kEmpowering = 20;
constexpr int32_t kMark = 21;
constexpr int32_t kHeraldId = 43;
// The default source of a hand-written hit. Its id 99 differs from kHeraldId, so such a hit is not
// taken for the herald's own, which never marks.
constexpr SourceData kOtherAbility{uint8_t(EFromType::Ability), 99, 0};

// A light herald whose every qualifying hit marks (fp0 1) and whose detonation strikes (1, 0, 0) in radius
// 1.5 with effect 5; the damage records of the previous frame are written into the hub's buffer by hand.
class CounterMarksTest : public AbilityHarness {
protected:
    CounterMarksTest() {
        Buff(kEmpowering);
        Buff(kMark);
    }

    // Only the element is changed in the caster's property. A markChance of 1 or 0 makes marking
    // certain or impossible, so no test hangs on a random draw.
    Entity Herald(uint8_t element, float markChance = 1.0f) {
        const Entity hero = Caster({0.0f, 0.0f});
        PropertyComp property = m_battle.Get<PropertyComp>(hero);
        property.finalProperty.elementType = element;
        m_battle.Em().SetComponent(hero, property);
        Setting(kHeraldId, T::LightHerald_FinalSkill,
                {{markChance, 0.0f, 1.0f, 0.0f, 1.5f}, {kEmpowering, kMark}, {5}, {}});
        return hero;
    }
    // buffId must be one the constructor registered, since the setting is looked up in m_buffs.
    // With valid false the buff stays in the buffer but is interrupted, and Marks reports it as
    // false.
    void Give(Entity unit, int32_t buffId, bool valid = true) {
        BuffInstance buff;
        m_buffs.TryGetValue(buffId, buff.settingRef);
        buff.isInterrupt = !valid;
        m_battle.Em().GetBuffer<BuffBuffer>(unit).Add(BuffBuffer{buff});
    }
    // Starts the frame; the records are those the hub would have gathered from the last one.
    void Frame(std::initializer_list<DamageEvent> records) {
        Data();
        const auto buffer = m_battle.Em().GetBuffer<DamageEventBuffer>(m_battle.EventEntity());
        for (const DamageEvent& record : records)
            buffer.Add(DamageEventBuffer{record});
    }
    // The record only tells the ability that a hit happened; it takes no life from the victim. A
    // life below 100 after Run therefore comes from a detonation.
    static DamageEvent Hit(Entity murder, Entity victim, uint8_t element, SourceData source = kOtherAbility) {
        DamageEvent e;
        e.murder = murder;
        e.victim = victim;
        e.damage = 1.0f;
        e.elementType = element;
        e.srcData = source;
        return e;
    }
    // The default instance stands for an idle ability, Spelling() for a cast. The updated copy is
    // returned so that a test can read finishAbility.
    AbilityInstance Run(AbilityInstance instance = {}) {
        Update(instance);
        Play();
        return instance;
    }
    // One flag per mark in buffer order, other buffs skipped. An empty result means the unit was
    // never marked, while {false} means it has a mark that is used up or interrupted.
    std::vector<bool> Marks(Entity unit) {
        std::vector<bool> valid;
        for (const BuffInstance& buff : Buffs(unit))
            if (buff.settingRef.Value().id == kMark)
                valid.push_back(buff.IsValid());
        return valid;
    }
};

struct CounterCase {
    uint8_t element, counter;
};

// The casts to int matter: a uint8_t would be streamed as a character.
void PrintTo(const CounterCase& c, std::ostream* os) {
    *os << int(c.element) << " countered by " << int(c.counter);
}

class ACounterElementTest : public CounterMarksTest, public ::testing::WithParamInterface<CounterCase> {};

// Of five marked victims, each hit by a third unit with another element, only the one hit with the
// countering element detonates, consuming its first valid mark and no more: the blast strikes round it,
// leaves a burst there and shows the effect. The ability is idle.
TEST_P(ACounterElementTest, OnlyTheCounteringElementDetonatesAMark) {
    const CounterCase& c = GetParam();
    const Entity hero = Herald(c.element);
    const Entity stranger = Target<FriendForcesTag>({0.0f, -5.0f});
    std::vector<Entity> victims;
    for (int element = 1; element <= 5; ++element) {
        // Victims stand at x = -6, -3, 0, 3 and 6. Being 3 apart with a blast radius of 1.5, a
        // detonation at one does not reach its neighbours.
        victims.push_back(Target({-9.0f + 3.0f * float(element), 3.0f}));
        // The interrupted mark comes first, so that a detonation has to pass over it to find a
        // valid one.
        Give(victims.back(), kMark, false);
        Give(victims.back(), kMark);
        Give(victims.back(), kMark);
    }
    // Uses the same expression as the victims' placement, so the exact comparisons with the burst
    // and effect positions hold.
    const float2 at(-9.0f + 3.0f * float(c.counter), 3.0f);
    const Entity near = Target(at + float2(1.2f, 0.0f));
    Frame({Hit(stranger, victims[0], 1), Hit(stranger, victims[1], 2), Hit(stranger, victims[2], 3),
           Hit(stranger, victims[3], 4), Hit(stranger, victims[4], 5)});
    const AbilityInstance instance = Run();
    EXPECT_FALSE(instance.finishAbility);
    for (int element = 1; element <= 5; ++element) {
        SCOPED_TRACE(element);
        const bool detonated = element == c.counter;
        // With element 1 countered by 3, victims[2] ends as {false, false, true} and the other
        // four as {false, true, true}.
        EXPECT_EQ(Marks(victims[element - 1]), (std::vector<bool>{false, !detonated, true}));
        EXPECT_EQ(m_battle.Life(victims[element - 1]) < 100.0f, detonated);
    }
    EXPECT_LT(m_battle.Life(near), 100.0f);
    // The marked victim and its neighbour make two. Misses are counted as well, so a strike aimed
    // at a third unit would show even if it failed to hit.
    EXPECT_EQ(Count<DamageEvent>() + Count<MissEvent>(), 2);
    ASSERT_EQ(Count<BurstLinkageTag>(), 1);
    const Entity burst = m_battle.All<BurstLinkageTag>()[0];
    EXPECT_EQ(m_battle.Get<Ecs::Translation>(burst).Value.xy(), at);
    EXPECT_EQ(m_battle.Get<OwnerComp>(burst).owner, hero);
    // The burst carries the herald's element, not that of the hit which set it off.
    EXPECT_EQ(m_battle.Get<PropertyComp>(burst).finalProperty.elementType, c.element);
    const std::vector<SpawnEffectEvent> effects = Effects();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].id, 5);
    EXPECT_EQ(effects[0].point, at);
}

// Elements 1, 2 and 3 counter one another in a ring, while 4 and 5 counter each other.
INSTANTIATE_TEST_SUITE_P(CounterMarks, ACounterElementTest,
                         ::testing::Values(CounterCase{1, 3}, CounterCase{2, 1}, CounterCase{3, 2},
                                           CounterCase{4, 5}, CounterCase{5, 4}),
                         [](const auto& info) { return "Element" + std::to_string(info.param.element); });

TEST_F(CounterMarksTest, AVictimWithOnlyAnInterruptedMarkDoesNotDetonate) {
    Herald(1);
    const Entity victim = Target({3.0f, 0.0f});
    Give(victim, kMark, false);
    // Element 3 does counter the herald's 1, so the interrupted mark is all that prevents a
    // detonation.
    Frame({Hit(victim, victim, 3)});
    Run();
    EXPECT_EQ(m_battle.Life(victim), 100.0f);
    EXPECT_EQ(Count<BurstLinkageTag>(), 0);
    EXPECT_TRUE(Effects().empty());
}

struct MarkingCase {
    const char* name;
    // interrupted has an effect only together with empowered, as otherwise no buff is given.
    bool empowered, interrupted;
    float chance;
    bool marks;
};

void PrintTo(const MarkingCase& c, std::ostream* os) {
    *os << c.name;
}

class AMarkingTest : public CounterMarksTest, public ::testing::WithParamInterface<MarkingCase> {};

// Only while the caster holds a valid empowering buff do its hits and its summons' hits from other sources
// mark their living victims, each at the chance fp0, in the plain form.
TEST_P(AMarkingTest, MarksTheVictimsOfTheEmpoweredCasterAndItsSummons) {
    const MarkingCase& c = GetParam();
    const Entity hero = Herald(1, c.chance);
    if (c.empowered)
        Give(hero, kEmpowering, !c.interrupted);
    const Entity summon = m_battle.Carrier<FriendForcesTag>({0.0f, 1.0f}, hero);
    const Entity stranger = Target<FriendForcesTag>({0.0f, 5.0f});
    const Entity byHero = Target({3.0f, 0.0f});
    const Entity bySummon = Target({3.0f, 2.0f});
    const Entity byStranger = Target({3.0f, 4.0f});
    const Entity byThisAbility = Target({3.0f, -2.0f});
    // Has a position, a side and a buff buffer but no life. The buffer gives a mark somewhere to
    // go, so finding it empty shows that the unit was passed over.
    const Entity lifeless =
        m_battle.Em().CreateEntity(Ecs::Archetype::Of<Ecs::Translation, EnemyForcesTag>());
    m_battle.Em().AddBuffer<BuffBuffer>(lifeless);
    Frame({Hit(hero, byHero, 1), Hit(summon, bySummon, 1), Hit(stranger, byStranger, 1),
           Hit(hero, byThisAbility, 1, {uint8_t(EFromType::Ability), kHeraldId, 0}), Hit(hero, lifeless, 1)});
    Run();
    for (const Entity e : {byHero, bySummon}) {
        const std::vector<BuffInstance> buffs = Buffs(e);
        ASSERT_EQ(buffs.size(), c.marks ? 1u : 0u);
        if (!c.marks)
            continue;
        EXPECT_EQ(buffs[0].settingRef.Value().id, kMark);
        // The summon's victim must also name the hero as source, not the summon.
        EXPECT_EQ(buffs[0].buffSrc, hero);
        EXPECT_EQ(buffs[0].srcData.id, kHeraldId);
        EXPECT_EQ(buffs[0].elementType, 0) << "plain";
    }
    EXPECT_TRUE(Buffs(byStranger).empty());
    EXPECT_TRUE(Buffs(byThisAbility).empty());
    EXPECT_TRUE(Buffs(lifeless).empty());
    EXPECT_EQ(Count<BurstLinkageTag>(), 0) << "water's hits do not detonate its marks";
}

INSTANTIATE_TEST_SUITE_P(CounterMarks, AMarkingTest,
                         ::testing::Values(MarkingCase{"Empowered", true, false, 1.0f, true},
                                           MarkingCase{"EmpoweringInterrupted", true, true, 1.0f, false},
                                           MarkingCase{"NotEmpowered", false, false, 1.0f, false},
                                           MarkingCase{"NoChance", true, false, 0.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The cast empowers the caster and finishes; its detonation's hits come back in the next frame's records
// and mark no one, though the caster is empowered by then.
TEST_F(CounterMarksTest, TheCastEmpowersAndTheDetonationsOwnHitsNeverMark) {
    const Entity hero = Herald(4);
    const Entity victim = Target({3.0f, 0.0f});
    const Entity near = Target({4.2f, 0.0f});
    Give(victim, kMark);
    // The hero deals this hit in the very frame of the cast, yet the victim gains no new mark: the
    // empowering buff does not count for the records of that frame.
    Frame({Hit(hero, victim, 5)});
    EXPECT_TRUE(Run(Spelling()).finishAbility);
    ASSERT_EQ(Buffs(hero).size(), 1u);
    EXPECT_EQ(Buffs(hero)[0].settingRef.Value().id, kEmpowering);
    EXPECT_EQ(Buffs(hero)[0].buffSrc, hero);
    EXPECT_EQ(Marks(victim), std::vector<bool>{false});
    Frame({});
    // Makes sure the blast's hits on victim and near really are in this frame's records; without
    // them the checks for missing marks below would prove nothing.
    ASSERT_GE(m_data.allDamageBuffer.Length(), 2);
    EXPECT_EQ(m_data.allDamageBuffer[0].eventData.srcData.id, kHeraldId);
    Run();
    EXPECT_EQ(Marks(victim), std::vector<bool>{false});
    EXPECT_TRUE(Marks(near).empty());
}

// No counter element: neither marks nor detonations, logged once; the cast still empowers and finishes.
TEST_F(CounterMarksTest, AnElementWithoutACounterSkipsMarksAndDetonations) {
    const Entity hero = Herald(0);
    // Empowered and with a mark chance of 1, the hero would mark the victim if its element had a
    // counter.
    Give(hero, kEmpowering);
    const Entity victim = Target({3.0f, 0.0f});
    Give(victim, kMark);
    // Two frames are needed to show that the error is logged once and not per frame; hits of all
    // five elements rule out a detonation by any of them.
    for (int frame = 0; frame < 2; ++frame) {
        Frame({Hit(hero, victim, 1), Hit(hero, victim, 2), Hit(hero, victim, 3), Hit(hero, victim, 4),
               Hit(hero, victim, 5)});
        Run();
    }
    EXPECT_EQ(Marks(victim), std::vector<bool>{true});
    EXPECT_EQ(m_battle.Life(victim), 100.0f);
    EXPECT_EQ(m_log->Count(Engine::LogType::Error), 1u);
    EXPECT_TRUE(m_log->Contains("未知参数: 0"));
    Frame({});
    EXPECT_TRUE(Run(Spelling()).finishAbility);
    // The hero already held the buff from the start, so a cast that added a second one would give
    // 2 here.
    EXPECT_EQ(Buffs(hero).size(), 1u) << "refreshed";
}

}  // namespace
