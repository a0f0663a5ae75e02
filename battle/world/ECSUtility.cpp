/*
 * Answers geometric questions for battle units: angle and vector conversions, point-in-shape
 * tests, shape overlap tests, and searches for units over a grid of cells. An area query turns its
 * shape into a block of cells, walks the units listed there, and keeps those for which the general
 * IsSeparate is false. That function looks at the two shapes and hands over to the overload for
 * the pair, so a change in an overload reaches the list queries and the yes/no queries alike. The
 * nearest queries look in the centre's own cell first and then widen ring by ring, while
 * FindNearest scans the flat array instead. The map and the array passed to one grid query must
 * describe the same units, since the array's length sizes the record of units already tested.
 */
#include "battle/world/ECSUtility.h"

#include <cmath>

#include "battle/world/CombatComponents.h"
#include "battle/world/EventComponents.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/SummonComponents.h"
#include "battle/world/TestedUnits.h"
#include "platform/ecs/Random.h"

using Ecs::Math::float2;
using Ecs::Math::int2;

namespace {

constexpr float kDeg = 0.017453292f;
// The negative of kDeg, not its reciprocal: multiplying degrees by it gives radians of the
// opposite turn, which undoes a heading.
constexpr float kInverseDeg = -0.017453292f;

float LengthSq(const float2& v) {
    return v.x * v.x + v.y * v.y;
}

// Turns `v` by `rad` radians counter-clockwise.
float2 Turn(const float2& v, float rad) {
    const float c = std::cos(rad);
    const float s = std::sin(rad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Visits the cells of the block from `a` to `b` (column outer) that are valid and hold units.
template <class F>
bool VisitBlock(const Area& area, const ECSUtility::TargetMap& map, int2 a, int2 b, F&& fn) {
    // Both bounds are inclusive, and a block whose `b` lies before `a` on either axis visits
    // nothing.
    for (int32_t x = a.x; x <= b.x; ++x)
        for (int32_t y = a.y; y <= b.y; ++y) {
            const int2 cell(x, y);
            // The bounds check comes first, so callers may pass blocks that hang over the edge of
            // the grid. `fn` returns true to end the whole visit, false to go on to the next cell.
            if (area.Check(cell) && map.ContainsKey(cell) && fn(map.GetValues(cell)))
                return true;
        }
    return false;
}

// The block a circle query of `radius` visits: n = ⌈radius / cell width⌉ cells each way.
void CircleBlock(const Area& area, const float2& center, float radius, int2& a, int2& b) {
    int2 cell;
    area.GetCoordByPoint(center, cell);
    // Rounding up keeps the block wide enough wherever the centre lies in its cell. A radius of
    // 2.5 with cells 1 wide gives n = 3, a block of 7 by 7 cells.
    const int32_t n = int32_t(std::ceil(radius / area.realEachGridScale.x));
    a = {cell.x - n, cell.y - n};
    b = {cell.x + n, cell.y + n};
}

// The block a rectangle query visits: its turned bounding box at every heading.
void RectBlock(const Area& area, const float2& center, const float2& halfExtents, float eulerAngle, int2& a,
               int2& b) {
    const float rad = eulerAngle * kDeg;
    // The limits start inverted so that the first corner replaces both.
    float2 lo(1e30f);
    float2 hi(-1e30f);
    for (const float sx : {-1.0f, 1.0f})
        for (const float sy : {-1.0f, 1.0f}) {
            // Corners are turned about the origin; the centre is added only when the box is
            // converted to cells.
            const float2 corner = Turn(float2(sx * halfExtents.x, sy * halfExtents.y), rad);
            lo = Ecs::Math::Min(lo, corner);
            hi = Ecs::Math::Max(hi, corner);
        }
    // `a` takes the least x with the greatest y, and `b` the opposite corner. VisitBlock counts
    // rows upward from a.y to b.y, so this pairing relies on row numbers growing as world y falls.
    area.GetCoordByPoint(float2(center.x + lo.x, center.y + hi.y), a);
    area.GetCoordByPoint(float2(center.x + hi.x, center.y + lo.y), b);
}

// Gathers each accepted unit of the block once, in visiting order, not by distance.
template <class Accept>
void Collect(const Area& area, const ECSUtility::TargetMap& map, const ECSUtility::TargetArray& array, int2 a,
             int2 b, Accept&& accept, Ecs::NativeList<ValidTargetData>& result) {
    // The list is created before the early return, so the caller receives one even when the side
    // has no units. The capacity is only a first guess, a tenth of the side: 0 for fewer than ten
    // units, 4 for 45.
    result = Ecs::NativeList<ValidTargetData>(array.Length() / 10, Ecs::Allocator::Temp);
    if (array.Length() == 0)
        return;
    TestedUnits tested(array.Length());
    VisitBlock(area, map, a, b, [&](std::span<const ValidTargetData> units) {
        // Mark runs before `accept`, so a unit met again in a later cell is neither tested nor
        // added twice. It needs unit.index to be below array.Length().
        for (const ValidTargetData& unit : units)
            if (tested.Mark(unit.index) && accept(unit))
                result.Add(unit);
        // Returning false keeps the visit going, because a list query needs the whole block.
        return false;
    });
}

// Keeps no record of tested units: the first accepted one ends the visit, so a unit listed in two
// cells costs at most a repeated test.
template <class Accept>
bool AnyIn(const Area& area, const ECSUtility::TargetMap& map, const ECSUtility::TargetArray& array, int2 a,
           int2 b, Accept&& accept) {
    if (array.Length() == 0)
        return false;
    return VisitBlock(area, map, a, b, [&](std::span<const ValidTargetData> units) {
        for (const ValidTargetData& unit : units)
            if (accept(unit))
                return true;
        return false;
    });
}

// The ring search shared by the nearest queries. `consider(unit)` updates the answer; `found()` tells
// whether the answer holds a unit. Rings end the search after the first ring whose cells gave one.
template <class Consider, class Found>
bool SearchRings(const Area& area, const ECSUtility::TargetMap& map, int unitCount, int2 centre,
                 Consider&& consider, Found&& found) {
    // With a single cell there is no ring to walk; the caller has already looked at the centre's
    // cell.
    if (area.gridCount <= 1)
        return false;
    TestedUnits tested(unitCount);
    // Counts the valid cells still to be visited. The centre's cell is left out because the caller
    // handles it before calling.
    int cellsLeft = area.gridCount - 1;
    bool done = false;
    auto visit = [&](int2 cell) {
        if (!area.Check(cell))
            return;
        // Empty cells are counted too, before the map is asked. If only cells with units counted,
        // a sparse grid would never bring the count to zero and the ring loop would not end.
        --cellsLeft;
        if (!map.ContainsKey(cell))
            return;
        // The marks cover the rings only. A unit already seen in the centre's cell can be
        // considered again, which changes nothing because the callers' `consider` keeps strictly
        // nearer units only.
        for (const ValidTargetData& unit : map.GetValues(cell))
            if (tested.Mark(unit.index))
                consider(unit);
        // Sets a flag rather than stopping, since another cell of the same ring may hold a nearer
        // unit.
        if (found())
            done = true;
    };
    // Ring b is the outline of a square 2b + 1 cells wide: 8 cells for b = 1, 16 for b = 2.
    for (int32_t b = 1; cellsLeft > 0; ++b) {
        for (int32_t x = centre.x - b; x <= centre.x + b; ++x) {
            visit(int2(x, centre.y + b));
            visit(int2(x, centre.y - b));
        }
        // The side columns leave out their end cells, which the two rows above have covered.
        // Visiting a corner twice would also lower cellsLeft twice and could end the search early.
        for (int32_t y = centre.y - b + 1; y <= centre.y + b - 1; ++y) {
            visit(int2(centre.x + b, y));
            visit(int2(centre.x - b, y));
        }
        // Checked inside the loop, so a hit in the very last ring is reported even though
        // cellsLeft has reached zero.
        if (done)
            return true;
    }
    return false;
}

// Keeps the unit if it is strictly nearer than the answer so far; among equally distant units the
// first one met stays. The caller must set result.disSq to its upper limit beforehand.
void Consider(const ValidTargetData& unit, const float2& center, ValidTargetResultData& result) {
    const float2 delta = unit.pos - center;
    const float disSq = LengthSq(delta);
    if (disSq < result.disSq) {
        result.rawData = unit;
        result.delta = delta;
        result.disSq = disSq;
    }
}

}  // namespace

// The quarter turn taken off makes +y the zero heading: (0, 1) gives 0, (-1, 0) gives π/2 and (1,
// 0) gives -π/2. Results run from -3π/2 to π/2, so compare two of them only after wrapping. The
// length of `vec` does not matter.
float ECSUtility::VectorToRadians(const float2& vec) {
    return std::atan2(vec.y, vec.x) - 1.5707964f;
}

// Builds a quaternion about the z axis, hence the half angles. For `dir` (-1, 0) and no offset, a
// = π/2 and the result is about (0, 0, 0.707, 0.707).
void ECSUtility::VectorToRotation(const float2& dir, float radOffset, Ecs::Math::quaternion& rotation) {
    const float a = VectorToRadians(dir) + radOffset;
    rotation = {Ecs::Math::float4(0.0f, 0.0f, std::sin(a * 0.5f), std::cos(a * 0.5f))};
}

// Rotates +y by the quaternion without building a matrix: t = 2(q × v), then v + w·t + q × t. It
// needs a unit quaternion. With (0, 0, 0.707, 0.707), t is (-1.414, 0, 0) and the result is (-1,
// 0), the direction VectorToRotation started from. The z part is dropped without normalising
// again, so a rotation that tilts out of the plane gives a shorter vector.
void ECSUtility::RotationToForward(const Ecs::Math::quaternion& rotation, float2& result) {
    const Ecs::Math::float3 q = rotation.value.xyz();
    const Ecs::Math::float3 v(0.0f, 1.0f, 0.0f);
    const Ecs::Math::float3 t = Ecs::Math::Cross(q, v) * 2.0f;
    const Ecs::Math::float3 r = v + t * rotation.value.w + Ecs::Math::Cross(q, t);
    result = r.xy();
}

void ECSUtility::DegreesToForward(float deg, float2& result) {
    RadiansToForward(deg * kDeg, result);
}

// The inverse of VectorToRadians for unit vectors: 0 gives (0, 1) and π/2 gives (-1, 0).
void ECSUtility::RadiansToForward(float rad, float2& result) {
    result = {-std::sin(rad), std::cos(rad)};
}

void ECSUtility::DirRotate(const float2& dir, float angle, float2& result) {
    result = Turn(dir, angle * kDeg);
}

void ECSUtility::DirClockwiseRotate90(const float2& dir, float2& result) {
    result = {-dir.y, dir.x};
}

void ECSUtility::MoveTowards(const float2& current, const float2& target, float step, float2& result) {
    const float2 delta = target - current;
    const float s = LengthSq(delta);
    // The zero test avoids a division by zero below. The sign test is needed because squaring
    // loses the sign: a negative step must move away from the target, not snap to it. From (0, 0)
    // to (3, 4), s is 25: step 5 lands on the target, step 2 gives (1.2, 1.6) and step -2 gives
    // (-1.2, -1.6).
    if (s == 0.0f || (step >= 0.0f && s <= step * step)) {
        result = target;
        return;
    }
    result = current + delta / std::sqrt(s) * step;
}

float ECSUtility::LerpAngle(float a, float b, float t) {
    // Takes the shorter way round. From 350 to 10 the difference -340 wraps to 20, so t = 0.5
    // gives 360; from 10 to 350 it wraps to 340 and becomes -20, giving 0. Exactly 180 turns
    // counter-clockwise. The result itself is not wrapped into 0 to 360.
    float d = Repeat(b - a, 360.0f);
    if (d > 180.0f)
        d -= 360.0f;
    // A NaN t counts as 1.
    const float clamped = std::isnan(t) ? 1.0f : Ecs::Math::Clamp(t, 0.0f, 1.0f);
    return a + d * clamped;
}

float ECSUtility::Repeat(float t, float length) {
    // Floor, unlike a plain remainder, brings negative input up into the range: -30 with length
    // 360 gives 330. The clamp catches rounding at either end, so `length` itself can be returned.
    // `length` must be positive.
    return Ecs::Math::Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float ECSUtility::Remap(float y, const float2& topLeft, float invScreenHeight) {
    // Linear in y and not clamped: y at topLeft.y gives 1.75, half of 1 / invScreenHeight below it
    // gives 0, and the full distance below gives -1.75.
    return (1.0f - (topLeft.y - y) * invScreenHeight - 0.5f) * 3.5f;
}

uint32_t ECSUtility::GenerateSeed() {
    return Ecs::Math::Random::GenerateSeed();
}

bool ECSUtility::InRange(const float2& point, const float2& topLeft, const float2& bottomRight) {
    // The edges count as inside, unlike in the circle and rectangle tests below. y grows upward,
    // so topLeft holds the greater y.
    return topLeft.x <= point.x && point.x <= bottomRight.x && bottomRight.y <= point.y &&
           point.y <= topLeft.y;
}

bool ECSUtility::InRange(const float2& point, const float2& circlePos, float radius) {
    // Strictly inside: a point on the rim is out, and a radius of 0 contains nothing.
    return LengthSq(point - circlePos) < radius * radius;
}

bool ECSUtility::InRange(const float2& point, const float2& rectPos, const float2& halfExtents,
                         float eulerAngle) {
    float2 p = point;
    // Turns the point back by the heading instead of turning the rectangle, so plain axis
    // comparisons suffice. With half extents (2, 1) at 90 degrees around the origin, the point (0,
    // 1.5) becomes (1.5, 0) and is inside. Headings within 0.01 degrees of zero skip the
    // trigonometry.
    if (std::fabs(eulerAngle) > 0.01f)
        p = rectPos + Turn(point - rectPos, eulerAngle * kInverseDeg);
    return rectPos.x - halfExtents.x < p.x && p.x < rectPos.x + halfExtents.x &&
           rectPos.y - halfExtents.y < p.y && p.y < rectPos.y + halfExtents.y;
}

bool ECSUtility::InRange(const float2& point, const ShapeComp& shape, const float2& shapePos,
                         float shapeEulerAngle) {
    // For a circle only the radius in float2Params.x is read; the half angle in float2Params.y
    // plays no part in this test.
    if (shape.isCircle)
        return InRange(point, shapePos, shape.float2Params.x);
    return InRange(point, shapePos, shape.float2Params, shapeEulerAngle);
}

bool ECSUtility::IsSeparate(const ShapeComp& a, const float2& aPos, float aEulerAngle, const ShapeComp& b,
                            const float2& bPos, float bEulerAngle) {
    // A circle shape with a positive float2Params.y is a sector with that half angle in radians;
    // zero or less means a full circle.
    const bool aSector = a.isCircle && a.float2Params.y > 0.0f;
    const bool bSector = b.isCircle && b.float2Params.y > 0.0f;
    // Sector `a` is handled first, so when both shapes are sectors only a's angle counts and `b`
    // is taken as a full circle. Swapping the arguments can therefore change the answer; the grid
    // queries pass their own shape as `a`.
    if (aSector)
        return IsSeparate(aPos, a.float2Params.x, aEulerAngle, a.float2Params.y, b, bPos);
    if (a.isCircle) {
        if (bSector)
            return IsSeparate(bPos, b.float2Params.x, bEulerAngle, b.float2Params.y, a, aPos);
        if (b.isCircle)
            return IsSeparate(aPos, a.float2Params.x, bPos, b.float2Params.x);
        // The rectangle-circle overload wants the rectangle first, so the arguments are swapped
        // here.
        return IsSeparate(bPos, b.float2Params, bEulerAngle, aPos, a.float2Params.x);
    }
    if (!b.isCircle)
        return IsSeparate(aPos, a.float2Params, aEulerAngle, bPos, b.float2Params, bEulerAngle);
    if (bSector)
        return IsSeparate(bPos, b.float2Params.x, bEulerAngle, b.float2Params.y, a, aPos);
    return IsSeparate(aPos, a.float2Params, aEulerAngle, bPos, b.float2Params.x);
}

bool ECSUtility::IsSeparate(const float2& aPos, float aRadius, const float2& bPos, float bRadius) {
    const float reach = aRadius + bRadius;
    // Squares are compared to avoid a root, which relies on the radii not being negative. Circles
    // that just touch are not separate.
    return LengthSq(aPos - bPos) > reach * reach;
}

bool ECSUtility::IsSeparate(const float2& rectPos, const float2& halfExtents, float rectEulerAngle,
                            const float2& circlePos, float radius) {
    float2 local = circlePos;
    if (std::fabs(rectEulerAngle) > 0.01f)
        local = rectPos + Turn(circlePos - rectPos, rectEulerAngle * kInverseDeg);
    // IsCollide knows only upright rectangles, so the circle's centre has been turned into the
    // rectangle's own frame first; the circle itself looks the same at any angle.
    return !IsCollide(rectPos, halfExtents, local, radius);
}

// Tests an upright rectangle against a circle in two steps: the nearest corner, then the rectangle
// widened by the radius along one axis at a time. Unlike two circles, shapes that only touch do
// not collide.
bool ECSUtility::IsCollide(const float2& rectPos, const float2& halfExtents, const float2& c, float radius) {
    const float hx = halfExtents.x;
    const float hy = halfExtents.y;
    // ex and ey are the distances to the nearest vertical and horizontal edge lines, so together
    // they span the way to the nearest corner.
    const float ex = Ecs::Math::Min(std::fabs(rectPos.x + hx - c.x), std::fabs(rectPos.x - hx - c.x));
    const float ey = Ecs::Math::Min(std::fabs(rectPos.y + hy - c.y), std::fabs(rectPos.y - hy - c.y));
    if (ex * ex + ey * ey < radius * radius)
        return true;
    const float dx = std::fabs(rectPos.x - c.x);
    const float dy = std::fabs(rectPos.y - c.y);
    // Covers circles that reach over an edge and those whose centre is inside. With half extents
    // (2, 1), radius 1 and a centre offset of (2.9, 1.9), the corner test fails on 1.62 against 1,
    // and here each widened box misses on its other axis, so there is no collision.
    return (dx - radius - hx < 0.0f && dy - hy < 0.0f) || (dy - radius - hy < 0.0f && dx - hx < 0.0f);
}

bool ECSUtility::IsSeparate(const float2& aPos, const float2& aHalfExtents, float aEulerAngle,
                            const float2& bPos, const float2& bHalfExtents, float bEulerAngle) {
    // Here the half width lies along the forward direction, a quarter turn from the other tests.
    auto halfVectors = [](const float2& halfExtents, float eulerAngle, float2& width, float2& height) {
        const float rad = eulerAngle * kDeg;
        const float s = std::sin(rad);
        const float c = std::cos(rad);
        width = float2(-s, c) * halfExtents.x;
        height = float2(c, s) * halfExtents.y;
    };
    float2 aw, ah, bw, bh;
    halfVectors(aHalfExtents, aEulerAngle, aw, ah);
    halfVectors(bHalfExtents, bEulerAngle, bw, bh);
    // The separating-axis overload works on vectors, so the heading is fully absorbed here.
    // Heading 0 with half extents (2, 1) gives width (0, 2) and height (1, 0).
    return IsSeparate(aPos, aw, ah, bPos, bw, bh);
}

// Separating-axis test: two rectangles are apart exactly when their projections leave a gap along
// one of the four edge directions. Each rectangle's two half vectors must be perpendicular,
// because they serve as the edge normals too.
bool ECSUtility::IsSeparate(const float2& aPos, const float2& aHalfWidthVec, const float2& aHalfHeightVec,
                            const float2& bPos, const float2& bHalfWidthVec, const float2& bHalfHeightVec) {
    const float2 v = bPos - aPos;
    for (const float2* half : {&aHalfWidthVec, &aHalfHeightVec, &bHalfWidthVec, &bHalfHeightVec}) {
        // A zero half vector gives a NaN axis, on which nothing compares greater: it never separates.
        const float2 axis = *half / std::sqrt(LengthSq(*half));
        // The projected distance between the centres less the reach of both rectangles on this
        // axis. With centres 5 apart along x and half widths of 2 along x, the gap is 5 - 2 - 2 =
        // 1, so they are separate; 4 apart gives 0, which counts as touching and not separate.
        const float gap = AbsProject(v, axis) - AbsProject(aHalfWidthVec, axis) -
                          AbsProject(aHalfHeightVec, axis) - AbsProject(bHalfWidthVec, axis) -
                          AbsProject(bHalfHeightVec, axis);
        if (gap > 0.0f)
            return true;
    }
    return false;
}

// Gives a length only if `axis` is a unit vector. The absolute value lets half vectors point
// either way.
float ECSUtility::AbsProject(const float2& vector, const float2& axis) {
    return std::fabs(vector.x * axis.x + vector.y * axis.y);
}

// Tests a sector against another shape in two parts: `b` is reduced to a circle for the distance,
// and to its centre point for the angle.
bool ECSUtility::IsSeparate(const float2& aPos, float aRadius, float aEulerAngle, float aHalfSectorRad,
                            const ShapeComp& bShape, const float2& bPos) {
    // A rectangle counts as the circle that fits inside it, whatever its heading, which is why no
    // angle for `b` is passed.
    const float reach = bShape.isCircle ? bShape.float2Params.x
                                        : Ecs::Math::Min(bShape.float2Params.x, bShape.float2Params.y);
    const float2 delta = bPos - aPos;
    const float dSq = LengthSq(delta);
    // With both centres on one spot there is no direction to measure, so this counts as an overlap
    // and also avoids a division by zero.
    if (dSq == 0.0f)
        return false;
    const float outer = reach + aRadius;
    if (dSq > outer * outer)
        return true;
    float2 forward;
    RadiansToForward(aEulerAngle * kDeg, forward);
    const float2 dir = delta / std::sqrt(dSq);
    float c = forward.x * dir.x + forward.y * dir.y;
    // Rounding can push the dot product of two unit vectors just past 1 or -1, where acos would
    // return NaN.
    if (c > 1.0f || std::isnan(c))
        c = 1.0f;
    if (c < -1.0f)
        c = -1.0f;
    // Heading 0 faces (0, 1); for a target at (3, 3) within reach, c is 0.707 and acos gives
    // 0.785, so a half angle of 0.8 hits and 0.7 misses. The negated comparison makes a NaN half
    // angle count as separate.
    return !(aHalfSectorRad >= std::acos(c));
}

void ECSUtility::GetValidTargets(const Area& area, const TargetMap& map, const TargetArray& array,
                                 const float2& center, const ShapeComp& shape, float eulerAngle,
                                 Ecs::NativeList<ValidTargetData>& result) {
    if (shape.isCircle)
        GetValidTargets_Circle(area, map, array, center, shape.float2Params.x, shape.float2Params.y,
                               eulerAngle, result);
    else
        GetValidTargets_Rect(area, map, array, center, shape.float2Params, eulerAngle, result);
}

void ECSUtility::GetValidTargets_Circle(const Area& area, const TargetMap& map, const TargetArray& array,
                                        const float2& center, float radius, float halfSectorRad,
                                        float eulerAngle, Ecs::NativeList<ValidTargetData>& result) {
    int2 a, b;
    CircleBlock(area, center, radius, a, b);
    const ShapeComp query(radius, halfSectorRad);
    Collect(
        area, map, array, a, b,
        [&](const ValidTargetData& unit) {
            // The block of cells is only a coarse choice; this exact test, which also honours the
            // sector angle, decides.
            return !IsSeparate(query, center, eulerAngle, unit.shape, unit.pos, unit.eulerAngle);
        },
        result);
}

void ECSUtility::GetValidTargets_Rect(const Area& area, const TargetMap& map, const TargetArray& array,
                                      const float2& center, const float2& halfExtents, float eulerAngle,
                                      Ecs::NativeList<ValidTargetData>& result) {
    int2 a, b;
    RectBlock(area, center, halfExtents, eulerAngle, a, b);
    const ShapeComp query(halfExtents);
    Collect(
        area, map, array, a, b,
        [&](const ValidTargetData& unit) {
            return !IsSeparate(query, center, eulerAngle, unit.shape, unit.pos, unit.eulerAngle);
        },
        result);
}

bool ECSUtility::CheckValidTargets(const Area& area, const TargetMap& map, const TargetArray& array,
                                   const float2& center, const ShapeComp& shape, float eulerAngle) {
    if (shape.isCircle)
        return CheckValidTargets_Circle(area, map, array, center, shape.float2Params.x, shape.float2Params.y,
                                        eulerAngle);
    return CheckValidTargets_Rect(area, map, array, center, shape.float2Params, eulerAngle);
}

bool ECSUtility::CheckValidTargets_Circle(const Area& area, const TargetMap& map, const TargetArray& array,
                                          const float2& center, float radius, float halfSectorRad,
                                          float eulerAngle) {
    int2 a, b;
    CircleBlock(area, center, radius, a, b);
    const ShapeComp query(radius, halfSectorRad);
    // Uses the same block and the same test as GetValidTargets_Circle, so it is true exactly when
    // that list would not be empty.
    return AnyIn(area, map, array, a, b, [&](const ValidTargetData& unit) {
        return !IsSeparate(query, center, eulerAngle, unit.shape, unit.pos, unit.eulerAngle);
    });
}

bool ECSUtility::CheckValidTargets_Rect(const Area& area, const TargetMap& map, const TargetArray& array,
                                        const float2& center, const float2& halfExtents, float eulerAngle) {
    int2 a, b;
    RectBlock(area, center, halfExtents, eulerAngle, a, b);
    const ShapeComp query(halfExtents);
    return AnyIn(area, map, array, a, b, [&](const ValidTargetData& unit) {
        return !IsSeparate(query, center, eulerAngle, unit.shape, unit.pos, unit.eulerAngle);
    });
}

bool ECSUtility::GetNearestTarget(const Area& area, const TargetMap& map, const TargetArray& array,
                                  const float2& center, ValidTargetResultData& result) {
    result = {};
    // Also the limit of the search: a unit replaces this start value only if its squared distance
    // is below it, a distance of just under 1000.
    result.disSq = 999999.0f;
    if (array.Length() == 0)
        return false;
    int2 centre;
    area.GetCoordByPoint(center, centre);
    if (map.ContainsKey(centre)) {
        for (const ValidTargetData& unit : map.GetValues(centre))
            Consider(unit, center, result);
        return true;
    }
    return SearchRings(
        area, map, array.Length(), centre,
        [&](const ValidTargetData& unit) { Consider(unit, center, result); }, [] { return true; });
}

bool ECSUtility::GetFilterNearestTarget(const Area& area, const TargetMap& map, const TargetArray& array,
                                        EFindEntityMode findMode, Ecs::Entity self, const float2& center,
                                        float minRadius,
                                        const Ecs::ComponentLookup<NoSenseTag>& noSenseTagFromEntity,
                                        ValidTargetResultData& result) {
    result = {};
    result.disSq = 999999.0f;
    if (array.Length() == 0)
        return false;
    // Units at exactly minRadius are refused, as the comparison below is strict. The limit filters
    // units but does not shorten the ring walk.
    const float limitSq = minRadius * minRadius;
    bool kept = false;
    auto consider = [&](const ValidTargetData& unit) {
        if (HasMode(findMode, EFindEntityMode::IgnoreSelf) && unit.entity == self)
            return;
        if (HasMode(findMode, EFindEntityMode::IgnoreNoSense) &&
            noSenseTagFromEntity.HasComponent(unit.entity))
            return;
        const float2 delta = unit.pos - center;
        const float disSq = LengthSq(delta);
        if (disSq < limitSq && disSq < result.disSq) {
            result.rawData = unit;
            result.delta = delta;
            result.disSq = disSq;
            kept = true;
        }
    };
    int2 centre;
    area.GetCoordByPoint(center, centre);
    if (map.ContainsKey(centre)) {
        for (const ValidTargetData& unit : map.GetValues(centre))
            consider(unit);
        // A centre cell whose units were all filtered out does not end the search; the rings
        // follow.
        if (kept)
            return true;
    }
    return SearchRings(area, map, array.Length(), centre, consider, [&] { return kept; });
}

bool ECSUtility::FindNearest(Ecs::Entity self, const float2& origin, EFindEntityMode findMode,
                             const TargetArray& entityArr,
                             const Ecs::ComponentLookup<NoSenseTag>& noSenseTagFromEntity,
                             ValidTargetResultData& targetData) {
    targetData = {};
    // Limits this scan to squared distances below 99999, about 316 units, which is less than the
    // grid searches accept.
    targetData.disSq = 99999.0f;
    bool kept = false;
    // Running backwards with a strict comparison means that among equally distant units the one
    // with the highest index wins.
    for (int i = entityArr.Length() - 1; i >= 0; --i) {
        const ValidTargetData& unit = entityArr[i];
        if (HasMode(findMode, EFindEntityMode::IgnoreSelf) && unit.entity == self)
            continue;
        if (HasMode(findMode, EFindEntityMode::IgnoreNoSense) &&
            noSenseTagFromEntity.HasComponent(unit.entity))
            continue;
        const float2 delta = unit.pos - origin;
        const float disSq = LengthSq(delta);
        if (disSq < targetData.disSq) {
            targetData.rawData = unit;
            targetData.delta = delta;
            targetData.disSq = disSq;
            kept = true;
        }
    }
    return kept;
}

Ecs::QueryDesc ECSUtility::CreateCommonQuery() {
    Ecs::QueryDesc desc;
    // The two type lists match, so a new transient component type must be entered in both.
    desc.Any<DamageEvent, HealEvent, MissEvent, SpellEvent, LinkageTriggerEvent, EventTag, SummonTag,
             LinkageDomainData, BurstLinkageTag, SlashLinkageTag, LinkageEffectUpdateComp, EcsTimerEvent,
             LivingProof, EquipItemEvent, UnequipItemEvent, PickResourceEvent, PickItemEvent, PathCollector,
             PathCollectorPointBuffer, PathCollectRecorder>();
    desc.ReadOnly<DamageEvent, HealEvent, MissEvent, SpellEvent, LinkageTriggerEvent, EventTag, SummonTag,
                  LinkageDomainData, BurstLinkageTag, SlashLinkageTag, LinkageEffectUpdateComp, EcsTimerEvent,
                  LivingProof, EquipItemEvent, UnequipItemEvent, PickResourceEvent, PickItemEvent,
                  PathCollector, PathCollectorPointBuffer, PathCollectRecorder>();
    return desc;
}
