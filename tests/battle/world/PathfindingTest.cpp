#include "battle/world/Pathfinding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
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

// The line rule written out plainly, with the rock cells known to the test.
bool LineCrosses(int2 a, int2 b, const std::set<std::pair<int, int>>& rocks) {
    auto rock = [&](int x, int y) { return rocks.count({x, y}) > 0; };
    const int dx = b.x - a.x;
    const int dy = b.y - a.y;
    const int sx = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
    const int sy = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
    if (dx == 0 || dy == 0) {
        for (int x = a.x + sx, y = a.y + sy; x != b.x || y != b.y; x += sx, y += sy)
            if (rock(x, y))
                return true;
        return false;
    }
    if (std::abs(dx) == std::abs(dy)) {
        for (int x = a.x, y = a.y; x != b.x; x += sx, y += sy)
            if (rock(x, y + sy) || rock(x + sx, y))
                return true;
        return false;
    }
    const int n = 2 * int(std::sqrt(float(dx * dx + dy * dy)));
    float ux = float(a.x);
    float uy = float(a.y);
    for (int i = 0; i <= n; ++i) {
        ux += float(dx) / float(n);
        uy += float(dy) / float(n);
        const int tx = int(ux);
        const int ty = int(uy);
        if (tx == b.x && ty == b.y)
            return false;
        if (rock(int(std::nearbyint(ux)), ty) || rock(tx, int(std::nearbyint(uy))) || rock(tx, ty))
            return true;
    }
    return false;
}

TEST_F(PathfindingTest, LineTestMatchesTheRuleForEveryPairAroundRocks) {
    // Two rocks and a window around them that holds lines passing beside, ending next to and crossing
    // them, so no shortcut of the test may miss a cell of the rule.
    Rock(20, 20, 21, 20);
    Rock(25, 23, 25, 23);
    Wake();
    const std::set<std::pair<int, int>> rocks = {{20, 20}, {21, 20}, {25, 23}};
    int blocked = 0;
    for (int ax = 16; ax <= 29; ++ax)
        for (int ay = 16; ay <= 27; ++ay)
            for (int bx = 16; bx <= 29; ++bx)
                for (int by = 16; by <= 27; ++by) {
                    const int2 a(ax, ay);
                    const int2 b(bx, by);
                    if (a == b)
                        continue;
                    const bool expected = LineCrosses(a, b, rocks);
                    blocked += expected ? 1 : 0;
                    ASSERT_EQ(PathfindingSystem::CheckObstacle(a, b), expected)
                        << ax << "," << ay << " → " << bx << "," << by;
                }
    EXPECT_GT(blocked, 1000);
}

}  // namespace
