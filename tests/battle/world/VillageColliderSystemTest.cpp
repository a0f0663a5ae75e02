#include "battle/world/VillageColliderSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "battle/world/BattleFlags.h"
#include "battle/world/BattleSystemGroups.h"
#include "battle/world/ColliderSystem.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/DefaultWorld.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/MovementSystem.h"
#include "battle/world/UnitComponents.h"
#include "platform/engine/WorldObject.h"
#include "tests/battle/world/PathTestSupport.h"

namespace {

using Ecs::Entity;
using Ecs::Math::float2;
using Layer = ColliderComp::EColliderLayer;
using Obstacle = VillageCollider::ObstacleData;

constexpr uint8_t kPlayerLayer = uint8_t(Layer::Player);
constexpr uint8_t kAllLayers = 0xFF;
// The village of 60 × 44 centred on (100, 50): x from 70 to 130, y from 28 to 72.
constexpr float2 kCentre{100.0f, 50.0f};

// The default world on the sample battlefield, with a village beside it when the case asks for one.
class VillageColliderSystemTest : public ::testing::Test {
protected:
    VillageColliderSystemTest() { BattleFlags::SetInGame(true); }
    ~VillageColliderSystemTest() override {
        if (m_world)
            for (Ecs::System* system : m_world->Systems())
                if (auto* listener = dynamic_cast<IListenerSystem*>(system))
                    listener->OnExitGame();
        BattleFlags::SetInGame(false);
    }

    Engine::Ptr<Engine::WorldObject> Village(std::optional<std::vector<Obstacle>> obstacles,
                                             float2 centre = kCentre) {
        Engine::Ptr<Engine::WorldObject> object = m_scene.App().CreateWorldObject("Village");
        object->SetActive(false);
        object->GetTransform()->SetPosition({centre.x, centre.y, 0.0f});
        const Engine::Ptr<VillageCollider> village = object->AddComponent<VillageCollider>();
        village->m_obstacleList = std::move(obstacles);
        object->SetActive(true);
        return object;
    }
    void Enter() {
        m_world = DefaultWorld::Create(
            SystemList<PhysicsSystemGroup, MovementSystem, ColliderSystem, VillageColliderSystem>{});
        for (Ecs::System* system : m_world->Systems())
            if (auto* listener = dynamic_cast<IListenerSystem*>(system))
                listener->OnEnterGame(EGameMode::NormalMode);
    }
    Ecs::EntityManager& Em() { return m_world->GetEntityManager(); }

    // A resting unit of radius 0.5; a walker carries VillageTag and needs no life state.
    Entity Unit(float2 pos, bool walker, uint8_t collidesWith = kAllLayers) {
        const Entity e =
            walker ? Em().CreateEntity(Ecs::Archetype::Of<Ecs::Translation, ColliderComp, VillageTag,
                                                          EulerAngle2D, MovementComp>())
                   : Em().CreateEntity(Ecs::Archetype::Of<Ecs::Translation, ColliderComp, LifeStateComp,
                                                          EulerAngle2D, MovementComp>());
        Em().SetComponent(e, Ecs::Translation{{pos, 0.0f}});
        if (!walker)
            Em().SetComponent(e, LifeStateComp{1.0f, 1.0f});
        ColliderComp collider;
        collider.radius = 0.5f;
        collider.belongsTo = kPlayerLayer;
        collider.collidesWith = collidesWith;
        Em().SetComponent(e, collider);
        MovementComp still;
        still.sleep = true;
        Em().SetComponent(e, still);
        return e;
    }
    float2 Pos(Entity e) { return Em().GetComponent<Ecs::Translation>(e).Value.xy(); }
    void Frame() { m_world->Update(0.02f); }

    BattlefieldScene m_scene;
    std::unique_ptr<Ecs::World> m_world;
};

TEST_F(VillageColliderSystemTest, WalkersArePushedOffCircleAndRectangleObstacles) {
    // A circle of radius 1 at the centre and a 2 × 2 block whose left side stands at x = 109.
    Village(
        std::vector<Obstacle>{{ShapeComp(1.0f), kCentre}, {ShapeComp(float2(1.0f, 1.0f)), {110.0f, 50.0f}}});
    Enter();
    const Entity nearCircle = Unit({101.2f, 50.0f}, true);
    const Entity nearBlock = Unit({108.7f, 50.0f}, true);
    const Entity ignoring = Unit({98.8f, 50.0f}, true, kPlayerLayer);
    Frame();
    // 1.2 from the circle's centre against 1 + 0.5: pushed 0.3 straight away from it.
    EXPECT_NEAR(Pos(nearCircle).x, 101.5f, 1e-4f);
    EXPECT_NEAR(Pos(nearCircle).y, 50.0f, 1e-4f);
    // Its right edge 108.7 + 0.5 reaches 0.2 into the block: pushed 0.2 left.
    EXPECT_NEAR(Pos(nearBlock).x, 108.5f, 1e-4f);
    // A walker that does not collide with obstacles stays.
    EXPECT_FLOAT_EQ(Pos(ignoring).x, 98.8f);
}

TEST_F(VillageColliderSystemTest, AWalkerOutsideTheVillageStopsDeadOnTheInnerEdge) {
    Village(std::nullopt);
    Enter();
    const Entity walker = Unit({130.2f, 50.0f}, true);
    MovementComp moving;
    moving.pushVelocity = {0.0f, 1.0f};
    Em().SetComponent(walker, moving);
    Frame();
    // Right edge 130 less the radius 0.5.
    EXPECT_NEAR(Pos(walker).x, 129.5f, 1e-4f);
    const MovementComp& after = Em().GetComponent<MovementComp>(walker);
    EXPECT_EQ(after.velocity, float2(0.0f, 0.0f));
    EXPECT_EQ(after.pushVelocity, float2(0.0f, 0.0f));
}

TEST_F(VillageColliderSystemTest, WalkersAndBattleUnitsNeverMeet) {
    // The village laid over the battlefield, clear of its rocks, with a block at (25, -15).
    const float2 over{20.0f, -15.0f};
    Village(std::vector<Obstacle>{{ShapeComp(float2(1.0f, 1.0f)), {25.0f, -15.0f}}}, over);
    Enter();
    // A battle unit inside the village block, another with a walker 0.6 from it: none is pushed.
    const Entity onBlock = Unit({24.5f, -15.0f}, false);
    const Entity unit = Unit({20.0f, -15.0f}, false);
    const Entity walker = Unit({20.6f, -15.0f}, true);
    // Two walkers 0.8 apart (radii 0.5 + 0.5) each take the whole overlap of 0.2.
    const Entity a = Unit({18.0f, -10.0f}, true);
    const Entity b = Unit({18.8f, -10.0f}, true);
    Frame();
    EXPECT_FLOAT_EQ(Pos(onBlock).x, 24.5f);
    EXPECT_FLOAT_EQ(Pos(unit).x, 20.0f);
    EXPECT_FLOAT_EQ(Pos(walker).x, 20.6f);
    EXPECT_NEAR(Pos(a).x, 17.8f, 1e-4f);
    EXPECT_NEAR(Pos(b).x, 19.0f, 1e-4f);
}

TEST_F(VillageColliderSystemTest, WithoutAVillageColliderTheSystemIsIdle) {
    const Engine::Ptr<Engine::WorldObject> village = Village(std::nullopt);
    ASSERT_NE(VillageCollider::Instance(), nullptr);
    Engine::Object::DestroyImmediate(village);
    EXPECT_EQ(VillageCollider::Instance(), nullptr);
    Enter();
    const Entity a = Unit({90.0f, 40.0f}, true);
    const Entity b = Unit({90.8f, 40.0f}, true);
    Frame();
    EXPECT_FLOAT_EQ(Pos(a).x, 90.0f);
    EXPECT_FLOAT_EQ(Pos(b).x, 90.8f);
}

}  // namespace
