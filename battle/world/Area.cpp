/*
 * Turns points and shapes into cells of a uniform grid. Occupancy lists a circle under a reduced
 * square, while queries use the full box from GetShapeBox; both convert the top-left and
 * bottom-right corners to cells and walk the block between them.
 */
#include "battle/world/Area.h"

using Ecs::Math::float2;
using Ecs::Math::int2;

// Needs a size and a scale without zeros, as each divides the other. 10 by 5 cells over 20 by 20
// units give cells of 2 by 4, a ratio of (0.5, 0.25) and an eachXYLen of about 2.24.
Area::Area(int2 size, float2 scale)
    : gridSize(size),
      gridCount(size.x * size.y),
      realScale(scale),
      halfRealScale(scale * 0.5f),
      realEachGridScale(scale.x / float(size.x), scale.y / float(size.y)),
      ratio(float(size.x) / scale.x, float(size.y) / scale.y) {
    halfRealEachGridScale = realEachGridScale * 0.5f;
    eachXYLen = Ecs::Math::Sqrt(halfRealEachGridScale.x * halfRealEachGridScale.x +
                                halfRealEachGridScale.y * halfRealEachGridScale.y);
    rect = {-halfRealScale.x, halfRealScale.y, halfRealScale.x, -halfRealScale.y};
}

void Area::GetOccupyBlock(float2 point, const ShapeComp& shape, float eulerAngle, int2& from,
                          int2& to) const {
    float2 topLeft;
    float2 bottomRight;
    if (shape.isCircle) {
        // The inscribed square, measured with 0.707: cells only the rim reaches are not listed.
        const float half = 0.707f * shape.float2Params.x;
        topLeft = {point.x - half, point.y + half};
        bottomRight = {point.x + half, point.y - half};
    } else {
        // A turned rectangle is listed under its bounding box, so every query that reaches it finds it.
        GetShapeBox(point, shape, eulerAngle, topLeft, bottomRight);
    }
    // Both corners are clamped, so a shape outside the field is still listed, in border cells. The
    // top-left corner has the larger y and hence the smaller row, which keeps `from` at or before
    // `to`.
    GetCoordByPoint(topLeft, from);
    GetCoordByPoint(bottomRight, to);
}

Ecs::NativeList<int2> Area::GetOccupyCoord(float2 point, const ShapeComp& shape, float eulerAngle) const {
    int2 from;
    int2 to;
    GetOccupyBlock(point, shape, eulerAngle, from, to);
    // CellCount matches the walk below exactly, so the list has room for every cell from the
    // start.
    Ecs::NativeList<int2> cells(CellCount(from, to), Ecs::Allocator::Temp);
    ForEachCellBetween(from, to, [&](int2 cell) { cells.Add(cell); });
    return cells;
}

Ecs::NativeList<int2> Area::GetOccupyCoord(float2 point, float radius) const {
    return GetOccupyCoord(point, ShapeComp(radius), 0.0f);
}

Ecs::NativeList<int2> Area::GetOccupyCoord(float2 point, float2 halfExtents, float eulerAngle) const {
    return GetOccupyCoord(point, ShapeComp(halfExtents), eulerAngle);
}

Ecs::NativeList<int2> Area::GetOvercoordList(float2 center, const ShapeComp& shape, float eulerAngle) const {
    // Here 4 is just a starting capacity: the block is worked out inside ForEachOvercoord.
    Ecs::NativeList<int2> cells(4, Ecs::Allocator::Temp);
    ForEachOvercoord(center, shape, eulerAngle, [&](int2 cell) { cells.Add(cell); });
    return cells;
}

void Area::GetShapeBox(float2 center, const ShapeComp& shape, float eulerAngle, float2& topLeft,
                       float2& bottomRight) {
    if (shape.isCircle) {
        const float r = shape.float2Params.x;
        topLeft = {center.x - r, center.y + r};
        bottomRight = {center.x + r, center.y - r};
        return;
    }
    const float hw = shape.float2Params.x;
    const float hh = shape.float2Params.y;
    // Turns of up to 0.1 degrees count as none, which spares the trigonometry.
    if (Ecs::Math::Abs(eulerAngle) <= 0.1f) {
        topLeft = {center.x - hw, center.y + hh};
        bottomRight = {center.x + hw, center.y - hh};
        return;
    }
    // Half width along (cos θ, sin θ), half height along (−sin θ, cos θ).
    const float rad = eulerAngle * Ecs::Math::kDegToRad;
    const float c = Ecs::Math::Cos(rad);
    const float s = Ecs::Math::Sin(rad);
    // Starts inside out, so the first corner replaces both bounds. They are relative to the centre
    // until the end.
    float2 lo(1e30f);
    float2 hi(-1e30f);
    const float signs[4][2] = {{-1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}};
    for (const auto& sign : signs) {
        const float x = sign[0] * hw;
        const float y = sign[1] * hh;
        // Half extents of 2 and 1 turned by 90 degrees give corners at x ±1 and y ±2, so the box
        // swaps its sides.
        const float2 corner(x * c - y * s, x * s + y * c);
        lo = Ecs::Math::Min(lo, corner);
        hi = Ecs::Math::Max(hi, corner);
    }
    topLeft = {center.x + lo.x, center.y + hi.y};
    bottomRight = {center.x + hi.x, center.y + lo.y};
}

OffsetArea::OffsetArea(int2 size, float2 scale, float2 centre) : Area(size, scale), offset(centre) {
    // Replaces the origin-centred rect of the base. GetPointByCoord reads rect and so returns
    // shifted points by itself, while GetCoordByPoint has to take the offset off first.
    rect = {offset.x - halfRealScale.x, offset.y + halfRealScale.y, offset.x + halfRealScale.x,
            offset.y - halfRealScale.y};
}
