#pragma once

#include <optional>
#include <vector>

#include "battle/world/Area.h"
#include "battle/world/ShapeComp.h"
#include "hotupdate/hook/HookSlot.h"
#include "platform/ecs/Math.h"
#include "platform/ecs/NativeArray.h"
#include "platform/engine/Behaviour.h"

// The village's grid and obstacles: on waking it becomes the scene instance, lays its grid centred on
// its own position and copies its obstacles for the village collision jobs.
class VillageCollider final : public Engine::Behaviour {
public:
    // A circle (radius) or an axis-aligned rectangle (half width, half height) centred on `pos`.
    struct ObstacleData {
        ShapeComp shape;
        Ecs::Math::float2 pos;
    };

    Ecs::Math::float2 m_realScale{60.0f, 44.0f};
    Ecs::Math::int2 m_gridSize{15, 11};
    std::optional<std::vector<ObstacleData>> m_obstacleList;  // absent: the village has no obstacles

    OffsetArea m_area;
    Ecs::NativeArray<ObstacleData> m_ecsObstacleArr;

    ~VillageCollider() override;

    // The scene's village collider; null when none is awake.
    static VillageCollider* Instance() {
        if (hotfix_get_Instance) {
            return hotfix_get_Instance.Invoke<VillageCollider*>();
        }
        return s_instance;
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Release();

    TAVRIX_HOOKABLE(VillageCollider, "VillageCollider", Engine::Behaviour);
    TAVRIX_HOTFIX_GET(Instance);
    TAVRIX_HOTFIX(Awake);
    TAVRIX_HOTFIX(OnDestroy);

    static inline VillageCollider* s_instance = nullptr;
};
