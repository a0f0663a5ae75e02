/*
 * Runs the ability update in a small battle, with recording behaviours in the dispatch table, and
 * checks what each pass calls and leaves behind. Two state machines are followed side by side: the
 * unit's SpellState, which starts a cast and waits out the recovery, and the AbilityInstance,
 * which moves through BeginSpell, Spelling and Idle. A test builds settings and a caster, usually
 * requests a cast, steps the battle, then reads components and the shared call list. That list is
 * static, so tests that loop over cases on it clear it before each one.
 */
#include "battle/behaviour/AbilityUpdateSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/world/EventComponents.h"
#include "platform/engine/Log.h"
#include "tests/battle/behaviour/AbilityTestSupport.h"

namespace {

using Entry = AbilityFactory::EAbilityState;
using AState = AbilityInstance::State;
using Calls = AbilityTestBehaviours;

// A second template beside kKnight, so that one unit can carry abilities from two different
// dispatch slots.
constexpr auto kMage = EAbilityTemplateType::ArchMage_FinalSkill;

class AbilityUpdateSystemTest : public AbilityTest {
protected:
    // The base constructor has already reset the table, so these two slots are the only ones
    // filled; installing before that reset would be undone.
    AbilityUpdateSystemTest() {
        Calls::Install(kKnight);
        Calls::Install(kMage);
    }
    // Picks one unit's calls out of the shared list in the order they were made, so an index here
    // is that unit's n-th call.
    std::vector<AbilityCall> CallsOf(Entity e) {
        std::vector<AbilityCall> found;
        for (const AbilityCall& call : Calls::s_calls)
            if (call.self == e)
                found.push_back(call);
        return found;
    }
};

// A cast of a basic attack with a cast time of 0.25 s and a recovery of 0.2 s, in frames of 0.125 s;
// its behaviour finishes on its first Spelling frame.
TEST_F(AbilityUpdateSystemTest, CastTimingFrameByFrame) {
    BehaviourWorld battle;
    const auto setting = Setting(7, kKnight, [](AbilitySetting& s) {
        s.beginSpellTime = 0.25f;
        s.endSpellTime = 0.2f;
        s.costEnergy = 10.0f;
    });
    const Entity hero = Caster(battle, {setting});
    Cast(battle, hero, 7, {-5.0f, -5.0f});
    // The hook finishes the cast from inside the behaviour. The pass still records Spelling
    // because the call is logged before the hook runs; Idle shows up one pass later.
    Calls::s_onUpdate = [](AbilityInstance& instance, BaseComponentData&) {
        if (instance.isEnterSpelling)
            AbilityInstanceExtensions::Finish(instance);
    };
    // Steps of 0.125 s are exact in binary, so the sums below can be compared with plain equality.
    battle.Step(0.125f);
    // The start: cooldown 2 already less this frame's time, energy paid, heading toward (-5, -5).
    AbilityInstance instance = Ability(battle, hero, 0);
    EXPECT_EQ(instance.currentCooldown, 1.875f);
    // The caster starts with 50 energy and the setting costs 10.
    EXPECT_EQ(battle.Get<EnergyComp>(hero).point, 40.0f);
    EXPECT_FLOAT_EQ(battle.Get<EulerAngle2D>(hero).Value, 90.0f);
    EXPECT_EQ(battle.Get<SpellState>(hero).state, uint8_t(SpellState::State::Spelling));
    battle.Step(0.125f);
    const Ecs::Query spells = battle.Em().CreateQuery(Ecs::QueryDesc().All<SpellEvent>());
    ASSERT_EQ(spells.Count(), 1);
    const SpellEvent spell = battle.Get<SpellEvent>(spells.FirstEntity());
    EXPECT_EQ(spell.settingRef->id, 7);
    EXPECT_EQ(spell.self, hero);
    EXPECT_TRUE(spell.target.IsNull());
    EXPECT_EQ(spell.targetPos, float2(-5.0f, -5.0f));
    battle.Steps(3, 0.125f);
    // Five frames in: the cast time fills frames 2 and 3, and the recovery is counted in frames 4
    // and 5.
    EXPECT_TRUE(battle.Get<SharedStateComp>(hero).completed);  // 0.25 s of recovery > 0.2
    battle.Steps(2, 0.125f);
    EXPECT_TRUE(battle.IsIdle(hero));

    struct Seen {
        Entry entry;
        uint8_t state;
        bool begin, enter, exit;
        float timer;
    };
    // One row for each pass of the first six. The begin flag shows only in the first pass, the
    // enter flag in the first Spelling pass and the exit flag in the pass after the finish.
    const std::vector<Seen> expected = {
        {Entry::Init, uint8_t(AState::BeginSpell), true, false, false, 0.0f},
        {Entry::Update, uint8_t(AState::BeginSpell), false, false, false, 0.125f},
        {Entry::Update, uint8_t(AState::BeginSpell), false, false, false, 0.25f},
        // Entered Spelling at the end of the previous pass, its clock restarted there.
        {Entry::Update, uint8_t(AState::Spelling), false, true, false, 0.125f},
        {Entry::Update, uint8_t(AState::Idle), false, false, true, 0.125f},
        {Entry::Update, uint8_t(AState::Idle), false, false, false, 0.25f},
    };
    const std::vector<AbilityCall> calls = CallsOf(hero);
    // Seven steps were run but six rows are compared; the assertion keeps the loop from reading
    // past a shorter list.
    ASSERT_GE(calls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("pass " + std::to_string(i + 1));
        EXPECT_EQ(calls[i].entry, expected[i].entry);
        EXPECT_EQ(calls[i].state, expected[i].state);
        EXPECT_EQ(calls[i].isBeginSpell, expected[i].begin);
        EXPECT_EQ(calls[i].isEnterSpelling, expected[i].enter);
        EXPECT_EQ(calls[i].isExitSpelling, expected[i].exit);
        EXPECT_FALSE(calls[i].isInterrupt);
        EXPECT_EQ(calls[i].stateTimer, expected[i].timer);
    }
    instance = Ability(battle, hero, 0);
    EXPECT_EQ(instance.currentCooldown, 1.125f);  // 2 − 7 × 0.125
}

TEST_F(AbilityUpdateSystemTest, AbilityWithoutCastTimeEntersSpellingInTheFrameItStarts) {
    BehaviourWorld battle;
    const Entity hero = Caster(battle, {Setting(7, kKnight)});
    Cast(battle, hero, 7);
    battle.Step(0.125f);
    const AbilityInstance instance = Ability(battle, hero, 0);
    EXPECT_EQ(instance.state, uint8_t(AState::Spelling));
    // The enter flag is still up after the step because it is raised at the end of the pass, for
    // the behaviour to see in the next one.
    EXPECT_TRUE(instance.isEnterSpelling);
    EXPECT_EQ(instance.currentCooldown, 1.875f);
}

// Which effect stops a running cast depends on the ability type: a tie stops a basic attack but
// not a final ability, and silence does the reverse. Being able to move while casting lifts the
// stun's effect but does not help a dead unit.
TEST_F(AbilityUpdateSystemTest, InterruptRule) {
    struct Case {
        std::string name;
        NegativeEffectComp effects;
        EAbilityType type;
        bool canMoveWhenSpell;
        bool dead;
        bool stopped;
    };
    auto effects = [](uint8_t silent, uint8_t stun, uint8_t taunt, uint8_t tie) {
        NegativeEffectComp e;
        e.silentMask = silent;
        e.stunMask = stun;
        e.tauntMask = taunt;
        e.tieMask = tie;
        return e;
    };
    const std::vector<Case> cases = {
        {"free", {}, EAbilityType::FinalAbility, false, false, false},
        {"stunned", effects(0, 1, 0, 0), EAbilityType::BasicAttack, false, false, true},
        {"stunned, may move while casting", effects(0, 1, 0, 0), EAbilityType::BasicAttack, true, false,
         false},
        {"tied final ability", effects(0, 0, 0, 1), EAbilityType::FinalAbility, false, false, false},
        {"tied basic attack", effects(0, 0, 0, 1), EAbilityType::BasicAttack, false, false, true},
        {"silenced basic attack", effects(1, 0, 0, 0), EAbilityType::BasicAttack, false, false, false},
        {"silenced extra basic attack", effects(1, 0, 0, 0), EAbilityType::BasicAttackEx, false, false,
         false},
        {"silenced final ability", effects(1, 0, 0, 0), EAbilityType::FinalAbility, false, false, true},
        {"taunted other ability", effects(0, 0, 1, 0), EAbilityType::Other, false, false, true},
        {"dead, may move while casting", {}, EAbilityType::BasicAttack, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Calls::s_calls.clear();
        BehaviourWorld battle;
        const Entity hero = Caster(battle, {Setting(7, kKnight, [&](AbilitySetting& s) {
                                       s.abilityType = uint8_t(c.type);
                                       s.canMoveWhenSpell = c.canMoveWhenSpell;
                                   })});
        auto buffer = battle.Em().GetBuffer<AbilityBuffer>(hero);
        // Marked as initialised and already in Spelling, so the single step goes straight to the
        // Update entry in the middle of a cast.
        buffer[0].abilityInstance.isInit = true;
        buffer[0].abilityInstance.state = uint8_t(AState::Spelling);
        battle.Em().SetComponent(hero, c.effects);
        if (c.dead)
            battle.Em().RemoveComponent<LifeStateComp>(hero);
        battle.Step(0.125f);
        ASSERT_EQ(Calls::s_calls.size(), 1u);
        const AbilityCall call = Calls::s_calls[0];
        // The stop is seen by the behaviour in the same pass.
        EXPECT_EQ(call.isInterrupt, c.stopped);
        EXPECT_EQ(call.state, c.stopped ? uint8_t(AState::Idle) : uint8_t(AState::Spelling));
        const AbilityInstance after = Ability(battle, hero, 0);
        // Death is noted on the record and stays there, unlike the interrupt flags.
        EXPECT_EQ(after.isDead, c.dead);
        EXPECT_FALSE(after.isInterrupt);  // one frame only
        EXPECT_FALSE(after.interruptAbility);
    }
}

// Two frames are run because the first asks for the Init entry and the second for Update, which
// gives two different lines for an unfilled slot. Template 0 means no behaviour and logs nothing.
TEST_F(AbilityUpdateSystemTest, DispatchErrorsAreLoggedEveryFrameAndBookkeepingGoesOn) {
    struct Case {
        std::string name;
        uint16_t templateValue;
        std::vector<std::string> lines;  // per frame
    };
    const std::vector<Case> cases = {
        {"just past the hero range", 87, {"找不到对应的技能枚举: 87!", "找不到对应的技能枚举: 87!"}},
        {"just before the monster range",
         1000,
         {"找不到对应的技能枚举: 1000!", "找不到对应的技能枚举: 1000!"}},
        {"just past the monster range", 1022, {"找不到对应的技能枚举: 1022!", "找不到对应的技能枚举: 1022!"}},
        {"a behaviour not filled in",
         5,
         {"AbilityFactory: ability template 5 has no Init entry",
          "AbilityFactory: ability template 5 has no Update entry"}},
        {"none", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BehaviourWorld battle;
        const Entity hero = Caster(battle, {Setting(7, EAbilityTemplateType(c.templateValue))});
        Cast(battle, hero, 7);
        // Capturing starts after the setup, so the line count covers the two steps alone.
        Engine::LogCapture log;
        battle.Steps(2, 0.125f);
        const std::vector<Engine::LogEntry> entries = log->Entries();
        ASSERT_EQ(entries.size(), c.lines.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].type, Engine::LogType::Error);
            EXPECT_EQ(entries[i].line, c.lines[i]);
        }
        // The state still advances to Spelling, so a failed dispatch does not hold up the cast
        // itself.
        EXPECT_EQ(Ability(battle, hero, 0).state, uint8_t(AState::Spelling));
    }
    // Filled slots are not errors.
    EXPECT_EQ(AbilityFactory::SlotOf(1), 0);
    // Two ranges share one table without a gap: 1 to 86 lose 1, and 1001 to 1021 lose 915, so 86
    // lands on slot 85 and 1001 on slot 86.
    EXPECT_EQ(AbilityFactory::SlotOf(86), 85);
    EXPECT_EQ(AbilityFactory::SlotOf(1001), 86);
    EXPECT_EQ(AbilityFactory::SlotOf(1021), 106);
}

TEST_F(AbilityUpdateSystemTest, LevelPicksItsParameterSetAndAPastLevelTheLast) {
    struct Case {
        int sets;
        uint8_t level;
        int expected;  // the chosen set holds `index + 1` integers
    };
    // Level 5 of three sets falls back to the third, which holds three integers. With no sets at
    // all the behaviour still runs and sees an empty list.
    const std::vector<Case> cases = {{3, 0, 1}, {3, 1, 2}, {3, 5, 3}, {0, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " of " + std::to_string(c.sets));
        Calls::s_calls.clear();
        BehaviourWorld battle;
        const auto setting = m_store.Create<AbilitySetting>([&](Ecs::BlobBuilder& b, AbilitySetting& s) {
            s.id = 7;
            s.abilityTemplate = kKnight;
            std::vector<AbilityParams> sets(size_t(c.sets));
            const std::vector<int32_t> ints = {1, 2, 3};
            for (int i = 0; i < c.sets; ++i)
                sets[size_t(i)].intParams = b.Array(std::span<const int32_t>(ints.data(), size_t(i + 1)));
            s.paramsEachLevel = b.Array(std::span<const AbilityParams>(sets));
        });
        const Entity hero = Caster(battle, {setting});
        battle.Em().GetBuffer<AbilityBuffer>(hero)[0].abilityInstance.level = c.level;
        battle.Step();
        // No cast was requested; the Init pass alone is enough to show which set was handed over.
        ASSERT_EQ(Calls::s_calls.size(), 1u);
        EXPECT_EQ(Calls::s_calls[0].paramsCount, c.expected);
    }
}

TEST_F(AbilityUpdateSystemTest, AbilityMarkedForRemovalRunsDestroyOnceAndIsGone) {
    BehaviourWorld battle;
    const Entity hero = Caster(battle, {Setting(1, kKnight), Setting(2, kMage)});
    // Marked before the first pass, so the ability has never been initialised when it is taken
    // out.
    AbilityInstanceExtensions::Destory(battle.Em().GetBuffer<AbilityBuffer>(hero)[0].abilityInstance);
    battle.Steps(2);
    const std::vector<AbilityCall> calls = CallsOf(hero);
    // Last to first: ability 2's Init, ability 1's Destroy (never its Init); then ability 2 alone.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].abilityId, 2);
    EXPECT_EQ(calls[0].entry, Entry::Init);
    EXPECT_EQ(calls[1].abilityId, 1);
    EXPECT_EQ(calls[1].entry, Entry::Destroy);
    EXPECT_EQ(calls[2].abilityId, 2);
    EXPECT_EQ(calls[2].entry, Entry::Update);
    ASSERT_EQ(battle.Em().GetBuffer<AbilityBuffer>(hero).Length(), 1);
    // The remaining ability has moved down to index 0, so an index into the buffer does not
    // identify an ability across a removal.
    EXPECT_EQ(Ability(battle, hero, 0).settingRef->id, 2);
}

// Ability 2 is visited before ability 1, so the throw comes first and everything checked
// afterwards had to run in spite of it.
TEST_F(AbilityUpdateSystemTest, ThrowingBehaviourIsCaughtAroundItsEntryAndTheRestOfThePassRuns) {
    BehaviourWorld battle;
    const Entity first = Caster(battle, {Setting(1, kKnight), Setting(2, kKnight)});
    const Entity second = Caster(battle, {Setting(1, kKnight)});
    battle.Step();  // Init passes
    Calls::s_onUpdate = [first](AbilityInstance&, BaseComponentData&) {
        // A behaviour records its call before running the hook, so the last entry describes the
        // call in progress.
        if (Calls::s_calls.back().self == first && Calls::s_calls.back().abilityId == 2)
            throw std::runtime_error("behaviour failed");
    };
    Engine::LogCapture log;
    battle.Step();
    EXPECT_EQ(log->Count(Engine::LogType::Error), 1u);
    EXPECT_TRUE(log->Contains("behaviour failed"));
    // The failing caster's other ability and the next unit ran in full, bookkeeping included.
    EXPECT_EQ(CallsOf(first).size(), 4u);
    // Two default steps of 0.1 s each; the failing ability's clock below advances just as far.
    EXPECT_EQ(Ability(battle, first, 0).stateTimer, 0.2f);
    EXPECT_EQ(Ability(battle, first, 1).stateTimer, 0.2f);
    EXPECT_EQ(CallsOf(second).size(), 2u);
    EXPECT_EQ(Ability(battle, second, 0).stateTimer, 0.2f);
}

// One generator for the whole job, drawn unit by unit and each unit's abilities last to first.
TEST_F(AbilityUpdateSystemTest, BehavioursShareOneGeneratorInLoopOrderOnAnyWorkerCount) {
    // Runs the same battle on a given number of workers and returns the ability ids with their
    // draws in call order. A fixed seed makes the numbers repeatable; the fixture's destructor
    // removes the seed source again.
    auto run = [&](int workers) {
        Calls::s_calls.clear();
        BehaviourWorld battle(workers);
        Ecs::Math::Random::SetSeedSource([] { return 12345u; });
        const Entity a = Caster(battle, {Setting(1, kKnight), Setting(2, kMage)});
        const Entity b = Caster(battle, {Setting(3, kKnight), Setting(4, kMage)}, false);
        battle.Step();
        // The expected order takes unit a first, which holds only while a has the lower index.
        EXPECT_LT(a.index, b.index);
        std::vector<std::pair<int32_t, uint32_t>> draws;
        for (const AbilityCall& call : Calls::s_calls)
            draws.emplace_back(call.abilityId, call.draw);
        return draws;
    };
    // Seed 12345 advanced once on creation, then each draw reads the state and advances it.
    const std::vector<std::pair<int32_t, uint32_t>> expected = {
        {2, 3336926330u}, {1, 1697253807u}, {4, 2816511904u}, {3, 1955480042u}};
    EXPECT_EQ(run(1), expected);
    // Eight workers must give the same list as one, since splitting the units would change who
    // gets which number.
    EXPECT_EQ(run(8), expected);
}

// The spell handshake on one caster; `arrange` edits the setting and the unit before the cast.
TEST_F(AbilityUpdateSystemTest, SpellHandshakeStates) {
    using Spell = SpellState::State;
    // Each row names the ability asked for, the number of frames, and the expected state of both
    // machines. They can disagree: a unit may be in End while its ability is still Spelling,
    // because nothing here finishes the ability.
    struct Case {
        std::string name;
        std::function<void(AbilitySetting&)> setting;
        std::function<void(BehaviourWorld&, Entity)> arrange;
        int32_t castId;
        int frames;
        uint8_t spellState;
        bool completed;
        uint8_t abilityState;
    };
    auto effects = [](uint8_t stun, uint8_t taunt) {
        NegativeEffectComp e;
        e.stunMask = stun;
        e.tauntMask = taunt;
        return e;
    };
    // Makes the unit a captain holding a movement command, the pair that lets a recovery be cut
    // short.
    auto steered = [](BehaviourWorld& b, Entity e) {
        b.Em().AddComponent<CaptainTag>(e);
        b.Em().AddComponent(e, CommandComp{uint8_t(ECommandType::Movement), {1.0f, 0.0f}});
    };
    auto none = [](AbilitySetting&) {};
    auto nothing = [](BehaviourWorld&, Entity) {};
    const uint8_t idle = uint8_t(AState::Idle);
    const uint8_t spelling = uint8_t(AState::Spelling);
    // Recovery 1 s; frames of 0.1 s.
    const std::vector<Case> cases = {
        {"started, acting, recovering", none, nothing, 7, 3, uint8_t(Spell::End), false, spelling},
        {"stunned at the start", none,
         [&](BehaviourWorld& b, Entity e) { b.Em().SetComponent(e, effects(1, 0)); }, 7, 1,
         uint8_t(Spell::Begin), true, idle},
        {"ability not in the buffer", none, nothing, 99, 1, uint8_t(Spell::Begin), true, idle},
        {"cannot start: recovery still waited", none,
         [](BehaviourWorld& b, Entity e) {
             // A 5 s cooldown outlasts the three frames. The unit then passes through End without
             // casting, while a stunned unit completes at once from Begin.
             b.Em().GetBuffer<AbilityBuffer>(e)[0].abilityInstance.currentCooldown = 5.0f;
         },
         7, 3, uint8_t(Spell::End), false, idle},
        {"durative cast holds the spell state", [](AbilitySetting& s) { s.isDurativeSpell = true; }, nothing,
         7, 3, uint8_t(Spell::Spelling), false, spelling},
        {"durative cast that may move does not",
         [](AbilitySetting& s) {
             s.isDurativeSpell = true;
             s.canMoveWhenSpell = true;
         },
         nothing, 7, 3, uint8_t(Spell::End), false, spelling},
        {"steered captain cuts the recovery", none, steered, 7, 2, uint8_t(Spell::End), true, spelling},
        {"taunted steered captain waits", none,
         [&](BehaviourWorld& b, Entity e) {
             // Identical to the steered captain but for the taunt, so the uncut recovery can be
             // put down to that alone.
             steered(b, e);
             b.Em().SetComponent(e, effects(0, 1));
         },
         7, 3, uint8_t(Spell::End), false, spelling},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BehaviourWorld battle;
        const Entity hero = Caster(battle, {Setting(7, kKnight, [&](AbilitySetting& s) {
                                       s.endSpellTime = 1.0f;
                                       c.setting(s);
                                   })});
        c.arrange(battle, hero);
        Cast(battle, hero, c.castId, {0.0f, -5.0f});  // its own position: the heading stays
        // Set after the cast request; aiming at its own position gives no direction to turn to, so
        // 33 must survive.
        battle.Em().SetComponent(hero, EulerAngle2D{33.0f});
        battle.Steps(c.frames);
        EXPECT_EQ(battle.Get<SpellState>(hero).state, c.spellState);
        EXPECT_EQ(battle.Get<SharedStateComp>(hero).completed, c.completed);
        EXPECT_EQ(Ability(battle, hero, 0).state, c.abilityState);
        EXPECT_EQ(battle.Get<EulerAngle2D>(hero).Value, 33.0f);
    }
}

// Pins the comparison as strictly greater: at 0.25 of 0.25 s the unit still waits, and the next
// frame, at 0.375, completes it.
TEST_F(AbilityUpdateSystemTest, RecoveryCountsFromTheFrameTheSpellStateEnds) {
    BehaviourWorld battle;
    const Entity hero =
        Caster(battle, {Setting(7, kKnight, [](AbilitySetting& s) { s.endSpellTime = 0.25f; })});
    Cast(battle, hero, 7);
    battle.Step(0.125f);  // started; acting from the next frame
    battle.Step(0.125f);  // End: 0.125
    battle.Step(0.125f);  // 0.25, not above 0.25
    EXPECT_FALSE(battle.Get<SharedStateComp>(hero).completed);
    EXPECT_EQ(battle.Get<SpellState>(hero).timer, 0.25f);
    battle.Step(0.125f);
    EXPECT_TRUE(battle.Get<SharedStateComp>(hero).completed);
}

}  // namespace
