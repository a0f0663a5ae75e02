/*
 * Files triggers into square cells by a counting sort, then looks up those near a domain. Build
 * visits the covered cells twice, first to count and then to fill m_members, with m_cellStart
 * marking where each cell's run begins. Near reads the runs under the domain's square. It also
 * writes the stamps, so one grid cannot serve two calls at the same time.
 */
#include "battle/linkage/TriggerGrid.h"

#include <algorithm>
#include <cmath>

namespace {

// Cells of about a unit's reach; a field that spreads wider gets larger cells, so the grid stays small.
constexpr float kCellSize = 2.0f;
// Bounds the grid at 256 x 256 = 65,536 cells, however far apart the triggers stand.
constexpr int kMaxCellsPerSide = 256;
// Rounding in the exact tests may reach a little beyond a shape's reach.
constexpr float kSlack = 1e-3f;

bool Finite(float v) {
    return std::isfinite(v);
}

}  // namespace

// A rectangle with parameters (3, 4) reaches 5, its corner; a circle with x = 3 reaches 3,
// whatever y holds.
float TriggerGrid::Reach(const ShapeComp& shape) {
    const float x = std::fabs(shape.float2Params.x);
    if (shape.isCircle)
        return x;
    return std::sqrt(x * x + shape.float2Params.y * shape.float2Params.y);
}

bool TriggerGrid::CellsOf(float2 centre, float reach, Cells& cells) const {
    // A reach of 2 becomes 2 * 1.001 + 0.001 = 2.003.
    const float r = reach * (1.0f + kSlack) + kSlack;
    if (!Finite(centre.x) || !Finite(centre.y) || !Finite(r))
        return false;
    const auto cell = [this](float v, float origin, int size) {
        // Clamped while still a float, since converting an out-of-range float to int is undefined.
        // Places outside the grid fall into its edge cells, which can add candidates but lose
        // none.
        return int(std::clamp(std::floor((v - origin) / m_cellSize), 0.0f, float(size - 1)));
    };
    cells = {cell(centre.x - r, m_origin.x, m_width), cell(centre.y - r, m_origin.y, m_height),
             cell(centre.x + r, m_origin.x, m_width), cell(centre.y + r, m_origin.y, m_height)};
    return true;
}

void TriggerGrid::Build(std::span<const float2> positions, std::span<const float> reaches) {
    m_count = int(positions.size());
    m_everywhere.clear();
    // Near raises m_query before using it, so the first call has number 1 and a stamp of 0 means
    // not yet taken.
    m_stamp.assign(positions.size(), 0);
    m_query = 0;
    float2 lo{INFINITY, INFINITY};
    float2 hi{-INFINITY, -INFINITY};
    for (int i = 0; i < m_count; ++i) {
        const float2 q = positions[size_t(i)];
        const float r = reaches[size_t(i)];
        // Kept out of the bounds, which one infinite place would stretch without end.
        if (!Finite(q.x) || !Finite(q.y) || !Finite(r)) {
            m_everywhere.push_back(i);
            continue;
        }
        lo = {std::min(lo.x, q.x - r), std::min(lo.y, q.y - r)};
        hi = {std::max(hi.x, q.x + r), std::max(hi.y, q.y + r)};
    }
    if (lo.x > hi.x) {
        m_width = m_height = 0;
        m_cellStart.assign(1, 0);
        m_members.clear();
        return;
    }
    m_origin = lo;
    // A span of 100 keeps cells of 2 and gives 51 of them; a span of 1020 needs cells of 1020 /
    // 255 = 4 and gives 256.
    m_cellSize = std::max({kCellSize, (hi.x - lo.x) / float(kMaxCellsPerSide - 1),
                           (hi.y - lo.y) / float(kMaxCellsPerSide - 1)});
    m_width = std::min(kMaxCellsPerSide, int((hi.x - lo.x) / m_cellSize) + 1);
    m_height = std::min(kMaxCellsPerSide, int((hi.y - lo.y) / m_cellSize) + 1);
    m_cellStart.assign(size_t(m_width * m_height + 1), 0);
    const auto visit = [&](auto&& fn) {
        for (int i = 0; i < m_count; ++i) {
            Cells cells;
            if (!CellsOf(positions[size_t(i)], reaches[size_t(i)], cells))
                continue;
            for (int y = cells.y0; y <= cells.y1; ++y)
                for (int x = cells.x0; x <= cells.x1; ++x)
                    fn(y * m_width + x, i);
        }
    };
    // Counts go one slot up so that the running sum turns them into starts: counts 2, 0, 3 are
    // held as 0, 2, 0, 3 and become 0, 2, 2, 5.
    visit([this](int cell, int) { ++m_cellStart[size_t(cell) + 1]; });
    for (size_t c = 1; c < m_cellStart.size(); ++c)
        m_cellStart[c] += m_cellStart[c - 1];
    m_members.resize(size_t(m_cellStart.back()));
    // Filled from each cell's start; triggers enter in ascending order, so each cell lists them so.
    std::vector<int>& fill = m_fill;
    // A separate cursor per cell, because advancing m_cellStart itself would destroy the starts
    // that Near reads.
    fill.assign(m_cellStart.begin(), m_cellStart.end() - 1);
    visit([&](int cell, int i) { m_members[size_t(fill[size_t(cell)]++)] = i; });
}

void TriggerGrid::Near(float2 centre, float reach, std::vector<int>& result) {
    result.clear();
    Cells cells;
    if (!CellsOf(centre, reach, cells)) {
        result.resize(size_t(m_count));
        for (int i = 0; i < m_count; ++i)
            result[size_t(i)] = i;
        return;
    }
    if (m_width > 0) {
        ++m_query;
        for (int y = cells.y0; y <= cells.y1; ++y)
            for (int x = cells.x0; x <= cells.x1; ++x) {
                const int cell = y * m_width + x;
                for (int k = m_cellStart[size_t(cell)]; k < m_cellStart[size_t(cell) + 1]; ++k) {
                    const int i = m_members[size_t(k)];
                    // A trigger is listed in each cell it covers; without the stamp it would be
                    // returned once per shared cell.
                    if (m_stamp[size_t(i)] != m_query) {
                        m_stamp[size_t(i)] = m_query;
                        result.push_back(i);
                    }
                }
            }
    }
    result.insert(result.end(), m_everywhere.begin(), m_everywhere.end());
    // Cells are walked row by row, which mixes the indices. The caller relies on array order, as
    // the first trigger to fire can use up a domain.
    std::sort(result.begin(), result.end());
}
