/*
 * Compares the grid that picks the triggers near a domain with a plain test of all pairs. Build
 * takes the positions and reaches of a layout's triggers, Near gives the candidate indices for a
 * domain, and Meets applies the exact test to them; what remains must equal the all-pairs list,
 * order included. Near may return triggers that don't meet the domain but must not miss one that
 * does. A grid returning everything would pass that comparison, so the second test limits the
 * number of candidates.
 */
#include "battle/linkage/TriggerGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "battle/world/ECSUtility.h"

namespace {

using Ecs::Math::float2;

struct GridTrigger {
    float2 pos;
    bool isBurst = false;  // tested by its point
    ShapeComp shape;
    float angle = 0.0f;
};
struct GridDomain {
    float2 pos;
    ShapeComp shape;
    float angle = 0.0f;
};
struct GridLayout {
    const char* name;
    std::vector<GridTrigger> triggers;
    std::vector<GridDomain> domains;
    // Summed over the layout's domains. Without this bound, a layout where nothing meets would
    // pass by comparing empty lists.
    int meetings = 0;  // at least
};

// The detection's exact tests.
bool Meets(const GridDomain& d, const GridTrigger& t) {
    if (t.isBurst)
        return ECSUtility::InRange(t.pos, d.shape, d.pos, d.angle);
    return !ECSUtility::IsSeparate(t.shape, t.pos, t.angle, d.shape, d.pos, d.angle);
}

GridTrigger Burst(float2 pos) {
    return {pos, true, {}, 0.0f};
}
GridTrigger Slash(float2 pos, ShapeComp shape, float angle = 0.0f) {
    return {pos, false, shape, angle};
}

// A row of bursts every `step` from `from`, so the grid's cells (2 units from the lowest reach) have
// triggers on their edges.
std::vector<GridTrigger> Row(float2 from, float step, int count) {
    std::vector<GridTrigger> row;
    for (int i = 0; i < count; ++i)
        row.push_back(Burst(from + float2(step * float(i), 0.0f)));
    return row;
}

std::vector<GridLayout> Layouts() {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<GridLayout> layouts;
    // The bursts stand at x = 0 to 12, so those at even x lie on cell edges. The circle of radius
    // 2 at x = 4 spans 2 to 6 and ends on such edges itself.
    layouts.push_back({"domains on cell edges",
                       Row({0.0f, 0.0f}, 1.0f, 13),
                       {{{2.0f, 0.0f}, ShapeComp(1.0f)},
                        {{4.0f, 0.0f}, ShapeComp(2.0f)},
                        {{6.0f, 2.0f}, ShapeComp(2.0f)},
                        {{8.0f, -2.0f}, ShapeComp(float2(2.0f, 2.0f))},
                        {{12.0f, 0.0f}, ShapeComp(0.5f)}},
                       5});
    layouts.push_back({"rotated rectangles",
                       {Slash({3.0f, 3.0f}, ShapeComp(float2(0.2f, 2.5f)), 45.0f),
                        Slash({-3.0f, 0.5f}, ShapeComp(float2(3.0f, 0.1f)), 30.0f),
                        Slash({0.0f, 4.2f}, ShapeComp(0.3f)), Burst({2.6f, 2.6f}), Burst({0.0f, 3.5f}),
                        Slash({9.0f, 9.0f}, ShapeComp(float2(1.0f, 1.0f)), 80.0f)},
                       {{{0.0f, 0.0f}, ShapeComp(float2(4.0f, 0.5f)), 45.0f},
                        {{0.0f, 0.0f}, ShapeComp(float2(0.5f, 4.0f)), -30.0f},
                        {{7.5f, 7.5f}, ShapeComp(float2(1.0f, 0.2f)), 135.0f}},
                       3});
    // Turned a little, a long rectangle reaches past its half length, here into the next cell.
    layouts.push_back({"a rectangle's corner beyond its half length",
                       {Burst({0.0f, 0.0f}), Burst({1.99f + 4.02f, 0.0f})},
                       {{{1.99f, 0.0f}, ShapeComp(float2(4.0f, 0.5f)), 7.0f},
                        {{1.99f, 0.0f}, ShapeComp(float2(4.0f, 0.5f)), -7.0f}},
                       3});
    // The burst at 3 and the slash at 5 = 3 + 2 touch the circle exactly, while 2.999 and 5.0001
    // fall just to either side. Whatever the exact test decides on equality, the grid has to offer
    // the pair if it counts as a meeting.
    layouts.push_back(
        {"a trigger on a rim",
         {Burst({3.0f, 0.0f}), Burst({0.0f, -2.999f}), Slash({5.0f, 0.0f}, ShapeComp(2.0f)),
          Slash({0.0f, 5.0001f}, ShapeComp(2.0f)), Slash({-3.5f, 0.0f}, ShapeComp(0.5f, 0.5f), 90.0f)},
         {{{0.0f, 0.0f}, ShapeComp(3.0f)}, {{0.0f, 0.0f}, ShapeComp(3.0f, 0.8f), 90.0f}},
         3});
    // A trigger far off makes the cells larger; one of no finite place or reach is near every domain.
    layouts.push_back(
        {"a far trigger and broken ones",
         {Burst({0.5f, 0.5f}), Burst({1000.0f, -1000.0f}), Burst({nan, 0.0f}),
          Slash({1.0f, 1.0f}, ShapeComp(inf)), Slash({2.0f, 0.0f}, ShapeComp(0.5f)), Burst({5.0f, 0.0f})},
         {{{0.0f, 0.0f}, ShapeComp(2.0f)},
          {{999.0f, -999.0f}, ShapeComp(2.0f)},
          {{nan, nan}, ShapeComp(1.0f)},
          {{4.0f, 0.0f}, ShapeComp(inf)}},
         12});
    // Build gets empty lists, and Near has to return nothing, since any index would be out of
    // range for the layout's triggers.
    layouts.push_back({"no triggers", {}, {{{0.0f, 0.0f}, ShapeComp(2.0f)}}});
    return layouts;
}

TEST(TriggerGridTest, NearTriggersMeetTheDomainsTheAllPairsTestMeetsInTheSameOrder) {
    // The grid and `near` are reused for all layouts and domains, so Build and Near must drop what
    // an earlier call left behind.
    TriggerGrid grid;
    std::vector<int> near;
    for (const GridLayout& layout : Layouts()) {
        SCOPED_TRACE(layout.name);
        std::vector<float2> positions;
        std::vector<float> reaches;
        for (const GridTrigger& t : layout.triggers) {
            positions.push_back(t.pos);
            // A burst is a point and has no extent. Other triggers pass the reach of their shape,
            // which must cover it at any angle.
            reaches.push_back(t.isBurst ? 0.0f : TriggerGrid::Reach(t.shape));
        }
        grid.Build(positions, reaches);
        int meetings = 0;
        for (size_t d = 0; d < layout.domains.size(); ++d) {
            SCOPED_TRACE("domain " + std::to_string(d));
            const GridDomain& domain = layout.domains[d];
            // Filled by ascending index, the order that Near has to keep.
            std::vector<int> expected;
            for (size_t i = 0; i < layout.triggers.size(); ++i)
                if (Meets(domain, layout.triggers[i]))
                    expected.push_back(int(i));
            grid.Near(domain.pos, TriggerGrid::Reach(domain.shape), near);
            // Equal neighbours count as sorted, so a trigger listed twice passes here; if it meets
            // the domain, the comparison below catches it.
            EXPECT_TRUE(std::is_sorted(near.begin(), near.end()));
            std::vector<int> met;
            for (const int i : near)
                if (Meets(domain, layout.triggers[size_t(i)]))
                    met.push_back(i);
            EXPECT_EQ(met, expected);
            meetings += int(expected.size());
        }
        // Each layout has meetings to keep, its hard ones included.
        EXPECT_GE(meetings, layout.meetings);
    }
}

TEST(TriggerGridTest, FarTriggersAreCutAndAShapeReachesItsCorners) {
    EXPECT_FLOAT_EQ(TriggerGrid::Reach(ShapeComp(1.5f)), 1.5f);
    EXPECT_FLOAT_EQ(TriggerGrid::Reach(ShapeComp(2.0f, 0.4f)), 2.0f);
    // The reach of a rectangle is its half diagonal, here 5 from 3 and 4. For the layout with half
    // sizes 4 and 0.5 that is about 4.03, enough for the burst 4.02 away that a reach of 4 would
    // miss.
    EXPECT_FLOAT_EQ(TriggerGrid::Reach(ShapeComp(float2(3.0f, 4.0f))), 5.0f);
    TriggerGrid grid;
    std::vector<float2> positions;
    // Ten rows of ten, 3 units apart, with index = row * 10 + column. Index 44 is therefore the
    // trigger at (12, 12).
    for (int i = 0; i < 100; ++i)
        positions.emplace_back(float(i % 10) * 3.0f, float(i / 10) * 3.0f);
    const std::vector<float> reaches(positions.size(), 0.0f);
    grid.Build(positions, reaches);
    std::vector<int> near;
    grid.Near({13.5f, 13.5f}, 1.0f, near);
    // The cut keeps the cells around the domain, not the field.
    EXPECT_LT(near.size(), size_t(16));
    // This trigger is about 2.12 from the domain's centre, beyond its radius of 1, and is still
    // expected: Near goes by cells and leaves the exact distance to the caller.
    EXPECT_NE(std::find(near.begin(), near.end(), 44), near.end());
}

}  // namespace
