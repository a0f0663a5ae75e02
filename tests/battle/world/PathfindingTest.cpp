#include "battle/world/Pathfinding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <utility>
#include <vector>

#include "battle/world/PathfindingSystem.h"
#include "platform/engine/WorldObject.h"
#include "tests/battle/world/PathTestSupport.h"

namespace {

using Ecs::Math::int2;

std::vector<std::tuple<int, int>> Cells(const std::vector<int2>& path) {
    std::vector<std::tuple<int, int>> cells;
    for (const int2 c : path)
        cells.emplace_back(c.x, c.y);
    return cells;
}

// A 60 × 45 path grid of 1-unit cells with obstacle rectangles placed by cell.
class PathfindingTest : public ::testing::Test {
protected:
    PathfindingTest() {
        Engine::Ptr<Engine::WorldObject> battlefield = m_scene.App().CreateWorldObject("Battlefield");
        Engine::Ptr<Engine::WorldObject> field = m_scene.App().CreateWorldObject("Field");
        field->GetTransform()->SetParent(battlefield->GetTransform());
        field->GetTransform()->SetLocalScale({60.0f, 45.0f, 1.0f});
        field->SetActive(false);
        m_rocks = m_scene.App().CreateWorldObject("Rocks");
        m_rocks->GetTransform()->SetParent(battlefield->GetTransform());
        m_area = field->AddComponent<PathArea>();
        m_area->m_pathAreaList.push_back({"Rocks", {}, -1});
        m_field = field;
    }
    // A rock covering columns [x0, x1] and rows [y0, y1].
    void Rock(int x0, int y0, int x1, int y1) {
        Engine::Ptr<Engine::WorldObject> rock = m_scene.App().CreateWorldObject("Rock");
        rock->GetTransform()->SetParent(m_rocks->GetTransform());
        const float w = float(x1 - x0 + 1);
        const float h = float(y1 - y0 + 1);
        // Column c spans x from c − 30 to c − 29; row r spans y from 22.5 − r down to 21.5 − r.
        rock->GetTransform()->SetLocalPosition(
            {float(x0) - 30.0f + w * 0.5f, 22.5f - float(y0) - h * 0.5f, 0.0f});
        rock->GetTransform()->SetLocalScale({w, h, 1.0f});
    }
    void Wake() { m_field->SetActive(true); }
    std::vector<int2> Path(int2 start, int2 destination) {
        Pathfinding::MappedJob flood =
            Pathfinding::MappedWithValidMap(destination, Ecs::Allocator::Persistent);
        flood.Execute();
        std::vector<int2> path;
        PathfindingSystem::StartLink(start, destination, flood, 1350, path);
        flood.DisposeQueue();
        flood.DisposeCostMap();
        return path;
    }

    BattlefieldScene m_scene;
    Engine::Ptr<Engine::WorldObject> m_field;
    Engine::Ptr<Engine::WorldObject> m_rocks;
    Engine::Ptr<PathArea> m_area;
};

TEST_F(PathfindingTest, FloodCostsAreOrthogonalSumsOfEnteredCells) {
    Rock(10, 10, 10, 12);
    Wake();
    Pathfinding::MappedJob flood = Pathfinding::MappedWithValidMap(int2(12, 11), Ecs::Allocator::Persistent);
    flood.Execute();
    EXPECT_EQ(flood.Cost(int2(12, 11)), 0);
    EXPECT_EQ(flood.Cost(int2(13, 12)), 2);  // two orthogonal steps of cost 1
    EXPECT_FALSE(flood.Has(int2(10, 11)));   // the rock
    // From (9, 11) around the rock's end: 2 rows, 3 columns, 2 rows back = 7 cells entered.
    EXPECT_EQ(flood.Cost(int2(9, 11)), 7);
    flood.DisposeQueue();
    flood.DisposeCostMap();
}

TEST_F(PathfindingTest, ARemappedFloodForgetsItsPreviousDestination) {
    Rock(10, 10, 10, 12);
    Wake();
    Pathfinding::MappedJob flood = Pathfinding::MappedWithValidMap(int2(12, 11), Ecs::Allocator::Persistent);
    flood.Execute();
    Pathfinding::Remap(flood, int2(30, 20));
    EXPECT_FALSE(flood.Has(int2(12, 11)));  // nothing is reached before it runs again
    flood.Execute();
    EXPECT_EQ(flood.Cost(int2(30, 20)), 0);
    EXPECT_EQ(flood.Cost(int2(12, 11)), 27);  // 18 columns and 9 rows of cost 1
    // A flood whose containers were freed gets new ones.
    flood.DisposeQueue();
    flood.DisposeCostMap();
    Pathfinding::Remap(flood, int2(12, 11));
    flood.Execute();
    EXPECT_EQ(flood.Cost(int2(9, 11)), 7);
    flood.DisposeQueue();
    flood.DisposeCostMap();
}

TEST_F(PathfindingTest, DestinationAndNeighbourCases) {
    Wake();
    EXPECT_EQ(Cells(Path(int2(5, 5), int2(5, 5))), (std::vector<std::tuple<int, int>>{{5, 5}}));
    EXPECT_EQ(Cells(Path(int2(4, 4), int2(5, 5))), (std::vector<std::tuple<int, int>>{{5, 5}}));
    EXPECT_EQ(Cells(Path(int2(6, 5), int2(5, 5))), (std::vector<std::tuple<int, int>>{{5, 5}}));
    // In the open a straight run keeps only its end and the start is dropped: one point.
    EXPECT_EQ(Cells(Path(int2(5, 5), int2(25, 5))), (std::vector<std::tuple<int, int>>{{25, 5}}));
}

TEST_F(PathfindingTest, PathsGoAroundObstacles) {
    // A wall across rows 0..30 at column 20: paths from the left to the right pass below its end.
    Rock(20, 0, 20, 30);
    Wake();
    const std::vector<int2> path = Path(int2(10, 10), int2(30, 10));
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back(), int2(30, 10));
    // Every straight leg between consecutive points stays clear of the wall.
    int2 from(10, 10);
    for (const int2 point : path) {
        EXPECT_FALSE(PathfindingSystem::CheckObstacle(from, point)) << from.x << "," << from.y;
        from = point;
    }
    // It must pass row 31 or below to get around.
    bool below = false;
    for (const int2 point : path)
        below = below || point.y >= 31;
    EXPECT_TRUE(below);
}

TEST_F(PathfindingTest, ClosedDestinationIsFloodedFromItsNearestWalkableCell) {
    // A block of rock around (30, 20): the destination's four neighbours are rock.
    Rock(29, 19, 31, 21);
    Wake();
    Pathfinding::MappedJob flood = Pathfinding::MappedWithValidMap(int2(30, 20), Ecs::Allocator::Persistent);
    flood.Execute();
    // Nearest by Manhattan distance is 2 away; of the ties, the lowest column then row wins: (28, 20).
    EXPECT_EQ(flood.Cost(int2(28, 20)), 0);
    EXPECT_EQ(flood.Cost(int2(30, 20)), Pathfinding::kNoCost);
    std::vector<int2> path;
    PathfindingSystem::StartLink(int2(20, 20), int2(30, 20), flood, 1350, path);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back(), int2(28, 20));  // ends where the descent stopped
    flood.DisposeQueue();
    flood.DisposeCostMap();
}

TEST_F(PathfindingTest, UnreachableStartGetsAnEmptyPath) {
    // The start cell (5, 5) is walled in.
    Rock(4, 4, 6, 4);
    Rock(4, 6, 6, 6);
    Rock(4, 5, 4, 5);
    Rock(6, 5, 6, 5);
    Wake();
    EXPECT_TRUE(Path(int2(5, 5), int2(40, 30)).empty());
}

TEST_F(PathfindingTest, LineTestByKind) {
    Rock(10, 10, 10, 10);
    Wake();
    struct Case {
        int2 a, b;
        bool blocked;
    };
    const Case cases[] = {
        {{10, 5}, {10, 15}, true},   // same column, through it
        {{10, 5}, {10, 10}, false},  // the end cell itself is not tested
        {{5, 10}, {15, 10}, true},   // same row
        {{10, 9}, {12, 11}, true},   // exact diagonal: the corner (10, 10) of its first step
        {{9, 9}, {11, 11}, false},   // the diagonal cells themselves are not tested
        {{9, 11}, {11, 13}, false},  // diagonal beside it
        {{5, 8}, {15, 12}, true},    // general line through (10, 10)
        {{5, 5}, {15, 8}, false},    // general line well clear
    };
    for (const Case& c : cases)
        EXPECT_EQ(PathfindingSystem::CheckObstacle(c.a, c.b), c.blocked)
            << c.a.x << "," << c.a.y << " → " << c.b.x << "," << c.b.y;
}

// Properties of the line test that hold whatever its sampling: a rock outside the box around the two
// cells (one cell wider) never blocks, a wall between them always does, and straight and diagonal
// lines test the same cells both ways.
TEST_F(PathfindingTest, LineTestPropertiesAroundAWallAndARock) {
    Rock(20, 0, 20, 44);   // a wall along column 20
    Rock(16, 30, 16, 30);  // one rock inside the window
    Wake();
    int pairs = 0;
    for (int ax = 14; ax <= 26; ++ax)
        for (int ay = 22; ay <= 34; ++ay)
            for (int bx = 14; bx <= 26; ++bx)
                for (int by = 22; by <= 34; ++by) {
                    const int2 a(ax, ay);
                    const int2 b(bx, by);
                    if (a == b || ax == 20 || bx == 20)
                        continue;
                    const bool blocked = PathfindingSystem::CheckObstacle(a, b);
                    const bool across = (ax < 20) != (bx < 20);
                    const int left = std::min(ax, bx) - 1;
                    const int right = std::max(ax, bx) + 1;
                    const int bottom = std::min(ay, by) - 1;
                    const int top = std::max(ay, by) + 1;
                    const bool rockInBox = (left <= 16 && 16 <= right && bottom <= 30 && 30 <= top) ||
                                           (left <= 20 && 20 <= right);
                    if (across) {
                        ASSERT_TRUE(blocked) << ax << "," << ay << " → " << bx << "," << by;
                    } else if (!rockInBox) {
                        ASSERT_FALSE(blocked) << ax << "," << ay << " → " << bx << "," << by;
                    }
                    const int dx = bx - ax;
                    const int dy = by - ay;
                    if (dx == 0 || dy == 0 || std::abs(dx) == std::abs(dy)) {
                        ASSERT_EQ(PathfindingSystem::CheckObstacle(b, a), blocked)
                            << ax << "," << ay << " → " << bx << "," << by;
                    }
                    ++pairs;
                }
    EXPECT_GT(pairs, 20000);
}

// A general line worked out by hand: (2, 2) → (10, 4) samples points 0.5 apart in x and 0.125 in y,
// testing the cell under each point and the cells beside it where a coordinate rounds up. It passes
// (6, 3) exactly, rounds up into (5, 3) at (5, 2.75) and into (9, 4) at (9, 3.75), and never tests
// (7, 4), (5, 4) or (3, 3). Each case has its own copy of the line, six rows above the last.
TEST_F(PathfindingTest, AGeneralLineBlocksOnTheCellsItCrosses) {
    struct Case {
        int2 rock;
        bool blocked;
    };
    const Case cases[] = {{{6, 3}, true},  {{5, 3}, true},  {{9, 4}, true},
                          {{7, 4}, false}, {{5, 4}, false}, {{3, 3}, false}};
    for (int k = 0; k < 6; ++k)
        Rock(cases[k].rock.x, cases[k].rock.y + 6 * k, cases[k].rock.x, cases[k].rock.y + 6 * k);
    Wake();
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(PathfindingSystem::CheckObstacle({2, 2 + 6 * k}, {10, 4 + 6 * k}), cases[k].blocked)
            << cases[k].rock.x << "," << cases[k].rock.y;
}

}  // namespace
