#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "battle/world/Area.h"
#include "hotupdate/hook/HookSlot.h"
#include "platform/ecs/Math.h"
#include "platform/ecs/NativeHashMap.h"
#include "platform/ecs/NativeHashSet.h"
#include "platform/ecs/NativeList.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ICloneableComponent.h"
#include "platform/engine/Ptr.h"
#include "platform/engine/Transform.h"

// One cell of the cost map; nodes are equal when their cells are.
struct Node {
    Ecs::Math::int2 coord;
    int32_t cost = 0;

    friend bool operator==(const Node& a, const Node& b) { return a.coord == b.coord; }
    bool Equals(const Node& other) const { return *this == other; }
};

// The battle scene's description of its field: the size (the transform's local scale x and y), the
// path and collider grids over it, and the cost areas laid out as child rectangles. On waking it
// becomes the scene instance and builds the cost map, the obstacle cells, the walkable cells and the
// collision obstacles, and hands the cost map to the path finder.
class PathArea final : public Engine::Behaviour, public Engine::ICloneableComponent {
public:
    // Cells under the children of `root` cost `cost`; negative marks an obstacle. `rootPath` is a path
    // from the parent of the component's object (the rectangles stand beside the scaled field object).
    struct CostPathArea {
        std::string rootPath;
        Engine::Ptr<Engine::Transform> root;
        int32_t cost = 0;
    };

    Ecs::Math::int2 m_pathGridSize{60, 45};
    Ecs::Math::int2 m_colliderGridSize{15, 11};
    std::vector<CostPathArea> m_pathAreaList;

    std::vector<std::vector<Node>> m_map;  // [column][row]
    Ecs::NativeHashSet<Ecs::Math::int2> m_obstacleMap;
    Ecs::NativeHashMap<Ecs::Math::int2, Node> m_validMap;
    Ecs::NativeList<Ecs::Math::float4> m_obstacleList;  // centre x, y, half width, half height
    Area m_pathArea;
    Area m_colliderArea;

    ~PathArea() override;

    // The scene's path area; null when none is awake.
    static PathArea* Instance() {
        if (hotfix_get_Instance) {
            return hotfix_get_Instance.Invoke<PathArea*>();
        }
        return s_instance;
    }

    // Rebuilds the cost map and everything derived from it.
    void RefreshCost(bool resetPrev);
    // Inside the path grid and not an obstacle.
    bool Check(int32_t x, int32_t y) const;

    // Makes "PathArea" known to scenes: {"type": "PathArea", "pathGridSize": [60, 45],
    // "colliderGridSize": [15, 11], "pathAreaList": [{"root": "Obstacles", "cost": -1}]}.
    static void Register();
    std::shared_ptr<Engine::Component> CloneComponent() const override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Release();

    TAVRIX_HOOKABLE(PathArea, "PathArea", Engine::Behaviour);
    TAVRIX_HOTFIX_GET(Instance);
    TAVRIX_HOTFIX(RefreshCost);
    TAVRIX_HOTFIX(Check);
    TAVRIX_HOTFIX(Awake);
    TAVRIX_HOTFIX(OnDestroy);

    static inline PathArea* s_instance = nullptr;
};
