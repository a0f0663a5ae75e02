/*
 * Checks the order in which a world runs its systems and which of them take a step. The tests
 * build a world from DefaultWorldSystems, usually add entities that give the queries a match, run
 * an update and compare the traced names or the step counters with what is expected. The battle
 * flags are static state shared by the tests, so the fixture puts them back around each one, and a
 * test sets its flags before the update that should see them. One test registers the systems
 * backwards, to show that the order comes from their declared placement.
 */
#include "app/DefaultWorldSystems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle/world/BattleFlags.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/PresentationComponents.h"
#include "battle/world/SummonComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/WorkerPoolExecutor.h"

namespace {

using Frame = std::vector<std::string>;

// Runs one update and returns the names of the traced systems in call order. Groups are traced
// too, so their names stand in the result beside those of their members.
Frame RunFrame(Ecs::World& world, float deltaTime = 0.02f) {
    Frame frame;
    world.SetUpdateTrace([&](const Ecs::System& system) { frame.emplace_back(system.Name()); });
    world.Update(deltaTime);
    // The trace writes into the local `frame`, so it must not outlive this call; a later update
    // would write through a dangling reference.
    world.SetUpdateTrace(nullptr);
    return frame;
}

// The exact trace of a world filled by AddTransform. Without those entities, systems such as
// MovementSystem would drop out of it. A new system, or a changed placement, has to be entered
// here at the position where it runs.
const Frame kFrame = {"SimulationGroup",
                      "BeforeBeginSimulationSystem",
                      "BeginSimulationCommandBufferSystem",
                      "FixedStepGroup",
                      "AfterBeginSimulationSystem",
                      "InputCollectSystemGroup",
                      "InputSystem",
                      "BeforeTRSSimulationSystem",
                      "TransformUpdateSystem",
                      "LateSimulationGroup",
                      "EndSimulationCommandBufferSystem",
                      "PresentationGroup",
                      "EngineRenderingSystem",
                      "BeforeCoreSystemGroup",
                      "PropertyCollectSystem",
                      "TavrixSystem",
                      "StateSystem",
                      "SummonSystem",
                      "CoreSystemGroup",
                      "AbilityUpdateSystem",
                      "BuffUpdateSystem",
                      "PathfindingSystem",
                      "PathInterpretSystem",
                      "AfterCoreSystemGroup",
                      "LinkageEffectSystemGroup",
                      "LinkageEffectSystem",
                      "LinkageEnchantSystem",
                      "DurativeEffectSystemGroup",
                      "DurativeSystem",
                      "LockTraceSystem",
                      "BlockerSystem",
                      "DestroyActionSystem",
                      "AnimationSystem",
                      "WorldRenderSystemGroup",
                      "DropSystem",
                      "HPBarSystem",
                      "EffectSystem",
                      "DamageTextSystem",
                      "PhysicsSystemGroup",
                      "MovementSystem",
                      "ColliderSystem",
                      "VillageColliderSystem",
                      "FinalSystem"};

class DefaultWorldSystemsTest : public ::testing::Test {
protected:
    // Resetting on both sides means a test neither inherits flags from an earlier one nor leaves
    // its own behind, even when an assertion ends it early.
    DefaultWorldSystemsTest() { Reset(); }
    ~DefaultWorldSystemsTest() override { Reset(); }
    static void Reset() {
        BattleFlags::SetInGame(false);
        BattleFlags::SetGamePaused(false);
        BattleFlags::SetGameSpeed(1.0f);
        // This flag is a static of the system itself, not part of BattleFlags, so it needs its own
        // reset.
        AfterBeginSimulationSystem::s_inSuperPowerSaver = false;
    }
    // Gives the transform update and every battle system that declares queries something to match,
    // so that all of them stand in the frame.
    static void AddTransform(Ecs::World& world) {
        world.GetEntityManager().CreateEntity(
            Ecs::Archetype::Of<Ecs::Translation, Ecs::LocalToWorld, ColliderComp, LifeStateComp, EulerAngle2D,
                               MovementComp, BlockerTag>());
        // A walker without collider for path following, and a captain for the joystick.
        world.GetEntityManager().CreateEntity(
            Ecs::Archetype::Of<Ecs::Translation, PathInterpretState, SharedStateComp, MovementComp,
                               EulerAngle2D, LifeStateComp, FriendForcesTag, CaptainTag, CommandComp>());
        // The village collision's walkers are a set of their own.
        world.GetEntityManager().CreateEntity(
            Ecs::Archetype::Of<Ecs::Translation, ColliderComp, VillageTag>());
        // A view entity of every kind: an effect, a bar, a flipbook and a floating number.
        world.GetEntityManager().CreateEntity(
            Ecs::Archetype::Of<EffectComp, EffectCycleComp, MaterialArrIndex>());
        world.GetEntityManager().CreateEntity(
            Ecs::Archetype::Of<HpBarComp, MaterialPercent, MaterialShieldPercent, Ecs::Translation>());
        world.GetEntityManager().CreateEntity(
            Ecs::Archetype::Of<AnimationComp, MaterialArrIndex, EulerAngle2D, Ecs::Rotation>());
        // A unit that can carry buffs.
        Ecs::EntityManager& em = world.GetEntityManager();
        const Ecs::Entity unit = em.CreateEntity(
            Ecs::Archetype::Of<Ecs::Translation, PropertyComp, LifeStateComp, NegativeEffectComp>());
        // The buffers get no elements: the entity only has to carry these types for queries to
        // match it.
        em.AddBuffer<BuffBuffer>(unit);
        em.AddBuffer<PropertyAddSingleBuffer>(unit);
        em.AddBuffer<ShieldBuffer>(unit);
        em.AddBuffer<EntityStorageBuffer>(unit);
        world.GetEntityManager().CreateEntity(
            Ecs::Archetype::Of<DamageTextComp, Ecs::MaterialColor, MaterialScaleOffset>());
        // A homing shot that carries durative, on-destroy and arrival actions.
        const Ecs::Entity shot =
            em.CreateEntity(Ecs::Archetype::Of<Ecs::Translation, EulerAngle2D, OwnerComp, IdentityComp,
                                               PropertyComp, SummonData, LockTraceComp>());
        em.AddBuffer<EntityStorageBuffer>(shot);
        em.AddBuffer<DurativeActionBuffer>(shot);
        em.AddBuffer<ActionAfterDestroyBuffer>(shot);
        em.AddBuffer<ActionAfterLockTraceBuffer>(shot);
        // Energy that follows its unit's properties.
        world.GetEntityManager().CreateEntity(Ecs::Archetype::Of<PropertyComp, EnergyComp>());
        // A linkage effect updater.
        world.GetEntityManager().CreateEntity(Ecs::Archetype::Of<LinkageEffectUpdateComp>());
        // A summon that passes domains and carries enchantments.
        const Ecs::Entity passing =
            em.CreateEntity(Ecs::Archetype::Of<Ecs::Translation, EulerAngle2D, OwnerComp, SummonData,
                                               SummonTag, ThroughLinkageTag>());
        em.AddBuffer<EnchantBuffer>(passing);
    }
};

// Compares the whole sequence, so a missing, extra or moved system fails.
TEST_F(DefaultWorldSystemsTest, RunsTheFrameInTheDeclaredOrder) {
    const auto world = DefaultWorld::Create(DefaultWorldSystems{});
    EXPECT_EQ(world->Name(), "Default World");
    AddTransform(*world);
    EXPECT_EQ(RunFrame(*world), kFrame);
}

// Registers the listed systems last to first. The unnamed list argument only lets the compiler
// deduce the types.
template <class... Ts>
void CreateReversed(Ecs::World& world, SystemList<Ts...>) {
    // The pack expands to one captureless lambda per type, each stored as a plain function pointer
    // in list order. That makes the creation order something that can be reversed at run time: A,
    // B, C is created as C, B, A.
    std::vector<void (*)(Ecs::World&)> creators{[](Ecs::World& w) { w.CreateSystem<Ts>(); }...};
    std::reverse(creators.begin(), creators.end());
    for (const auto create : creators)
        create(world);
}

// Turns a band into a number that sorts as the frame should: First is 0, None is 1 and the
// remaining case is 2.
int Rank(const Ecs::System& system) {
    const Ecs::Band band = system.GetPlacement().band;
    return band == Ecs::Band::First ? 0 : band == Ecs::Band::None ? 1 : 2;
}

// Every member after its group, bands in order, and every sibling constraint kept.
void ExpectValidFrame(const Ecs::World& world, const Frame& frame) {
    // Gives the position of a name's first occurrence. An absent name gives frame.size(), which is
    // past every real position, so presence has to be checked apart from this; the calling test
    // does so by comparing multisets.
    auto at = [&](std::string_view name) {
        return std::find(frame.begin(), frame.end(), name) - frame.begin();
    };
    for (Ecs::System* system : world.Systems()) {
        // Only groups are examined here; other systems are covered as members of the group that
        // holds them.
        const auto* group = dynamic_cast<const Ecs::SystemGroup*>(system);
        if (!group)
            continue;
        const auto& members = group->Members();
        for (size_t i = 0; i < members.size(); ++i) {
            // Running a group's members after the group itself is what puts its name ahead of
            // theirs in the trace.
            EXPECT_LT(at(group->Name()), at(members[i]->Name()));
            if (i > 0) {
                // Comparing neighbours is enough for the whole list: ranks 0, 0, 1, 2 pass, while
                // 0, 2, 1 fails at its last pair.
                EXPECT_LE(Rank(*members[i - 1]), Rank(*members[i]));
            }
            // Looks up each sibling in this member's constraints. A constraint that names a system
            // outside the group finds no sibling here and is not checked.
            for (const Ecs::System* other : members) {
                const Ecs::Placement& placement = members[i]->GetPlacement();
                if (std::count(placement.before.begin(), placement.before.end(), other->Key())) {
                    EXPECT_LT(at(members[i]->Name()), at(other->Name())) << members[i]->Name();
                }
                if (std::count(placement.after.begin(), placement.after.end(), other->Key())) {
                    EXPECT_GT(at(members[i]->Name()), at(other->Name())) << members[i]->Name();
                }
            }
        }
    }
}

TEST_F(DefaultWorldSystemsTest, ReverseRegistrationStillGivesAValidFrame) {
    // The world is opened without the system list, so that CreateReversed can register it in the
    // opposite order.
    const auto world = DefaultWorld::Open(std::make_unique<Ecs::InlineExecutor>());
    CreateReversed(*world, DefaultWorldSystems{});
    AddTransform(*world);
    const Frame frame = RunFrame(*world);
    // Siblings that no constraint ties together may swap places when registered in reverse, so the
    // names are compared without their order but with their counts. The order is then checked
    // against the constraints alone.
    EXPECT_EQ(std::multiset<std::string>(frame.begin(), frame.end()),
              std::multiset<std::string>(kFrame.begin(), kFrame.end()));
    ExpectValidFrame(*world, frame);
    auto at = [&](std::string_view name) {
        return std::find(frame.begin(), frame.end(), name) - frame.begin();
    };
    // ExpectValidFrame takes its expectations from the declared placements, so it would not notice
    // a declaration that was dropped. These pairs are written out by hand to catch that.
    EXPECT_LT(at("StateSystem"), at("SummonSystem"));
    EXPECT_LT(at("PropertyCollectSystem"), at("StateSystem"));
    EXPECT_LT(at("BeforeBeginSimulationSystem"), at("BeginSimulationCommandBufferSystem"));
    EXPECT_LT(at("EngineRenderingSystem"), at("BeforeCoreSystemGroup"));
    EXPECT_EQ(frame.back(), "FinalSystem");
}

TEST_F(DefaultWorldSystemsTest, BeforeBeginSimulationCommandsPlayBackInTheSameFrame) {
    const auto world = DefaultWorld::Create(DefaultWorldSystems{});
    Ecs::EntityManager& em = world->GetEntityManager();
    auto* buffers = world->GetExistingSystem<Ecs::BeginSimulationCommandBufferSystem>();
    std::vector<int> seenByHub;
    world->SetUpdateTrace([&](const Ecs::System& system) {
        // Recording the command from the trace places it at this system's turn, ahead of the
        // buffer system that plays it back.
        if (system.Name() == "BeforeBeginSimulationSystem")
            buffers->CreateCommandBuffer().CreateEntity(Ecs::Archetype::Of<Ecs::Translation>());
        // The query is counted in the middle of the frame, at the hub's turn, since a count taken
        // after the update could not tell when the entity appeared.
        if (system.Name() == "AfterBeginSimulationSystem")
            seenByHub.push_back(em.CreateQuery(Ecs::QueryDesc().All<Ecs::Translation>()).Count());
    });
    world->Update(0.02f);
    world->Update(0.02f);
    // Each update adds one entity and sees it at once. Playback delayed by a frame would give 0
    // and 1 instead.
    EXPECT_EQ(seenByHub, (std::vector<int>{1, 2}));
}

// Which battle systems take a step under each state of the battle flags, and with which time.
TEST_F(DefaultWorldSystemsTest, GuardsFollowTheBattleFlags) {
    // The hub raises its update event in battle or not, with the plain frame time.
    const std::set<std::string> always = {"AfterBeginSimulationSystem", "TavrixSystem", "DropSystem",
                                          "BlockerSystem"};
    // Systems that still step in a paused battle. Outside a battle this set has no effect; only
    // `always` counts there.
    const std::set<std::string> runWhilePaused = {"BeforeBeginSimulationSystem",
                                                  "AfterBeginSimulationSystem",
                                                  "BeforeTRSSimulationSystem",
                                                  "PropertyCollectSystem",
                                                  "HPBarSystem",
                                                  "DamageTextSystem",
                                                  "FinalSystem"};
    // Systems that the power saver holds back, even in a running battle.
    const std::set<std::string> powerSaved = {"AnimationSystem", "HPBarSystem"};
    // Systems that receive the frame time without the game speed applied.
    const std::set<std::string> plainTime = {"BeforeBeginSimulationSystem", "AfterBeginSimulationSystem",
                                             "HPBarSystem", "DamageTextSystem"};
    // Systems whose last step time stays zero although they step. The set shares no name with
    // `plainTime`; a battle system in neither is expected to get the scaled time.
    const std::set<std::string> noTime = {
        "InputSystem",          "PropertyCollectSystem", "TavrixSystem",
        "LinkageEnchantSystem", "DestroyActionSystem",   "BlockerSystem",
        "DropSystem",           "ColliderSystem",        "VillageColliderSystem"};
    struct Case {
        const char* name;
        bool inGame, paused, powerSaver;
    };
    // The first case sets the pause flag outside a battle, where it must make no difference. The
    // other three change one condition at a time within a battle.
    for (const Case c : {Case{"outside a battle", false, true, false}, Case{"in battle", true, false, false},
                         Case{"paused", true, true, false}, Case{"power saver", true, false, true}}) {
        SCOPED_TRACE(c.name);
        BattleFlags::SetInGame(c.inGame);
        BattleFlags::SetGamePaused(c.paused);
        // A speed other than 1 separates scaled time from plain time: 0.25 s becomes 0.5 s. Both
        // values are exact in binary, so they can be compared for equality.
        BattleFlags::SetGameSpeed(2.0f);
        AfterBeginSimulationSystem::s_inSuperPowerSaver = c.powerSaver;
        // A new world for each case starts the step counters at zero, so one update leaves them at
        // 0 or 1.
        const auto world = DefaultWorld::Create(DefaultWorldSystems{});
        // Without matching entities a system could miss its step because its queries are empty,
        // which would look like a guard holding it back.
        AddTransform(*world);
        world->Update(0.25f);
        int battleSystems = 0;
        for (Ecs::System* system : world->Systems()) {
            const auto* battle = dynamic_cast<const BattleSystem*>(system);
            // Groups and engine systems are not battle systems and have no step counter to check.
            if (!battle)
                continue;
            ++battleSystems;
            const std::string name(battle->Name());
            // In the paused case, for example, HPBarSystem steps because it is in
            // `runWhilePaused`, while MovementSystem does not. With the power saver on it is the
            // reverse: HPBarSystem is held back and MovementSystem steps.
            const bool steps =
                always.contains(name) || (c.inGame && (!c.paused || runWhilePaused.contains(name)) &&
                                          (!c.powerSaver || !powerSaved.contains(name)));
            EXPECT_EQ(battle->StepCount(), steps ? 1 : 0) << name;
            if (steps) {
                EXPECT_EQ(battle->LastStepTime(), noTime.contains(name)      ? 0.0f
                                                  : plainTime.contains(name) ? 0.25f
                                                                             : 0.5f)
                    << name;
            }
        }
        // Shows that the loop really met the battle systems, as a failed cast skips one silently.
        // Adding a battle system means raising this number and deciding which of the sets above it
        // belongs to.
        EXPECT_EQ(battleSystems, 27);
    }
}

// AddTransform is left out on purpose, so that entity queries find nothing to match.
TEST_F(DefaultWorldSystemsTest, SystemsWhoseQueriesMatchNothingSkipTheFrame) {
    const auto world = DefaultWorld::Create(DefaultWorldSystems{});
    const Frame frame = RunFrame(*world);
    // A skipped system is missing from the trace altogether, not merely idle within its turn.
    for (const char* idle : {"MovementSystem", "ColliderSystem", "BlockerSystem", "TransformUpdateSystem"})
        EXPECT_EQ(std::count(frame.begin(), frame.end(), idle), 0) << idle;
    // Always-update systems and systems without queries stay.
    for (const char* busy : {"PathfindingSystem", "AfterBeginSimulationSystem", "TavrixSystem"})
        EXPECT_EQ(std::count(frame.begin(), frame.end(), busy), 1) << busy;
}

TEST_F(DefaultWorldSystemsTest, GamePausedHoldsOnlyInBattleAndBadSpeedsAreRefused) {
    BattleFlags::SetGamePaused(true);
    // Outside a battle the flag reads false but is still remembered: entering the battle below
    // shows it as true without a second call.
    EXPECT_FALSE(BattleFlags::GamePaused());
    BattleFlags::SetInGame(true);
    EXPECT_TRUE(BattleFlags::GamePaused());
    BattleFlags::SetGameSpeed(1.5f);
    BattleFlags::SetGameSpeed(-1.0f);
    // The negative speed leaves the last accepted value, 1.5, in place and does not fall back to
    // the default of 1.
    EXPECT_EQ(BattleFlags::GameSpeed(), 1.5f);
}

// Expects the same exact sequence with four workers as with the default executor, so spreading
// work over threads must not change the order in which systems take their turn.
TEST_F(DefaultWorldSystemsTest, TheWorkerPoolRunsTheSameFrame) {
    const auto world =
        DefaultWorld::Create(DefaultWorldSystems{}, std::make_unique<Ecs::WorkerPoolExecutor>(4));
    AddTransform(*world);
    EXPECT_EQ(RunFrame(*world), kFrame);
}

}  // namespace
