/*
 * Drives InputSystem through its static stick state and checks which entities receive the command.
 * A test sets the stick, runs one world update and reads CommandComp back. The battle flags and
 * the stick are global, so the fixture sets the flags before creating the world and resets both
 * afterwards. Since captains start with a recognisable command, an untouched entity can be told
 * from one the system wrote to.
 */
#include "battle/world/InputSystem.h"

#include <gtest/gtest.h>

#include <memory>

#include "battle/world/BattleFlags.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/DefaultWorld.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/UnitComponents.h"

namespace {

using Ecs::Entity;
using Ecs::Math::float2;

constexpr uint8_t kNone = uint8_t(ECommandType::None);
constexpr uint8_t kMovement = uint8_t(ECommandType::Movement);

// The joystick system alone, in battle; every captain starts with a Movement command toward (1, 1).
class InputSystemTest : public ::testing::Test {
protected:
    InputSystemTest() {
        BattleFlags::SetInGame(true);
        BattleFlags::SetGamePaused(false);
        m_world = DefaultWorld::Create(SystemList<InputCollectSystemGroup, InputSystem>{});
    }
    // Static state would otherwise leak into the next test, which could start with a held stick or
    // a paused battle.
    ~InputSystemTest() override {
        InputSystem::s_moving = false;
        InputSystem::s_moveDir = {};
        BattleFlags::SetGamePaused(false);
        BattleFlags::SetInGame(false);
    }
    Ecs::EntityManager& Em() { return m_world->GetEntityManager(); }

    // The extra component types decide what the entity is: it is a captain to the system only when
    // CaptainTag is among them.
    template <class... Ts>
    Entity Captain() {
        const Entity e = Em().CreateEntity(Ecs::Archetype::Of<Ecs::Translation, CommandComp, Ts...>());
        // The stick is not set to (1, 1) in these tests, so finding that direction later proves it
        // was not overwritten.
        Em().SetComponent(e, CommandComp{kMovement, {1.0f, 1.0f}});
        return e;
    }
    CommandComp Command(Entity e) { return Em().GetComponent<CommandComp>(e); }
    void Stick(bool moving, float2 dir) {
        InputSystem::s_moving = moving;
        InputSystem::s_moveDir = dir;
    }
    void Frame() { m_world->Update(0.02f); }

    std::unique_ptr<Ecs::World> m_world;
};

TEST_F(InputSystemTest, TheStickBecomesTheCaptainsCommand) {
    struct Case {
        const char* name;
        bool moving;
        float2 dir;
        uint8_t type;
        float2 direction;
    };
    const Case cases[] = {
        // The length is kept: it scales the captain's speed.
        {"held", true, {0.3f, 0.4f}, kMovement, {0.3f, 0.4f}},
        // Otherwise no command, and the stored direction stays.
        {"held at the centre", true, {0.0f, 0.0f}, kNone, {1.0f, 1.0f}},
        {"released", false, {0.3f, 0.4f}, kNone, {1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        const Entity e = Captain<LifeStateComp, FriendForcesTag, CaptainTag>();
        Stick(c.moving, c.dir);
        // One update is enough for the stick to reach the command.
        Frame();
        EXPECT_EQ(Command(e).type, c.type) << c.name;
        EXPECT_TRUE(Command(e).direction == c.direction) << c.name;
        // Removes the captain so that the next case starts with a single fresh one.
        Em().DestroyEntity(e);
    }
}

TEST_F(InputSystemTest, OnlyTheLivingFriendlyCaptainIsCommanded) {
    const Entity captain = Captain<LifeStateComp, FriendForcesTag, CaptainTag>();
    // Lacking LifeStateComp is what makes this captain dead; each of the three others misses or
    // swaps exactly one component.
    const Entity dead = Captain<FriendForcesTag, CaptainTag>();
    const Entity enemy = Captain<LifeStateComp, EnemyForcesTag, CaptainTag>();
    const Entity member = Captain<LifeStateComp, FriendForcesTag>();
    Stick(true, {0.0f, -1.0f});
    Frame();
    EXPECT_TRUE(Command(captain).direction == float2(0.0f, -1.0f));
    for (const Entity e : {dead, enemy, member}) {
        EXPECT_EQ(Command(e).type, kMovement);
        EXPECT_TRUE(Command(e).direction == float2(1.0f, 1.0f));
    }
}

TEST_F(InputSystemTest, AStickReleasedDuringAPauseTakesEffectAfterIt) {
    const Entity e = Captain<LifeStateComp, FriendForcesTag, CaptainTag>();
    Stick(true, {0.0f, 1.0f});
    Frame();
    BattleFlags::SetGamePaused(true);
    Stick(false, {0.0f, 1.0f});
    Frame();
    // The release is not seen while paused, so the old Movement command stays in place.
    EXPECT_EQ(Command(e).type, kMovement);
    BattleFlags::SetGamePaused(false);
    Frame();
    EXPECT_EQ(Command(e).type, kNone);
    // The direction is the one from the first frame, as a release clears the type alone.
    EXPECT_TRUE(Command(e).direction == float2(0.0f, 1.0f));
}

TEST_F(InputSystemTest, NothingIsCommandedOutOfBattle) {
    const Entity e = Captain<LifeStateComp, FriendForcesTag, CaptainTag>();
    // With the stick at rest a running system would write None, so a command that is still
    // Movement shows that it did not run.
    BattleFlags::SetInGame(false);
    Stick(false, {});
    Frame();
    EXPECT_EQ(Command(e).type, kMovement);
    BattleFlags::SetInGame(true);
    // The same stick state takes effect on the first frame back in battle, which rules out a
    // captain that simply did not match.
    Frame();
    EXPECT_EQ(Command(e).type, kNone);
}

}  // namespace
