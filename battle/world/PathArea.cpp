/*
 * Builds the walkability data of a battle field from rectangles placed in the scene. Register
 * reads the settings, Awake sizes the grids and creates the containers, and RefreshCost writes the
 * rectangles' costs into the cell map, fills the other containers and passes the result to the
 * path finder. Awake has to come before RefreshCost and Check, because both index the map it
 * creates. A hook bound to one of the hookable methods replaces that method's whole body.
 */
#include "battle/world/PathArea.h"

#include <nlohmann/json.hpp>

#include "battle/world/Pathfinding.h"
#include "platform/engine/ComponentFactory.h"
#include "platform/engine/WorldObject.h"

using Ecs::Math::float2;
using Ecs::Math::int2;

namespace {

// Scales are whole numbers of path cells: halves round to even.
int32_t WholeCells(float scale) {
    // Examples: 2.5 gives 2 and 3.5 gives 4. The small addition keeps the truncating cast from
    // landing one too low; -1 becomes 0, which RefreshCost skips like any other size that is not
    // positive.
    return int32_t(Ecs::Math::RoundHalfEven(scale) + 0.001f);
}

// A missing key is a success and leaves the default in place; a key that is present must hold two
// positive integers. On failure the value may already be overwritten, so the caller has to discard
// the object.
bool ReadInt2(const nlohmann::json& fields, const char* key, int2& value) {
    const auto found = fields.find(key);
    if (found == fields.end())
        return true;
    if (!found->is_array() || found->size() != 2 || !(*found)[0].is_number_integer() ||
        !(*found)[1].is_number_integer())
        return false;
    value = {(*found)[0].get<int32_t>(), (*found)[1].get<int32_t>()};
    return value.x > 0 && value.y > 0;
}

}  // namespace

PathArea::~PathArea() {
    Release();
}

void PathArea::Register() {
    Engine::ComponentFactory::Register(
        "PathArea", [](const nlohmann::json& fields) -> std::shared_ptr<Component> {
            auto area = std::make_shared<PathArea>();
            if (!fields.is_object() || !ReadInt2(fields, "pathGridSize", area->m_pathGridSize) ||
                !ReadInt2(fields, "colliderGridSize", area->m_colliderGridSize))
                return nullptr;
            const auto list = fields.find("pathAreaList");
            if (list != fields.end()) {
                if (!list->is_array())
                    return nullptr;
                for (const auto& entry : *list) {
                    // On an entry that is not an object, find returns end(), so these lookups may
                    // precede the type test. The order of the tests below keeps an end iterator
                    // from being dereferenced.
                    const auto root = entry.find("root");
                    const auto cost = entry.find("cost");
                    if (!entry.is_object() || root == entry.end() || !root->is_string() ||
                        cost == entry.end() || !cost->is_number_integer())
                        return nullptr;
                    // The transform stays empty until Awake resolves the path.
                    area->m_pathAreaList.push_back({root->get<std::string>(), {}, cost->get<int32_t>()});
                }
            }
            return area;
        });
}

std::shared_ptr<Engine::Component> PathArea::CloneComponent() const {
    // Only the settings are copied. Roots are left empty because they belong to the source's
    // hierarchy, and the clone creates its own map and containers when it wakes.
    auto copy = std::make_shared<PathArea>();
    copy->m_pathGridSize = m_pathGridSize;
    copy->m_colliderGridSize = m_colliderGridSize;
    for (const CostPathArea& area : m_pathAreaList)
        copy->m_pathAreaList.push_back({area.rootPath, {}, area.cost});
    return copy;
}

void PathArea::Awake() {
    if (hotfix_Awake) {
        hotfix_Awake.Invoke<void>(this);
        return;
    }
    // The area that woke last is the instance.
    s_instance = this;
    const Engine::Vector3 scale = GetTransform()->LocalScale();
    const float2 field(scale.x, scale.y);
    m_pathArea = Area(m_pathGridSize, field);
    m_colliderArea = Area(m_colliderGridSize, field);
    // The rectangles stand beside the component's object: below it they would take on the field's scale.
    const Engine::Ptr<Engine::Transform> parent = GetTransform()->Parent();
    // Without a parent, the roots stay empty and RefreshCost skips their areas.
    for (CostPathArea& area : m_pathAreaList)
        area.root = parent ? parent->Find(area.rootPath) : Engine::Ptr<Engine::Transform>();
    m_obstacleMap = Ecs::NativeHashSet<int2>(64, Ecs::Allocator::Persistent);
    // One slot for each cell of the grid, enough when no cell is an obstacle.
    m_validMap =
        Ecs::NativeHashMap<int2, Node>(m_pathGridSize.x * m_pathGridSize.y, Ecs::Allocator::Persistent);
    m_obstacleList = Ecs::NativeList<Ecs::Math::float4>(64, Ecs::Allocator::Persistent);
    // The map starts with cost 1 everywhere, so the refresh below needs no reset. Map and
    // containers must exist before that call.
    m_map.assign(size_t(m_pathGridSize.x), {});
    for (int32_t x = 0; x < m_pathGridSize.x; ++x)
        for (int32_t y = 0; y < m_pathGridSize.y; ++y)
            m_map[size_t(x)].push_back({int2(x, y), 1});
    RefreshCost(false);
}

void PathArea::OnDestroy() {
    if (hotfix_OnDestroy) {
        hotfix_OnDestroy.Invoke<void>(this);
        return;
    }
    Release();
}

void PathArea::Release() {
    // An area that woke later may have taken over as the instance; it must not be cleared by the
    // end of this one. Release runs from OnDestroy and again from the destructor, so its steps
    // have to bear repetition.
    if (s_instance == this)
        s_instance = nullptr;
    m_obstacleMap.Dispose();
    m_obstacleList.Dispose();
    m_validMap.Dispose();
}

void PathArea::RefreshCost(bool resetPrev) {
    if (hotfix_RefreshCost) {
        hotfix_RefreshCost.Invoke<void>(this, resetPrev);
        return;
    }
    m_validMap.Clear();
    m_obstacleMap.Clear();
    m_obstacleList.Clear();
    // The derived containers are always rebuilt, but cell costs survive unless a reset is asked
    // for. After a rectangle has moved or been switched off, its former cells return to cost 1
    // only with resetPrev.
    if (resetPrev)
        for (auto& column : m_map)
            for (Node& node : column)
                node.cost = 1;
    const float2 cell = m_pathArea.realEachGridScale;
    for (const CostPathArea& area : m_pathAreaList) {
        if (!area.root || !area.root->GetWorldObject()->ActiveInHierarchy() || area.root->ChildCount() == 0)
            continue;
        for (int c = 0; c < area.root->ChildCount(); ++c) {
            const Engine::Ptr<Engine::Transform> child = area.root->GetChild(c);
            if (!child->GetWorldObject()->ActiveInHierarchy())
                continue;
            // The child's local scale is its size in cells, while its world position is its
            // centre.
            const Engine::Vector3 scale = child->LocalScale();
            const int32_t w = WholeCells(scale.x);
            const int32_t h = WholeCells(scale.y);
            if (w <= 0 || h <= 0)
                continue;
            const Engine::Vector3 p = child->Position();
            int2 corner;
            int32_t left = 0;
            int32_t top = 0;
            // With an odd width the centre lies in the middle of a cell, so the leftmost cell is
            // looked up at its own centre: width 3 at x 10.5 looks up 9.5. These offsets count a
            // cell as one world unit.
            if (w % 2 == 1) {
                m_pathArea.GetCoordByPoint(float2(p.x - float(w - 1) * 0.5f, p.y), corner);
                left = corner.x;
            } else {
                // With an even width the centre lies on a cell border. The lookup takes the cell
                // just left of it and counts back the rest: width 4 at x 10 looks up 9.5 and goes
                // one column further left.
                m_pathArea.GetCoordByPoint(float2(p.x - 0.5f, p.y), corner);
                left = corner.x - (w / 2 - 1);
            }
            // Rows work the same way but start from the upper edge, so row numbers are taken to
            // grow as y falls.
            if (h % 2 == 1) {
                m_pathArea.GetCoordByPoint(float2(p.x, p.y + float(h - 1) * 0.5f), corner);
                top = corner.y;
            } else {
                m_pathArea.GetCoordByPoint(float2(p.x, p.y + 0.5f), corner);
                top = corner.y - (h / 2 - 1);
            }
            for (int32_t x = left; x < left + w; ++x)
                for (int32_t y = top; y < top + h; ++y) {
                    // A rectangle may reach beyond the field; the cells outside are dropped, as
                    // they would index past the map.
                    if (!m_pathArea.Check(int2(x, y)))
                        continue;
                    // Where rectangles overlap, the one processed last sets the cost.
                    m_map[size_t(x)][size_t(y)].cost = area.cost;
                    if (area.cost < 0)
                        m_obstacleMap.Add(int2(x, y));
                }
            // The entry covers the whole rectangle, including what lies off the grid, with each
            // half extent shortened by 0.25: two cells of size 1 give 1 - 0.25 = 0.75.
            m_obstacleList.Add(
                {p.x, p.y, cell.x * float(w) * 0.5f - 0.25f, cell.y * float(h) * 0.5f - 0.25f});
        }
    }
    // Column outer, row inner: the enumeration order that ties in path finding are broken by.
    for (const auto& column : m_map)
        for (const Node& node : column)
            if (node.cost >= 0)
                m_validMap.TryAdd(node.coord, node);
    // Comes last because the path finder is given the finished map, and it is repeated on every
    // refresh.
    Pathfinding::Initialize(*this);
}

bool PathArea::Check(int32_t x, int32_t y) const {
    if (hotfix_Check) {
        return hotfix_Check.Invoke<bool>(this, x, y);
    }
    // The bounds test must come first, since it guards the indexing. A cost of 0 is still
    // walkable.
    return m_pathArea.Check(int2(x, y)) && m_map[size_t(x)][size_t(y)].cost >= 0;
}
