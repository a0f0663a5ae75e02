#include "battle/world/Area.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>
#include <vector>

namespace {

using Ecs::Math::float2;
using Ecs::Math::int2;
using Ecs::Math::int3;

// 15 × 11 cells of 2 × 2 units over a 30 × 22 field: column = (x + 15) / 2, row = (11 − y) / 2.
const Area kGrid(int2(15, 11), float2(30.0f, 22.0f));

std::vector<std::tuple<int, int>> Cells(const Ecs::NativeList<int2>& list) {
    std::vector<std::tuple<int, int>> cells;
    for (const int2 c : list)
        cells.emplace_back(c.x, c.y);
    return cells;
}

TEST(AreaTest, ConstructionDerivesTheCellMeasures) {
    EXPECT_EQ(kGrid.gridCount, 165);
    EXPECT_EQ(kGrid.rect, Ecs::Math::float4(-15.0f, 11.0f, 15.0f, -11.0f));
    EXPECT_EQ(kGrid.realEachGridScale, float2(2.0f, 2.0f));
    EXPECT_EQ(kGrid.ratio, float2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(kGrid.eachXYLen, 1.4142135f);  // √(1² + 1²)
}

TEST(AreaTest, PointsMapToCellsClampedAtTheEdges) {
    struct Case {
        float2 point;
        int2 cell;
    };
    const Case cases[] = {
        {{-15.0f, 11.0f}, {0, 0}},
        {{0.0f, 0.0f}, {7, 5}},
        {{100.0f, -100.0f}, {14, 10}},
        {{-100.0f, 100.0f}, {0, 0}},
        {{-13.0f, 9.0f}, {1, 1}},  // a border belongs right and below
        {{-13.0001f, 9.0001f}, {0, 0}},
        {{15.0f, -11.0f}, {14, 10}},
        {{-15.5f, 0.0f}, {0, 5}},
        // Beyond the int range a point still clamps to its edge; one that is not a number reads as cell 0.
        {{1e30f, -1e30f}, {14, 10}},
        {{-1e30f, 1e30f}, {0, 0}},
        {{std::nanf(""), std::nanf("")}, {0, 0}},
    };
    for (const Case& c : cases) {
        int2 cell;
        kGrid.GetCoordByPoint(c.point, cell);
        EXPECT_EQ(cell, c.cell) << c.point.x << "," << c.point.y;
    }
    float2 centre;
    kGrid.GetPointByCoord(int2(0, 0), centre);
    EXPECT_EQ(centre, float2(-14.0f, 10.0f));
    kGrid.GetPointByCoord(int2(14, 10), centre);
    EXPECT_EQ(centre, float2(14.0f, -10.0f));
    kGrid.GetPointByCoord(int2(-1, 11), centre);
    EXPECT_EQ(centre, float2(-16.0f, -12.0f));  // outside the field, converted all the same
    EXPECT_TRUE(kGrid.Check(int2(14, 10)));
    EXPECT_FALSE(kGrid.Check(int2(15, 0)));
    EXPECT_FALSE(kGrid.Check(int2(0, -1)));
}

TEST(AreaTest, NearestSideOfACircleInACell) {
    struct Case {
        int2 coord;
        float2 point;
        float radius;
        int3 sides;
    };
    // Cell (7, 5) is centred on (0, 0), its edges 1 away.
    const Case cases[] = {
        {{7, 5}, {0.5f, 0.0f}, 0.6f, {1, 0, 0}},    // right half reaching past x = 1
        {{7, 5}, {0.5f, 0.0f}, 0.4f, {0, 0, 0}},    // stays inside
        {{7, 5}, {-0.5f, 0.0f}, 0.6f, {-1, 0, 0}},  // left
        {{7, 5}, {0.0f, 0.5f}, 0.6f, {0, -1, 0}},   // above the centre: the row above
        {{7, 5}, {0.5f, -0.5f}, 0.6f, {1, 1, 0}},   // right and below
        {{14, 5}, {14.5f, 0.0f}, 0.9f, {0, 0, 0}},  // last column: no right side
        {{7, 0}, {0.0f, 10.5f}, 0.9f, {0, 0, 0}},   // top row, above the centre: no row above
    };
    for (const Case& c : cases) {
        int3 sides;
        kGrid.GetNearestSideByCoord(c.coord, c.point, c.radius, sides);
        EXPECT_EQ(sides.x, c.sides.x) << c.point.x << "," << c.point.y;
        EXPECT_EQ(sides.y, c.sides.y) << c.point.x << "," << c.point.y;
    }
}

TEST(AreaTest, DiagonalFlagNeedsTheCircleToReachPastHalfTheDiagonal) {
    int3 sides;
    // |(0.5, -0.5)| = 0.707; + 0.6 = 1.307 < 1.414: no diagonal.
    kGrid.GetNearestSideByCoord(int2(7, 5), float2(0.5f, -0.5f), 0.6f, sides);
    EXPECT_EQ(sides, int3(1, 1, 0));
    // + 0.8 = 1.507 > 1.414: the diagonal cell too.
    kGrid.GetNearestSideByCoord(int2(7, 5), float2(0.5f, -0.5f), 0.8f, sides);
    EXPECT_EQ(sides, int3(1, 1, 1));
}

TEST(AreaTest, OccupancyOfCirclesAndRectangles) {
    struct Case {
        const char* what;
        float2 point;
        ShapeComp shape;
        float heading;
        std::vector<std::tuple<int, int>> cells;
    };
    const Case cases[] = {
        {"small circle mid-cell", {0.0f, 0.0f}, ShapeComp(0.1f), 0.0f, {{7, 5}}},
        // ±0.707·0.5 around (1.1, 0.9): x 0.75..1.45 → columns 7, 8; y 1.25..0.55 → rows 4, 5.
        {"inscribed square across a corner",
         {1.1f, 0.9f},
         ShapeComp(0.5f),
         0.0f,
         {{7, 4}, {7, 5}, {8, 4}, {8, 5}}},
        // Radius 1 at (0.2, 0): the rim reaches x = 1.2 (column 8), the inscribed square only 0.907.
        {"rim alone lists nothing", {0.2f, 0.0f}, ShapeComp(1.0f), 0.0f, {{7, 5}}},
        {"sector counts as its circle", {0.0f, 0.0f}, ShapeComp(0.1f, 1.0f), 45.0f, {{7, 5}}},
        {"rectangle at heading 0",
         {0.0f, 0.0f},
         ShapeComp(float2(2.5f, 0.5f)),
         0.0f,
         {{6, 5}, {7, 5}, {8, 5}}},
    };
    for (const Case& c : cases) {
        const auto list = c.shape.isCircle && c.heading == 0.0f
                              ? kGrid.GetOccupyCoord(c.point, c.shape.float2Params.x)
                              : kGrid.GetOccupyCoord(c.point, c.shape, c.heading);
        EXPECT_EQ(Cells(list), c.cells) << c.what;
    }
    const auto rect = kGrid.GetOccupyCoord(float2(0, 0), float2(2.5f, 0.5f), 90.0f);
    EXPECT_EQ(Cells(rect), (std::vector<std::tuple<int, int>>{{7, 4}, {7, 5}, {7, 6}}));
}

TEST(AreaTest, OvercoordListsTheBoxOfTheQueryShape) {
    const auto all = kGrid.GetOvercoordList(float2(0, 0), ShapeComp(100.0f), 0.0f);
    EXPECT_EQ(all.Length(), 165);
    std::set<std::tuple<int, int>> unique;
    for (const int2 c : all)
        unique.emplace(c.x, c.y);
    EXPECT_EQ(unique.size(), 165u);

    // Radius 1 at (0, 0): the box ±1 → columns 7 (x = -1 → 7.0) to 8 (x = 1 → 8.0), rows 5 to 6.
    EXPECT_EQ(Cells(kGrid.GetOvercoordList(float2(0, 0), ShapeComp(1.0f), 0.0f)),
              (std::vector<std::tuple<int, int>>{{7, 5}, {7, 6}, {8, 5}, {8, 6}}));
    // A (2.5, 0.5) rectangle turned 90° stands upright: x ±0.5, y ±2.5 → column 7, rows 4 to 6.
    EXPECT_EQ(Cells(kGrid.GetOvercoordList(float2(0.2f, 0.2f), ShapeComp(float2(2.5f, 0.5f)), 90.0f)),
              (std::vector<std::tuple<int, int>>{{7, 4}, {7, 5}, {7, 6}}));
    // At 0.1° or less the box is the unturned one.
    EXPECT_EQ(Cells(kGrid.GetOvercoordList(float2(0.2f, 0.2f), ShapeComp(float2(2.5f, 0.5f)), 0.1f)),
              (std::vector<std::tuple<int, int>>{{6, 5}, {7, 5}, {8, 5}}));
}

TEST(AreaTest, OffsetAreaIsTheSameGridMoved) {
    const OffsetArea village(int2(15, 11), float2(30.0f, 22.0f), float2(10.0f, 5.0f));
    int2 cell;
    village.GetCoordByPoint(float2(10.0f, 5.0f), cell);
    EXPECT_EQ(cell, int2(7, 5));
    village.GetCoordByPoint(float2(-5.0f, 16.0f), cell);
    EXPECT_EQ(cell, int2(0, 0));
    float2 centre;
    village.GetPointByCoord(int2(0, 0), centre);
    EXPECT_EQ(centre, float2(-4.0f, 15.0f));
    EXPECT_EQ(village.rect, Ecs::Math::float4(-5.0f, 16.0f, 25.0f, -6.0f));
    EXPECT_EQ(Cells(village.GetOvercoordList(float2(10.0f, 5.0f), ShapeComp(0.5f), 0.0f)),
              (std::vector<std::tuple<int, int>>{{7, 5}}));
}

}  // namespace
