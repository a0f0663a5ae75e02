/*
 * Runs one crowd battle twice, on one worker and on eight, and requires both runs to leave the
 * same state on each unit. RunBattle builds a fresh world, steps it, and copies the results into
 * plain UnitState values before that world is destroyed; the test then compares the two lists by
 * index. The battlefield scene has to outlive both runs, because planning the crowd reads the path
 * area instance. The in-battle flag is global, so a run sets it first and clears it last.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/world/BattleFlags.h"
#include "battle/world/DefaultWorld.h"
#include "platform/ecs/WorkerPoolExecutor.h"
#include "tests/battle/world/MovementBattle.h"
#include "tests/battle/world/PathTestSupport.h"

namespace {

using Ecs::Math::float2;

// What the movement loop leaves on a unit.
struct UnitState {
    float2 pos;
    MovementComp movement;
    PathInterpretState state;
    PathfindingComp pathfinding;
    bool completed = false;
    std::vector<Ecs::Math::int2> path;

    // Floats are compared exactly, so even a change in the order of summing pushes would show. A
    // NaN in a plain float such as stopTime makes a state unequal to itself.
    bool operator==(const UnitState& o) const {
        const PathInterpretState& a = state;
        const PathInterpretState& b = o.state;
        return pos == o.pos && movement.sleep == o.movement.sleep &&
               movement.velocity == o.movement.velocity && movement.pushVelocity == o.movement.pushVelocity &&
               a.hasPath == b.hasPath && a.isDirection == b.isDirection && a.dest == b.dest &&
               a.destCoord == b.destCoord && a.avoidCollision == b.avoidCollision &&
               a.avoidStartDelta == b.avoidStartDelta && a.avoidTimer == b.avoidTimer &&
               a.avoidLastDisSquare == b.avoidLastDisSquare && a.speed == b.speed &&
               a.moveVelocity == b.moveVelocity && a.moveCoef == b.moveCoef && a.stopTime == b.stopTime &&
               pathfinding.begin == o.pathfinding.begin && pathfinding.end == o.pathfinding.end &&
               pathfinding.pathIndex == o.pathfinding.pathIndex &&
               pathfinding.pathExpiredTime == o.pathfinding.pathExpiredTime && completed == o.completed &&
               path == o.path;
    }
};

// 300 frames of 0.02 s of the movement loop: 600 units find paths, follow them, move and collide.
std::vector<UnitState> RunBattle(int workers) {
    BattleFlags::SetInGame(true);
    const auto world =
        DefaultWorld::Create(MovementLoopSystems{}, std::make_unique<Ecs::WorkerPoolExecutor>(workers));
    for (Ecs::System* system : world->Systems())
        if (auto* listener = dynamic_cast<IListenerSystem*>(system))
            listener->OnEnterGame(EGameMode::NormalMode);
    Ecs::EntityManager& em = world->GetEntityManager();
    // Holds a reference to the entity manager; declared after the world, it is destroyed before
    // it.
    const MovementBattle battle(em, 600);
    // 300 × 0.02 s is 6 s, about 18 units of walking at speed 3 on a field 60 wide, so not all
    // units can arrive.
    for (int frame = 0; frame < 300; ++frame)
        world->Update(0.02f);
    std::vector<UnitState> result;
    for (const Ecs::Entity e : battle.Units()) {
        UnitState unit{em.GetComponent<Ecs::Translation>(e).Value.xy(), em.GetComponent<MovementComp>(e),
                       em.GetComponent<PathInterpretState>(e),          em.GetComponent<PathfindingComp>(e),
                       em.GetComponent<SharedStateComp>(e).completed,   {}};
        for (const PathPointBuffer& point : em.GetBuffer<PathPointBuffer>(e).AsSpan())
            unit.path.push_back(point.point);
        result.push_back(unit);
    }
    for (Ecs::System* system : world->Systems())
        if (auto* listener = dynamic_cast<IListenerSystem*>(system))
            listener->OnExitGame();
    BattleFlags::SetInGame(false);
    return result;
}

TEST(MovementLoopTest, ThreeHundredFramesEndTheSameOnOneAndEightWorkers) {
    BattlefieldScene scene;
    const std::vector<UnitState> one = RunBattle(1);
    const std::vector<UnitState> eight = RunBattle(8);
    ASSERT_EQ(one.size(), eight.size());
    int withPath = 0;
    int arrived = 0;
    for (size_t k = 0; k < one.size(); ++k) {
        // Stops at the first differing unit. The printed positions may be equal, since the
        // difference can lie in another field.
        ASSERT_TRUE(one[k] == eight[k])
            << "unit " << k << " at (" << one[k].pos.x << ", " << one[k].pos.y << ") on 1 worker, ("
            << eight[k].pos.x << ", " << eight[k].pos.y << ") on 8";
        // Counting one run is enough: the assertion above has just shown the other to be equal.
        withPath += one[k].state.hasPath ? 1 : 0;
        arrived += one[k].completed ? 1 : 0;
    }
    // The crowd really walked: most units got a path, and some arrived.
    EXPECT_GT(withPath, 300);
    EXPECT_GT(arrived, 0);
}

}  // namespace
