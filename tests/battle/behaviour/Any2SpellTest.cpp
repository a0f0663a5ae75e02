#include "battle/behaviour/Any2Spell.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/battle/behaviour/AbilityTestSupport.h"

namespace {

using Ecs::Entity;
using Ecs::Math::float2;
using Target = EAbilitySpellTarget;
using Condition = EAbilitySpellCondition;

class Any2SpellTest : public AbilityTest {
protected:
    // A ready ability of `type` with range 5 and the given priority entries, without a behaviour.
    Ecs::BlobRef<AbilitySetting> Ability(int32_t id, EAbilityType type,
                                         std::vector<AbilitySpellData> priority,
                                         const std::function<void(AbilitySetting&)>& edit = {}) {
        return m_store.Create<AbilitySetting>([&](Ecs::BlobBuilder& b, AbilitySetting& s) {
            s.id = id;
            s.abilityType = uint8_t(type);
            s.spellRange = 5.0f;
            s.endSpellTime = 10.0f;
            s.priorityCheckArr = b.Array(std::span<const AbilitySpellData>(priority));
            if (edit)
                edit(s);
        });
    }
    void Hurt(BehaviourWorld& battle, Entity e, float fraction) {
        battle.Em().SetComponent(e, LifeStateComp{100.0f, 100.0f * fraction});
    }
    // The cast the unit has started, after the frame that decided it and the playback.
    bool Casts(BehaviourWorld& battle, Entity e, SpellState& spell) {
        battle.Steps(2);
        if (!battle.Has<SpellState>(e))
            return false;
        spell = battle.Get<SpellState>(e);
        return true;
    }
};

struct ChoiceCase {
    std::string name;
    std::vector<AbilitySpellData> priority;
    EAbilityType type = EAbilityType::BasicAttack;
    // Sets up the battle around the friendly caster at (0, -5); returns the expected target, or null when
    // the expected target is the caster itself (`self`), or `none` for no cast.
    std::function<Entity(BehaviourWorld&, Entity caster)> arrange;
    enum class Expect { Target, Self, NullTarget, NoCast } expect = Expect::Target;
};

TEST_F(Any2SpellTest, AbilityChoiceRules) {
    using Expect = ChoiceCase::Expect;
    const float2 origin{0.0f, -5.0f};
    auto at = [&](float degrees, float r) {
        const float a = degrees * 3.14159265f / 180.0f;
        return origin + float2(r * std::cos(a), r * std::sin(a));
    };
    auto effects = [](uint8_t silent, uint8_t taunt, uint8_t tie, Entity source = {}) {
        NegativeEffectComp e;
        e.silentMask = silent;
        e.tauntMask = taunt;
        e.tieMask = tie;
        e.tauntSrcEntity = source;
        return e;
    };
    const std::vector<ChoiceCase> cases = {
        {"empty priority list",
         {},
         EAbilityType::BasicAttack,
         [&](BehaviourWorld& b, Entity) { return b.Unit(at(0, 3), false); },
         Expect::NoCast},
        {"nearest enemy in range",
         {{Target::Enemy, Condition::NearestTarget}},
         EAbilityType::BasicAttack,
         [&](BehaviourWorld& b, Entity) {
             b.Unit(at(0, 4.5f), false);
             return b.Unit(at(90, 3), false);
         }},
        {"nearest enemy out of range",
         {{Target::Enemy, Condition::NearestTarget}},
         EAbilityType::BasicAttack,
         [&](BehaviourWorld& b, Entity) { return b.Unit(at(0, 6), false); },
         Expect::NoCast},
        {"healer alone in range looks after itself",
         {{Target::Friend, Condition::NearestTarget}},
         EAbilityType::BasicAttack,
         [&](BehaviourWorld& b, Entity) { return b.Unit(at(0, 8), true); },
         Expect::Self},
        {"healer with an empty own side passes over",
         {{Target::Friend, Condition::NearestTarget}},
         EAbilityType::BasicAttack,
         [&](BehaviourWorld& b, Entity caster) {
             b.Em().RemoveComponent<ShapeComp>(caster);  // not listed in the tables
             return Entity{};
         },
         Expect::NoCast},
        {"no target needed",
         {{Target::None, Condition::NearestTarget}},
         EAbilityType::BasicAttack,
         [&](BehaviourWorld&, Entity) { return Entity{}; },
         Expect::NullTarget},
        {"most injured friend",
         {{Target::Friend, Condition::InjuredTarget_IgnoreSelf}},
         EAbilityType::BasicAttack,
         [&](BehaviourWorld& b, Entity caster) {
             Hurt(b, caster, 0.1f);
             Hurt(b, b.Unit(at(0, 2), true), 0.4f);
             const Entity worst = b.Unit(at(180, 2), true);
             Hurt(b, worst, 0.2f);
             Hurt(b, b.Unit(at(90, 7), true), 0.05f);  // out of range
             return worst;
         }},
        {"injured choice counts the caster",
         {{Target::Friend, Condition::InjuredTarget}},
         EAbilityType::BasicAttack,
         [&](BehaviourWorld& b, Entity caster) {
             Hurt(b, caster, 0.1f);
             Hurt(b, b.Unit(at(0, 2), true), 0.2f);
             return Entity{};
         },
         Expect::Self},
        {"most injured enemy",
         {{Target::Enemy, Condition::InjuredTarget}},
         EAbilityType::BasicAttack,
         [&](BehaviourWorld& b, Entity) {
             Hurt(b, b.Unit(at(0, 2), false), 0.4f);
             const Entity worst = b.Unit(at(180, 2), false);
             Hurt(b, worst, 0.2f);
             return worst;
         }},
        {"nobody injured",
         {{Target::Enemy, Condition::InjuredTarget}},
         EAbilityType::BasicAttack,
         [&](BehaviourWorld& b, Entity) { return b.Unit(at(0, 2), false); },
         Expect::NoCast},
        {"crowded: the lower of two equally full sectors, nearest its centre line",
         {{Target::Enemy, Condition::Crowded}},
         EAbilityType::BasicAttack,
         [&](BehaviourWorld& b, Entity) {
             // Sector 2 spans 112.5° to 157.5° (centre 135°), sector 5 247.5° to 292.5°.
             b.Unit(at(120, 3), false);
             const Entity centre = b.Unit(at(136, 3), false);
             b.Unit(at(150, 3), false);
             b.Unit(at(255, 3), false);
             b.Unit(at(270, 3), false);
             b.Unit(at(285, 3), false);
             return centre;
         }},
        {"first entry that yields wins",
         {{Target::Enemy, Condition::InjuredTarget}, {Target::Enemy, Condition::NearestTarget}},
         EAbilityType::BasicAttack,
         [&](BehaviourWorld& b, Entity) { return b.Unit(at(0, 3), false); }},
        {"silenced final ability",
         {{Target::None, Condition::NearestTarget}},
         EAbilityType::FinalAbility,
         [&](BehaviourWorld& b, Entity caster) {
             b.Em().SetComponent(caster, effects(1, 0, 0));
             return Entity{};
         },
         Expect::NoCast},
        {"silenced basic attack",
         {{Target::None, Condition::NearestTarget}},
         EAbilityType::BasicAttackEx,
         [&](BehaviourWorld& b, Entity caster) {
             b.Em().SetComponent(caster, effects(1, 0, 0));
             return Entity{};
         },
         Expect::NullTarget},
        {"tied basic attack",
         {{Target::None, Condition::NearestTarget}},
         EAbilityType::BasicAttack,
         [&](BehaviourWorld& b, Entity caster) {
             b.Em().SetComponent(caster, effects(0, 0, 1));
             return Entity{};
         },
         Expect::NoCast},
        {"tied final ability",
         {{Target::None, Condition::NearestTarget}},
         EAbilityType::FinalAbility,
         [&](BehaviourWorld& b, Entity caster) {
             b.Em().SetComponent(caster, effects(0, 0, 1));
             return Entity{};
         },
         Expect::NullTarget},
        {"silenced and tied",
         {{Target::None, Condition::NearestTarget}},
         EAbilityType::FinalAbility,
         [&](BehaviourWorld& b, Entity caster) {
             b.Em().SetComponent(caster, effects(1, 0, 1));
             return Entity{};
         },
         Expect::NoCast},
        {"taunted: only at the source",
         {{Target::None, Condition::NearestTarget}, {Target::Enemy, Condition::NearestTarget}},
         EAbilityType::BasicAttack,
         [&](BehaviourWorld& b, Entity caster) {
             b.Unit(at(0, 1), false);
             const Entity source = b.Unit(at(90, 4), false);
             b.Em().SetComponent(caster, effects(0, 1, 0, source));
             return source;
         }},
        {"taunted by a dead source",
         {{Target::Enemy, Condition::NearestTarget}},
         EAbilityType::BasicAttack,
         [&](BehaviourWorld& b, Entity caster) {
             b.Unit(at(0, 1), false);
             const Entity source = b.Unit(at(90, 4), false);
             b.Em().RemoveComponent<LifeStateComp>(source);
             b.Em().SetComponent(caster, effects(0, 1, 0, source));
             return source;
         },
         Expect::NoCast},
        {"taunted without an enemy entry",
         {{Target::None, Condition::NearestTarget}},
         EAbilityType::BasicAttack,
         [&](BehaviourWorld& b, Entity caster) {
             const Entity source = b.Unit(at(90, 4), false);
             b.Em().SetComponent(caster, effects(0, 1, 0, source));
             return source;
         },
         Expect::NoCast},
        {"taunted by a source out of range",
         {{Target::Enemy, Condition::NearestTarget}},
         EAbilityType::BasicAttack,
         [&](BehaviourWorld& b, Entity caster) {
             const Entity source = b.Unit(at(90, 6), false);
             b.Em().SetComponent(caster, effects(0, 1, 0, source));
             return source;
         },
         Expect::NoCast},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        BehaviourWorld battle;
        const Entity caster = Caster(battle, {Ability(7, c.type, c.priority)});
        const Entity expected = c.arrange(battle, caster);
        SpellState spell;
        const bool cast = Casts(battle, caster, spell);
        ASSERT_EQ(cast, c.expect != Expect::NoCast);
        if (!cast)
            continue;
        EXPECT_EQ(spell.abilityId, 7);
        switch (c.expect) {
            case Expect::Target:
                EXPECT_EQ(spell.target, expected);
                EXPECT_EQ(spell.targetPos, battle.Get<Ecs::Translation>(expected).Value.xy());
                break;
            case Expect::Self:
                EXPECT_EQ(spell.target, caster);
                EXPECT_EQ(spell.targetPos, origin);
                break;
            default:
                EXPECT_TRUE(spell.target.IsNull());
                EXPECT_EQ(spell.targetPos, float2(0.0f, 0.0f));
                break;
        }
    }
}

TEST_F(Any2SpellTest, AbilitiesAreTriedFromTheLastToTheFirst) {
    BehaviourWorld battle;
    const std::vector<AbilitySpellData> any = {{Target::None, Condition::NearestTarget}};
    const Entity caster = Caster(
        battle, {Ability(1, EAbilityType::BasicAttack, any), Ability(2, EAbilityType::BasicAttack, any)});
    SpellState spell;
    ASSERT_TRUE(Casts(battle, caster, spell));
    EXPECT_EQ(spell.abilityId, 2);
}

TEST_F(Any2SpellTest, SteeredCaptainAttacksNothingUnlessTaunted) {
    for (const bool taunted : {false, true}) {
        SCOPED_TRACE(taunted ? "taunted" : "steered");
        BehaviourWorld battle;
        const Entity captain = Caster(
            battle, {Ability(7, EAbilityType::BasicAttack, {{Target::Enemy, Condition::NearestTarget}})});
        battle.Em().AddComponent<CaptainTag>(captain);
        battle.Em().AddComponent(captain, CommandComp{uint8_t(ECommandType::Movement), {1.0f, 0.0f}});
        const Entity enemy = battle.Unit({0.0f, -3.0f}, false);
        if (taunted) {
            NegativeEffectComp effects;
            effects.tauntMask = 1;
            effects.tauntSrcEntity = enemy;
            battle.Em().SetComponent(captain, effects);
        }
        // A taunted captain sets off toward the source first and chooses from the next update on.
        battle.Steps(3);
        EXPECT_EQ(battle.Has<SpellState>(captain), taunted);
    }
}

TEST_F(Any2SpellTest, TeammateBeyondItsLeashUsesOnlyAMovementAbilityAimedAtTheCaptain) {
    BehaviourWorld battle;
    const Entity captain = battle.Unit({0.0f, -5.0f}, true);
    const std::vector<AbilitySpellData> any = {{Target::None, Condition::NearestTarget}};
    const Entity mate = Caster(
        battle, {Ability(1, EAbilityType::BasicAttack, any,
                         [](AbilitySetting& s) { s.abilityActType = uint8_t(EAbilityActType::Blink); }),
                 Ability(2, EAbilityType::BasicAttack, any)});
    battle.Place(mate, {12.0f, -5.0f});
    battle.Em().AddComponent(mate, FollowAndPatrolBehaviour{captain, 0, 10.0f, 3.0f, 6.0f, 1.0f});
    battle.Step();  // the behaviour sets off back, so the choice waits for the next update
    battle.Steps(2);
    ASSERT_TRUE(battle.Has<SpellState>(mate));
    const SpellState spell = battle.Get<SpellState>(mate);
    EXPECT_EQ(spell.abilityId, 1);
    EXPECT_EQ(spell.target, captain);
    EXPECT_EQ(spell.targetPos, float2(0.0f, -5.0f));
}

TEST_F(Any2SpellTest, UnitThatStartedMovingThisFrameCastsFromTheNextUpdate) {
    BehaviourWorld battle;
    const Entity hero =
        Caster(battle, {Ability(7, EAbilityType::BasicAttack, {{Target::Enemy, Condition::NearestTarget}})});
    battle.Em().AddComponent(hero, PatrolBehaviour{10.0f, 2.0f});
    battle.Unit({0.0f, -1.0f}, false);  // 4 away: beyond attack range, within spell range
    battle.Step();
    EXPECT_EQ(battle.Get<SharedStateComp>(hero).stateTypeIndex,
              StateSystem::StateTypeIndex<PathInterpretState>());
    battle.Step();
    EXPECT_EQ(battle.Get<SharedStateComp>(hero).stateTypeIndex, StateSystem::StateTypeIndex<SpellState>());
}

TEST_F(Any2SpellTest, FinalAbilityOnRequestOnlyAndItInterruptsTheRunningCast) {
    BehaviourWorld battle;
    const std::vector<AbilitySpellData> any = {{Target::None, Condition::NearestTarget}};
    // The basic attack's behaviour notes each update that tells it of an interruption.
    AbilityTestBehaviours::Install(kKnight);
    int interruptions = 0;
    AbilityTestBehaviours::s_onUpdate = [&](AbilityInstance& instance, BaseComponentData&) {
        interruptions += instance.isInterrupt ? 1 : 0;
    };
    const Entity hero = Caster(battle, {Ability(1, EAbilityType::BasicAttack, any,
                                                [](AbilitySetting& s) {
                                                    s.abilityTemplate = kKnight;
                                                    s.beginSpellTime = 5.0f;
                                                }),
                                        Ability(2, EAbilityType::FinalAbility, any,
                                                [](AbilitySetting& s) { s.costEnergy = 80.0f; })});
    battle.Em().AddComponent<DisableAutoUseFinalAbilityTag>(hero);
    battle.Steps(3);
    // Never automatically: the basic attack is cast and waits its long cast time.
    ASSERT_TRUE(battle.Has<SpellState>(hero));
    EXPECT_EQ(battle.Get<SpellState>(hero).abilityId, 1);

    // Asked for without the energy: the running cast is stopped all the same, the request used up.
    battle.Em().AddComponent<TryUseFinalAbilityTag>(hero);
    EXPECT_EQ(interruptions, 0);
    battle.Step();
    EXPECT_EQ(battle.Em().GetBuffer<AbilityBuffer>(hero)[0].abilityInstance.state,
              uint8_t(AbilityInstance::State::Idle));
    EXPECT_EQ(interruptions, 1);
    battle.Step();
    EXPECT_FALSE(battle.Has<TryUseFinalAbilityTag>(hero));
    EXPECT_EQ(battle.Get<SpellState>(hero).abilityId, 1);

    // With the energy it is cast although automatic use is off.
    battle.Em().SetComponent(hero, EnergyComp{100.0f, 100.0f});
    battle.Em().AddComponent<TryUseFinalAbilityTag>(hero);
    battle.Steps(2);
    EXPECT_EQ(battle.Get<SpellState>(hero).abilityId, 2);
}

TEST_F(Any2SpellTest, OffScreenUnitsTryOnTheFirstUpdateAndThenOneInTen) {
    BehaviourWorld battle;
    const std::vector<AbilitySpellData> any = {{Target::None, Condition::NearestTarget}};
    // A cast its behaviour finishes at once and whose recovery is over at once: the unit is free again
    // a few updates later.
    AbilityTestBehaviours::Install(kKnight);
    AbilityTestBehaviours::s_onUpdate = [](AbilityInstance& instance, BaseComponentData&) {
        AbilityInstanceExtensions::Finish(instance);
    };
    const Entity hero = Caster(battle, {Ability(7, EAbilityType::BasicAttack, any, [](AbilitySetting& s) {
                                   s.abilityTemplate = kKnight;
                                   s.cooldown = 0.0f;
                                   s.endSpellTime = -1.0f;
                               })});
    battle.Em().AddComponent<OutOfScreenTag>(hero);
    std::vector<int> casts;
    for (int update = 0; update < 21; ++update) {
        battle.Step();
        if (battle.Get<SharedStateComp>(hero).waitNext &&
            battle.Get<SharedStateComp>(hero).stateTypeIndex == StateSystem::StateTypeIndex<SpellState>())
            casts.push_back(update);
    }
    EXPECT_EQ(casts, (std::vector<int>{0, 10, 20}));
}

}  // namespace
