#include "battle/world/ColliderSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "battle/world/BattleFlags.h"
#include "battle/world/BattleSystemGroups.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/DefaultWorld.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/MovementSystem.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/WorkerPoolExecutor.h"
#include "tests/battle/world/PathTestSupport.h"

namespace {

using Ecs::Entity;
using Ecs::Math::float2;
using Layer = ColliderComp::EColliderLayer;

constexpr uint8_t kPlayer = uint8_t(Layer::Player);
constexpr uint8_t kGround = uint8_t(Layer::GroundEnemy);
constexpr uint8_t kAll = 0xFF;

// The default world on the sample battlefield (60 × 45, rocks around the middle), in battle. Units
// are placed near (20, -15), clear of every rock.
class ColliderSystemTest : public ::testing::Test {
protected:
    ColliderSystemTest() {
        BattleFlags::SetInGame(true);
        Enter(DefaultWorld::Create(SystemList<PhysicsSystemGroup, MovementSystem, ColliderSystem>{}));
    }
    ~ColliderSystemTest() override {
        Leave();
        BattleFlags::SetInGame(false);
    }
    // A fresh world whose jobs run on `workers` pool threads.
    void UseWorkers(int workers) {
        Leave();
        Enter(DefaultWorld::Create(SystemList<PhysicsSystemGroup, MovementSystem, ColliderSystem>{},
                                   std::make_unique<Ecs::WorkerPoolExecutor>(workers)));
    }
    void Enter(std::unique_ptr<Ecs::World> world) {
        m_world = std::move(world);
        for (Ecs::System* system : m_world->Systems())
            if (auto* listener = dynamic_cast<IListenerSystem*>(system))
                listener->OnEnterGame(EGameMode::NormalMode);
    }
    void Leave() {
        for (Ecs::System* system : m_world->Systems())
            if (auto* listener = dynamic_cast<IListenerSystem*>(system))
                listener->OnExitGame();
    }
    Ecs::EntityManager& Em() { return m_world->GetEntityManager(); }

    // A resting unit; `heading` sets where a sleeping unit looks.
    Entity Unit(float2 pos, uint8_t belongsTo = kPlayer, uint8_t collidesWith = kAll, float heading = 0.0f) {
        const Entity e = Em().CreateEntity(
            Ecs::Archetype::Of<Ecs::Translation, ColliderComp, LifeStateComp, EulerAngle2D, MovementComp>());
        Em().SetComponent(e, Ecs::Translation{{pos, 0.0f}});
        Em().SetComponent(e, LifeStateComp{1.0f, 1.0f});
        Em().SetComponent(e, EulerAngle2D{heading});
        ColliderComp collider;
        collider.radius = 0.5f;
        collider.belongsTo = belongsTo;
        collider.collidesWith = collidesWith;
        Em().SetComponent(e, collider);
        MovementComp still;
        still.sleep = true;
        Em().SetComponent(e, still);
        return e;
    }
    Entity Follower(float2 pos, float speed) {
        const Entity e = Unit(pos);
        PathInterpretState state;
        state.speed = speed;
        state.moveCoef = 1.0f;
        Em().AddComponent(e, state);
        return e;
    }
    float2 Pos(Entity e) { return Em().GetComponent<Ecs::Translation>(e).Value.xy(); }
    void Frame() { m_world->Update(0.02f); }

    BattlefieldScene m_scene;
    std::unique_ptr<Ecs::World> m_world;
};

TEST_F(ColliderSystemTest, OverlappingUnitsEachTakeTheFullOverlap) {
    const Entity a = Unit({20.0f, -15.0f});
    const Entity b = Unit({20.8f, -15.0f});
    Frame();
    // Radii 0.5 + 0.5, 0.8 apart: each moves 0.2 away from the other.
    EXPECT_NEAR(Pos(a).x, 19.8f, 1e-5f);
    EXPECT_NEAR(Pos(b).x, 21.0f, 1e-5f);
    EXPECT_FLOAT_EQ(Pos(a).y, -15.0f);
}

TEST_F(ColliderSystemTest, UnitsMeetAcrossTheRowsOfTheNearGridOnAnyWorkerCount) {
    // Two units make a near grid of cells sqrt(60 × 45 / 64) = 6.495 wide: 10 columns, 7 rows, the
    // second row from y = -22.5 + 6.495 = -16.005. These two sit on either side of it, in the last
    // column, and in one collider cell (column 14, row 9), 0.6 apart with radii 0.5: each moves the
    // full overlap of 0.4 away, whichever rows the workers sorted.
    for (const int workers : {1, 8}) {
        UseWorkers(workers);
        const Entity a = Unit({28.9f, -16.3f});
        const Entity b = Unit({28.9f, -15.7f});
        Frame();
        EXPECT_NEAR(Pos(a).y, -16.7f, 1e-5f) << workers << " workers";
        EXPECT_NEAR(Pos(b).y, -15.3f, 1e-5f) << workers << " workers";
        EXPECT_FLOAT_EQ(Pos(a).x, 28.9f) << workers << " workers";
    }
}

TEST_F(ColliderSystemTest, EveryUnitOfALargeCrowdIsPushedOnceOnAnyWorkerCount) {
    // 135 pairs over two blocks of rows and two archetypes, so that the workers' shares of the push
    // cross both. Within a pair 0.8 apart (radii 0.5): each moves the full overlap of 0.2 away, once;
    // pairs are 1.2 clear of each other.
    for (const int workers : {1, 8}) {
        UseWorkers(workers);
        std::vector<std::pair<Entity, Entity>> pairs;
        std::vector<float2> starts;
        for (int k = 0; k < 135; ++k) {
            const float2 at(12.0f + 2.0f * float(k % 9), -21.0f + 1.2f * float(k / 9));
            pairs.emplace_back(Unit(at), Unit(at + float2(0.8f, 0.0f)));
            starts.push_back(at);
            if (k % 3 == 0) {
                Em().AddComponent<FriendForcesTag>(pairs.back().first);
                Em().AddComponent<FriendForcesTag>(pairs.back().second);
            }
        }
        Frame();
        for (size_t k = 0; k < pairs.size(); ++k) {
            EXPECT_NEAR(Pos(pairs[k].first).x, starts[k].x - 0.2f, 1e-4f)
                << workers << " workers, pair " << k;
            EXPECT_NEAR(Pos(pairs[k].second).x, starts[k].x + 1.0f, 1e-4f)
                << workers << " workers, pair " << k;
            EXPECT_FLOAT_EQ(Pos(pairs[k].second).y, starts[k].y) << workers << " workers, pair " << k;
        }
    }
}

TEST_F(ColliderSystemTest, ACrowdThatMovesOrChangesSizeMeetsEveryNeighbourOnAnyWorkerCount) {
    // The near grid keeps its memory from frame to frame. 45 pairs, 0.8 apart with radii 0.5, 1.2
    // clear of each other, sit in five rows at the bottom, then in five rows 12 higher, then with 45
    // more pairs in the rows between (which changes the near grid's rows and cells): every frame each
    // unit moves the full overlap of 0.2 away from its partner.
    for (const int workers : {1, 8}) {
        UseWorkers(workers);
        std::vector<std::pair<Entity, Entity>> pairs;
        const auto at = [](int k, float lift) {
            return float2(12.0f + 2.0f * float(k % 9), -21.0f + lift + 1.2f * float(k / 9));
        };
        for (int k = 0; k < 45; ++k)
            pairs.emplace_back(Unit(at(k, 0.0f)), Unit(at(k, 0.0f) + float2(0.8f, 0.0f)));
        for (const auto& [lift, count] : {std::pair(0.0f, 45), std::pair(12.0f, 45), std::pair(6.0f, 90)}) {
            while (int(pairs.size()) < count)
                pairs.emplace_back(Unit({}), Unit({}));
            for (int k = 0; k < count; ++k) {
                Em().SetComponent(pairs[size_t(k)].first, Ecs::Translation{{at(k, lift), 0.0f}});
                Em().SetComponent(pairs[size_t(k)].second,
                                  Ecs::Translation{{at(k, lift) + float2(0.8f, 0.0f), 0.0f}});
            }
            Frame();
            for (int k = 0; k < count; ++k) {
                const float2 start = at(k, lift);
                EXPECT_NEAR(Pos(pairs[size_t(k)].first).x, start.x - 0.2f, 1e-4f)
                    << workers << " workers, lift " << lift << ", pair " << k;
                EXPECT_NEAR(Pos(pairs[size_t(k)].second).x, start.x + 1.0f, 1e-4f)
                    << workers << " workers, lift " << lift << ", pair " << k;
                EXPECT_FLOAT_EQ(Pos(pairs[size_t(k)].second).y, start.y)
                    << workers << " workers, lift " << lift << ", pair " << k;
            }
        }
    }
}

TEST_F(ColliderSystemTest, CoincidentUnitsAreNudgedBySlot) {
    const Entity a = Unit({20.0f, -15.0f});
    const Entity b = Unit({20.0f, -15.0f});
    Frame();
    // Slot 0: (cos 0°, sin 0°) × 0.05; slot 1: (cos 1°, sin 1°) × 0.05.
    EXPECT_NEAR(Pos(a).x, 20.05f, 1e-5f);
    EXPECT_NEAR(Pos(b).x, 20.0f + 0.05f * std::cos(0.017453292f), 1e-5f);
    EXPECT_NEAR(Pos(b).y, -15.0f + 0.05f * std::sin(0.017453292f), 1e-5f);
}

TEST_F(ColliderSystemTest, ALargeUnitArrivingAmongSmallOnesReachesThemAtOnce) {
    // Small units first, so the last frame knew no large radius.
    const Entity small = Unit({21.6f, -15.0f});
    const Entity far = Unit({10.0f, -15.0f});
    Frame();
    const Entity large = Unit({19.5f, -15.0f});
    ColliderComp collider = Em().GetComponent<ColliderComp>(large);
    collider.radius = 1.8f;
    Em().SetComponent(large, collider);
    Frame();
    // Centres 2.1 apart, radii 1.8 + 0.5: each moves the full overlap of 0.2 away from the other.
    EXPECT_NEAR(Pos(small).x, 21.8f, 1e-5f);
    EXPECT_NEAR(Pos(large).x, 19.3f, 1e-5f);
    EXPECT_EQ(Pos(far), float2(10.0f, -15.0f));
}

TEST_F(ColliderSystemTest, ACrowdOfEightyInOneCellAveragesEveryPush) {
    // 80 units evenly on a ring of radius R = 0.3 inside one collider cell (column 12, row 9: centre
    // (20, -16.36)), radius 0.5: every unit touches the 79 others, more than one round of contacts
    // holds. By symmetry each moves straight out from the centre, by the average of the outward parts
    // of its pushes: a unit at angle θ from another is L = 2R sin(θ/2) from it and pushed by L − 1
    // along the chord, whose outward part is (1 − L) L / (2R).
    constexpr int kCount = 80;
    constexpr float kRadius = 0.3f;
    const float2 centre(20.0f, -16.36f);
    const double pi = std::acos(-1.0);
    double outward = 0.0;
    for (int k = 1; k < kCount; ++k) {
        const double chord = 2.0 * kRadius * std::sin(pi * k / kCount);
        outward += (1.0 - chord) * chord / (2.0 * kRadius);
    }
    outward /= kCount - 1;
    std::vector<Entity> crowd;
    std::vector<float2> start;
    for (int k = 0; k < kCount; ++k) {
        const double a = 2.0 * pi * k / kCount;
        start.push_back(centre + float2(float(std::cos(a)), float(std::sin(a))) * kRadius);
        crowd.push_back(Unit(start.back()));
    }
    Frame();
    for (int i = 0; i < kCount; ++i) {
        const float2 out = (start[size_t(i)] - centre) * (1.0f / kRadius);
        const float2 moved = Pos(crowd[size_t(i)]) - start[size_t(i)];
        EXPECT_NEAR(moved.x * out.x + moved.y * out.y, outward, 1e-5) << "unit " << i;
        EXPECT_NEAR(moved.x * out.y - moved.y * out.x, 0.0, 1e-5) << "unit " << i;
    }
}

TEST_F(ColliderSystemTest, AUnitWithoutAPositionPushesNobody) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Unit({nan, nan});
    const Entity a = Unit({20.0f, -15.0f});
    const Entity b = Unit({20.8f, -15.0f});
    Frame();
    EXPECT_NEAR(Pos(a).x, 19.8f, 1e-5f);
    EXPECT_NEAR(Pos(b).x, 21.0f, 1e-5f);
}

TEST_F(ColliderSystemTest, LayerFiltersAndEnemiesBehind) {
    struct Case {
        const char* what;
        uint8_t otherLayer;
        uint8_t moverCollidesWith;
        float heading;  // the sleeping mover looks this way; the other unit is to its right (+x)
        bool onlyObstacle;
        bool pushed;
    };
    const Case cases[] = {
        {"a player ahead pushes", kPlayer, kAll, -90.0f, false, true},
        {"a ground enemy ahead pushes", kGround, kAll, -90.0f, false, true},
        {"a ground enemy behind does not", kGround, kAll, 90.0f, false, false},
        {"a player behind does", kPlayer, kAll, 90.0f, false, true},
        {"no shared layer passes through", kGround, kPlayer, -90.0f, false, false},
        {"only obstacles push an obstacle-only unit", kPlayer, kAll, -90.0f, true, false},
    };
    for (const Case& c : cases) {
        Em().DestroyAllEntities();
        // Heading -90 faces +x (forward (-sin θ, cos θ)).
        const Entity mover = Unit({20.0f, -15.0f}, kPlayer, c.moverCollidesWith, c.heading);
        if (c.onlyObstacle) {
            ColliderComp collider = Em().GetComponent<ColliderComp>(mover);
            collider.onlyCollideObstacle = 1;
            Em().SetComponent(mover, collider);
        }
        Unit({20.8f, -15.0f}, c.otherLayer, 0);
        Frame();
        EXPECT_EQ(Pos(mover).x < 20.0f, c.pushed) << c.what;
    }
}

TEST_F(ColliderSystemTest, CircleAgainstRectanglePushesAlongTheSmallerOverlap) {
    struct Case {
        float2 circle;
        bool xPush;
        float joinDis;
    };
    // Rectangle at the origin, half extents (1, 1); circle radius 0.5 as its bounding square.
    // (1.3, 0.2): x overlap 0.2, y overlap 1.3 → along x, away from the centre: joinDis -0.2.
    const Case cases[] = {
        {{1.3f, 0.2f}, true, -0.2f}, {{0.2f, -1.3f}, false, 0.2f}, {{1.2f, 1.2f}, false, -0.3f}};
    for (const Case& c : cases) {
        bool xPush = false;
        float joinDis = 0.0f;
        ASSERT_TRUE(
            ColliderSystem::GetCollideInfoWithRectAndCircle({0, 0}, {1, 1}, c.circle, 0.5f, xPush, joinDis));
        EXPECT_EQ(xPush, c.xPush) << c.circle.x << "," << c.circle.y;
        EXPECT_NEAR(joinDis, c.joinDis, 1e-6f) << c.circle.x << "," << c.circle.y;
    }
    bool xPush = true;
    float joinDis = 1.0f;
    EXPECT_FALSE(
        ColliderSystem::GetCollideInfoWithRectAndCircle({0, 0}, {1, 1}, {1.5f, 0.0f}, 0.5f, xPush, joinDis));
    EXPECT_FALSE(xPush);
    EXPECT_EQ(joinDis, 0.0f);
}

TEST_F(ColliderSystemTest, UnitsArePushedOutOfSceneObstacles) {
    // The pillar's rectangle: centre (0, 0.5), half extents 0.75. A unit at (1.0, 0.5) overlaps it by
    // 0.25 on x (0.75 + 0.5 − 1.0) and is pushed to x = 1.25, on any worker count.
    for (const int workers : {1, 8}) {
        UseWorkers(workers);
        const Entity unit = Unit({1.0f, 0.5f});
        Frame();
        EXPECT_NEAR(Pos(unit).x, 1.25f, 1e-5f) << workers << " workers";
        EXPECT_NEAR(Pos(unit).y, 0.5f, 1e-5f) << workers << " workers";
    }
}

TEST_F(ColliderSystemTest, BoundsKeepUnitsInsideTheField) {
    float2 vector, normal;
    // Right side at x = 30: radius 0.5 at x = 30.2 goes back by 0.7 to 29.5.
    EXPECT_TRUE(ColliderSystem::IsOutOfBound({30.2f, 0.0f}, 0.5f, {-30, 22.5f, 30, -22.5f}, vector, normal));
    EXPECT_NEAR(vector.x, -0.7f, 1e-5f);
    EXPECT_EQ(normal, float2(-1.0f, 0.0f));
    EXPECT_FALSE(
        ColliderSystem::IsOutOfBound({29.5f, 22.0f}, 0.5f, {-30, 22.5f, 30, -22.5f}, vector, normal));
    EXPECT_TRUE(
        ColliderSystem::IsOutOfBound({-29.8f, -22.4f}, 0.5f, {-30, 22.5f, 30, -22.5f}, vector, normal));
    EXPECT_EQ(normal, float2(1.0f, 1.0f));

    const Entity follower = Follower({30.2f, -15.0f}, 2.0f);
    const Entity walker = Unit({20.0f, -22.3f});
    MovementComp moving = Em().GetComponent<MovementComp>(follower);
    moving.velocity = {1.0f, 0.0f};
    moving.sleep = false;
    Em().SetComponent(follower, moving);
    BattleFlags::SetGamePaused(true);  // movement stops; collision would too
    Frame();
    EXPECT_FLOAT_EQ(Pos(follower).x, 30.2f);
    BattleFlags::SetGamePaused(false);
    Frame();
    // Movement first took it to 30.22; the path pass puts it on the inner edge.
    EXPECT_NEAR(Pos(follower).x, 29.5f, 1e-5f);
    const PathInterpretState state = Em().GetComponent<PathInterpretState>(follower);
    EXPECT_EQ(state.stopTime, 0.5f);
    EXPECT_EQ(state.moveCoef, 0.0f);
    EXPECT_EQ(Em().GetComponent<MovementComp>(follower).velocity, float2(0.0f, 0.0f));
    EXPECT_EQ(Em().GetComponent<MovementComp>(follower).pushVelocity, float2(-1.5f, 0.0f));  // 0.75 × speed
    // The general pass gives a unit the bare inward normal.
    EXPECT_NEAR(Pos(walker).y, -22.0f, 1e-5f);
    EXPECT_EQ(Em().GetComponent<MovementComp>(walker).pushVelocity, float2(0.0f, 1.0f));
}

TEST_F(ColliderSystemTest, PathFollowersGetAPushAndAnAvoidanceRecord) {
    const Entity follower = Follower({20.0f, -15.0f}, 3.0f);
    const Entity other = Unit({20.8f, -15.0f});
    static_cast<void>(other);
    Frame();
    const PathInterpretState state = Em().GetComponent<PathInterpretState>(follower);
    EXPECT_EQ(state.moveCoef, 0.5f);
    // Contact point (20.8, -15), radius 0.5: the avoidance circle sits between, 0.65 wide, for 1.3 s.
    EXPECT_NEAR(state.avoidCollision.x, 20.4f, 1e-5f);
    EXPECT_NEAR(state.avoidCollision.z, 0.65f, 1e-5f);
    EXPECT_NEAR(state.avoidTimer, 1.3f, 1e-5f);
    EXPECT_EQ(state.avoidLastDisSquare, 999999.0f);
    // Pushed away from the contact at 0.666 × speed.
    EXPECT_NEAR(Em().GetComponent<MovementComp>(follower).pushVelocity.x, -1.998f, 1e-4f);
}

}  // namespace
