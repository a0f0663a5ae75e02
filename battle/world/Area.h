#pragma once

#include <cstdint>

#include "battle/world/ShapeComp.h"
#include "platform/ecs/Math.h"
#include "platform/ecs/NativeList.h"

// A uniform grid over a field centred on the origin. Column 0 is the left edge, row 0 the top edge;
// rows grow downwards, against y. A plain value, copied into jobs.
struct Area {
    Ecs::Math::int2 gridSize;
    int32_t gridCount = 0;
    Ecs::Math::float4 rect;  // left, top, right, bottom
    Ecs::Math::float2 realScale;
    Ecs::Math::float2 halfRealScale;
    Ecs::Math::float2 realEachGridScale;
    Ecs::Math::float2 halfRealEachGridScale;
    Ecs::Math::float2 ratio;  // cells per world unit
    float eachXYLen = 0.0f;   // half a cell's diagonal

    Area() = default;
    Area(Ecs::Math::int2 gridSize, Ecs::Math::float2 realScale);

    bool Check(Ecs::Math::int2 coord) const {
        return coord.x >= 0 && coord.x < gridSize.x && coord.y >= 0 && coord.y < gridSize.y;
    }
    // Saturates beyond the int range, so a far point still clamps to its edge; not a number reads as the
    // lowest int. The plain cast is undefined there.
    static int32_t TruncateToInt(float value) {
        if (!(value >= -2147483648.0f))
            return INT32_MIN;
        return value < 2147483648.0f ? int32_t(value) : INT32_MAX;
    }
    // Clamped into the grid: a point outside lands in the nearest border cell. The per-unit helpers
    // stay inline: the frame's jobs call them for every unit.
    void GetCoordByPoint(Ecs::Math::float2 point, Ecs::Math::int2& result) const {
        // Truncation towards zero, then clamping.
        const int32_t x = TruncateToInt((point.x + halfRealScale.x) * ratio.x);
        const int32_t y = TruncateToInt((halfRealScale.y - point.y) * ratio.y);
        result = {Ecs::Math::Clamp(x, 0, gridSize.x - 1), Ecs::Math::Clamp(y, 0, gridSize.y - 1)};
    }
    // The centre of the cell; an invalid coordinate is converted all the same.
    void GetPointByCoord(Ecs::Math::int2 coord, Ecs::Math::float2& result) const {
        result = {rect.x + realEachGridScale.x * float(coord.x) + halfRealEachGridScale.x,
                  rect.y - (realEachGridScale.y * float(coord.y) + halfRealEachGridScale.y)};
    }
    // (sx, sy, diagonal): the neighbour column, row and diagonal cell a circle in `coord` reaches.
    void GetNearestSideByCoord(Ecs::Math::int2 coord, Ecs::Math::float2 point, float radius,
                               Ecs::Math::int3& result) const {
        Ecs::Math::float2 centre;
        GetPointByCoord(coord, centre);
        const float dx = point.x - centre.x;
        const float dy = point.y - centre.y;
        int32_t sx = 0;
        if (dx > 0.0f)
            sx = coord.x < gridSize.x - 1 && dx + radius > realEachGridScale.x * 0.5f ? 1 : 0;
        else
            sx = coord.x >= 1 && dx - radius < -realEachGridScale.x * 0.5f ? -1 : 0;
        int32_t sy = 0;
        if (dy > 0.0f)
            sy = coord.y >= 1 && dy + radius > realEachGridScale.y * 0.5f ? -1 : 0;
        else
            sy = coord.y < gridSize.y - 1 && dy - radius < -realEachGridScale.y * 0.5f ? 1 : 0;
        int32_t diagonal = 0;
        if (sx != 0 && sy != 0)
            diagonal = Ecs::Math::Sqrt(dx * dx + dy * dy) + radius > eachXYLen ? 1 : 0;
        result = {sx, sy, diagonal};
    }

    // The cells under which a unit of that shape is listed in the target grid: a circle (a sector
    // counts as its circle) by its inscribed square, a rectangle by the box around it turned by its
    // heading. Column outer, row inner, both ascending. The caller disposes the frame list.
    Ecs::NativeList<Ecs::Math::int2> GetOccupyCoord(Ecs::Math::float2 point, const ShapeComp& shape,
                                                    float eulerAngle) const;
    Ecs::NativeList<Ecs::Math::int2> GetOccupyCoord(Ecs::Math::float2 point, float radius) const;
    Ecs::NativeList<Ecs::Math::int2> GetOccupyCoord(Ecs::Math::float2 point, Ecs::Math::float2 halfExtents,
                                                    float eulerAngle) const;
    // The same cells as a block from `from` to `to` (both included), for the per-unit hot paths.
    void GetOccupyBlock(Ecs::Math::float2 point, const ShapeComp& shape, float eulerAngle,
                        Ecs::Math::int2& from, Ecs::Math::int2& to) const;
    static int32_t CellCount(Ecs::Math::int2 from, Ecs::Math::int2 to) {
        return from.x > to.x || from.y > to.y ? 0 : (to.x - from.x + 1) * (to.y - from.y + 1);
    }

    // The valid cells the bounding box of a placed query shape covers.
    Ecs::NativeList<Ecs::Math::int2> GetOvercoordList(Ecs::Math::float2 center, const ShapeComp& shape,
                                                      float eulerAngle) const;
    template <class F>
    void ForEachOvercoord(Ecs::Math::float2 center, const ShapeComp& shape, float eulerAngle, F&& fn) const;

    // The box (top-left, bottom-right corners) a query shape can reach: a circle's square, a turned
    // rectangle's turned corners (beyond 0.1 degrees).
    static void GetShapeBox(Ecs::Math::float2 center, const ShapeComp& shape, float eulerAngle,
                            Ecs::Math::float2& topLeft, Ecs::Math::float2& bottomRight);

private:
    // Cells from a to b, column outer, row inner; none when b lies left of or above a.
    template <class F>
    static void ForEachCellBetween(Ecs::Math::int2 a, Ecs::Math::int2 b, F&& fn) {
        for (int32_t x = a.x; x <= b.x; ++x)
            for (int32_t y = a.y; y <= b.y; ++y)
                fn(Ecs::Math::int2(x, y));
    }
};

// The same grid centred on `offset` (the village's).
struct OffsetArea : Area {
    Ecs::Math::float2 offset;

    OffsetArea() = default;
    OffsetArea(Ecs::Math::int2 gridSize, Ecs::Math::float2 realScale, Ecs::Math::float2 offset);

    void GetCoordByPoint(Ecs::Math::float2 point, Ecs::Math::int2& result) const {
        Area::GetCoordByPoint(point - offset, result);
    }
    Ecs::NativeList<Ecs::Math::int2> GetOvercoordList(Ecs::Math::float2 center, const ShapeComp& shape,
                                                      float eulerAngle) const {
        return Area::GetOvercoordList(center - offset, shape, eulerAngle);
    }
    template <class F>
    void ForEachOvercoord(Ecs::Math::float2 center, const ShapeComp& shape, float eulerAngle, F&& fn) const {
        Area::ForEachOvercoord(center - offset, shape, eulerAngle, fn);
    }
    // Target-grid occupancy belongs to the battle grid only.
    void GetOccupyCoord() const = delete;
    void GetOccupyBlock() const = delete;
};

template <class F>
void Area::ForEachOvercoord(Ecs::Math::float2 center, const ShapeComp& shape, float eulerAngle,
                            F&& fn) const {
    Ecs::Math::float2 topLeft;
    Ecs::Math::float2 bottomRight;
    GetShapeBox(center, shape, eulerAngle, topLeft, bottomRight);
    Ecs::Math::int2 a;
    Ecs::Math::int2 b;
    GetCoordByPoint(topLeft, a);
    GetCoordByPoint(bottomRight, b);
    // Clamped corners keep every cell of the box valid.
    ForEachCellBetween(a, b, fn);
}
