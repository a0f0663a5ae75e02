#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "battle/world/ShapeComp.h"
#include "platform/ecs/Math.h"

// The triggers of one detection run by the cells of a grid over their reach, so that a domain tests
// only the triggers whose reach comes near its own: the others cannot meet it. A trigger at a point
// or of a reach that is not finite is near every domain, and every trigger is near a domain of such a
// place or reach, as the exact tests would find them.
class TriggerGrid {
public:
    using float2 = Ecs::Math::float2;

    // How far a shape reaches from its place at any heading: a circle's or sector's radius, a
    // rectangle's half diagonal.
    static float Reach(const ShapeComp& shape);

    // Trigger i at positions[i], reaching reaches[i] from it.
    void Build(std::span<const float2> positions, std::span<const float> reaches);
    // The triggers whose reach may overlap a domain reaching `reach` from `centre`, ascending.
    void Near(float2 centre, float reach, std::vector<int>& result);

private:
    struct Cells {
        int x0, y0, x1, y1;
    };
    bool CellsOf(float2 centre, float reach, Cells& cells) const;

    float2 m_origin;
    float m_cellSize = 1.0f;
    int m_width = 0;
    int m_height = 0;
    int m_count = 0;
    std::vector<int> m_cellStart;   // by cell, then one past the last
    std::vector<int> m_members;     // trigger indices, by cell
    std::vector<int> m_fill;        // while building
    std::vector<int> m_everywhere;  // near every domain
    std::vector<uint32_t> m_stamp;  // by trigger: the Near call that last took it
    uint32_t m_query = 0;
};
