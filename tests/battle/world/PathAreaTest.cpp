/*
 * Checks how the path area turns rectangles in the scene into a cost per cell, maps of blocked and
 * walkable cells, and a list of collision rectangles. The first test reads the maps of the sample
 * battlefield; two others add a path area of their own to a new object and read it right after it
 * becomes active. The latest component to start is the global instance, which the last test
 * follows through a scene reload and the destruction of all objects.
 */
#include "battle/world/PathArea.h"

#include <gtest/gtest.h>

#include "battle/world/Pathfinding.h"
#include "platform/engine/WorldObject.h"
#include "tests/battle/world/PathTestSupport.h"

namespace {

using Ecs::Math::float4;
using Ecs::Math::int2;

TEST(PathAreaTest, TheBattlefieldSceneBuildsItsCostMap) {
    BattlefieldScene scene;
    ASSERT_TRUE(scene.Loaded());
    const PathArea* area = PathArea::Instance();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->m_pathArea.gridSize, int2(60, 45));
    // The collider grid is coarser: 60 / 4 = 15 columns, and 45 / 4 = 11.25 leaves 11 whole rows.
    EXPECT_EQ(area->m_colliderArea.gridSize, int2(15, 11));
    EXPECT_EQ(area->m_pathArea.realEachGridScale, Ecs::Math::float2(1.0f, 1.0f));

    // The pillar at (0, 0.5) of scale 2 × 2 covers columns 29, 30 and rows 21, 22.
    for (const int2 cell : {int2(29, 21), int2(30, 21), int2(29, 22), int2(30, 22)}) {
        // Cell (c, r) is centred on (c − 29.5, 22 − r). The pillar's x range of −1 to 1 holds the
        // centres −0.5 and 0.5, its y range of −0.5 to 1.5 the centres 1 and 0.
        EXPECT_EQ(area->m_map[size_t(cell.x)][size_t(cell.y)].cost, -1);
        EXPECT_TRUE(area->m_obstacleMap.Contains(cell));
        EXPECT_FALSE(area->Check(cell.x, cell.y));
    }
    EXPECT_TRUE(area->Check(31, 21));
    // Two 3 × 9 walls, the pillar and the 4.5 × 3.5 boulder (rounded half to even to 4 × 4):
    // 27 + 27 + 4 + 16 obstacle cells; the fallen rock is inactive.
    EXPECT_EQ(area->m_obstacleMap.Count(), 74);
    // Opposite corners of the boulder's 4 × 4 cells, columns 49 to 52 and rows 9 to 12; column 53
    // is the first free one beside it.
    EXPECT_EQ(area->m_map[49][9].cost, -1);
    EXPECT_EQ(area->m_map[52][12].cost, -1);
    EXPECT_EQ(area->m_map[53][12].cost, 1);
    // The bog costs 5 and stays walkable; the fallen rock over it adds nothing.
    EXPECT_EQ(area->m_map[7][33].cost, 5);
    EXPECT_EQ(area->m_map[12][36].cost, 5);
    EXPECT_TRUE(area->Check(7, 33));
    EXPECT_EQ(area->m_validMap.Count(), 2700 - 74);
    // Every active rectangle is a collision obstacle, the bog too, 0.25 smaller than its cells.
    ASSERT_EQ(area->m_obstacleList.Length(), 5);
    // Centre first, then half sizes: the pillar has 2 / 2 − 0.25 = 0.75. The boulder uses its
    // rounded size, 4 / 2 − 0.25 = 1.75.
    EXPECT_EQ(area->m_obstacleList[2], float4(0.0f, 0.5f, 0.75f, 0.75f));
    EXPECT_EQ(area->m_obstacleList[3], float4(20.5f, 12.0f, 1.75f, 1.75f));
    EXPECT_EQ(area->m_obstacleList[4], float4(-20.0f, -12.0f, 2.75f, 1.75f));
    // The path finder got the map.
    EXPECT_EQ(Pathfinding::s_gridSize, int2(60, 45));
    EXPECT_TRUE(Pathfinding::IsObstacle(int2(29, 21)));
}

// The component gets no list of costly areas, so all 60 × 45 = 2700 cells cost 1. It takes over as
// instance from the scene's own path area.
TEST(PathAreaTest, DefaultsAndEdgesOfTheGrid) {
    BattlefieldScene scene;
    Engine::Ptr<Engine::WorldObject> object = scene.App().CreateWorldObject("Plain");
    object->GetTransform()->SetLocalScale({60.0f, 45.0f, 1.0f});
    const Engine::Ptr<PathArea> area = object->AddComponent<PathArea>();
    EXPECT_EQ(PathArea::Instance(), area.Get());
    EXPECT_EQ(area->m_validMap.Count(), 2700);
    EXPECT_EQ(area->m_obstacleMap.Count(), 0);
    EXPECT_EQ(area->m_obstacleList.Length(), 0);
    EXPECT_EQ(area->m_map[59][44].cost, 1);
    // Check answers false for indices outside the grid, so callers may ask about neighbours of
    // border cells.
    EXPECT_FALSE(area->Check(-1, 0));
    EXPECT_FALSE(area->Check(60, 0));
    EXPECT_FALSE(area->Check(0, 45));
    EXPECT_TRUE(area->Check(59, 44));
}

TEST(PathAreaTest, RoundsScalesHalfToEvenAndSkipsEmptyRectangles) {
    struct Case {
        float sx, sy;
        int cells;  // cells of cost 7
    };
    // 2.5 → 2, 3.5 → 4, 0.4 → 0 (no cells, no rectangle).
    const Case cases[] = {{2.5f, 1.0f, 2}, {3.5f, 1.0f, 4}, {0.4f, 3.0f, 0}, {3.0f, 1.5f, 6}};
    // Both sides are rounded before they are multiplied: 3 × 1.5 becomes 3 × 2 = 6 cells, and 0.4
    // × 3 becomes 0 × 3 = 0.
    for (const Case& c : cases) {
        BattlefieldScene scene;
        Engine::Ptr<Engine::WorldObject> battlefield = scene.App().CreateWorldObject("Battlefield");
        Engine::Ptr<Engine::WorldObject> object = scene.App().CreateWorldObject("Field");
        object->GetTransform()->SetParent(battlefield->GetTransform());
        object->GetTransform()->SetLocalScale({60.0f, 45.0f, 1.0f});
        // The object must be inactive while the component is added, otherwise the maps would be
        // built before the area list below is filled.
        object->SetActive(false);
        Engine::Ptr<Engine::WorldObject> root = scene.App().CreateWorldObject("Costly");
        root->GetTransform()->SetParent(battlefield->GetTransform());
        Engine::Ptr<Engine::WorldObject> child = scene.App().CreateWorldObject("Patch");
        child->GetTransform()->SetParent(root->GetTransform());
        child->GetTransform()->SetLocalScale({c.sx, c.sy, 1.0f});
        const Engine::Ptr<PathArea> area = object->AddComponent<PathArea>();
        // The entry names the root object; the rectangle itself is that root's child.
        area->m_pathAreaList.push_back({"Costly", {}, 7});
        object->SetActive(true);
        int costly = 0;
        for (const auto& column : area->m_map)
            for (const Node& node : column)
                costly += node.cost == 7;
        EXPECT_EQ(costly, c.cells) << c.sx << " × " << c.sy;
        EXPECT_EQ(area->m_obstacleList.Length(), c.cells > 0 ? 1 : 0);
    }
}

TEST(PathAreaTest, DestroyingTheComponentClearsTheInstance) {
    BattlefieldScene scene;
    // Without this check the test could pass with an instance that was never set.
    ASSERT_NE(PathArea::Instance(), nullptr);
    Engine::SceneManager::LoadScene("Battlefield", Engine::LoadSceneMode::Single);
    scene.App().Step(0.02f);
    // The reloaded scene's component is the instance now; destroying every object clears it.
    for (const auto& root : Engine::SceneManager::GetRootObjects(Engine::SceneManager::GetActiveScene()))
        Engine::Object::Destroy(root);
    // The instance is read after a step, which lets the requested destruction take effect.
    scene.App().Step(0.02f);
    EXPECT_EQ(PathArea::Instance(), nullptr);
}

}  // namespace
