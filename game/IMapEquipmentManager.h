#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/RawEquipmentInfo.h"
#include "platform/ecs/Math.h"
#include "platform/runtime/NativeType.h"

namespace Manager {

// What the hot-update code reads and drives of the loot on the map.
class IMapEquipmentManager {
public:
    virtual ~IMapEquipmentManager() = default;
    // The items within the captain's reach, rebuilt every frame of a battle.
    virtual std::vector<std::shared_ptr<RawEquipmentInfo>> PickableList() const = 0;
    virtual void AddNewLoot(std::shared_ptr<RawEquipmentInfo> rawInfo) = 0;
    // The item under a touch, or null.
    virtual std::shared_ptr<RawEquipmentInfo> CheckPick(Ecs::Math::float2 pos) = 0;
    // The picked item's position; (0, 0) when it is not on the map.
    virtual Ecs::Math::float2 Pick(std::shared_ptr<RawEquipmentInfo> rawInfo) = 0;
    virtual Ecs::Math::float2 Pick(uint64_t uid) = 0;
    virtual Ecs::Math::float2 GenerateSpawnPos() = 0;
};
TAVRIX_NATIVE_CLASS(IMapEquipmentManager, "Manager.IMapEquipmentManager");

}  // namespace Manager
