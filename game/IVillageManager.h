#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>

#include "platform/ecs/Random.h"
#include "platform/engine/Ptr.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Vector3.h"
#include "platform/runtime/NativeType.h"

namespace Manager {

// Building id to (worker template id to count), as the hot-update code hands it over.
class VillageSpawnCounts : public std::map<int32_t, std::map<int32_t, int32_t>> {
public:
    using map::map;
};
TAVRIX_NATIVE_CLASS(VillageSpawnCounts,
                    "System.Collections.Generic.Dictionary`2[System.Int32,System.Collections.Generic."
                    "Dictionary`2[System.Int32,System.Int32]]");

// Factory ids (building id - 1), as the hot-update code names violent buildings.
class FactoryIdSet : public std::set<int32_t> {
public:
    using set::set;
};
TAVRIX_NATIVE_CLASS(FactoryIdSet, "System.Collections.Generic.HashSet`1[System.Int32]");

// What the hot-update code drives of the village. Two kinds of id: `Open`'s violent set and
// `SetViolent` take factory ids, everything else building ids.
class IVillageManager {
public:
    virtual ~IVillageManager() = default;
    virtual bool IsOpened() const = 0;
    virtual Engine::Ptr<Engine::Transform> EnvRoot() const = 0;
    virtual Engine::Ptr<Engine::Transform> BuildingRoot() const = 0;
    // Null violentFactoryIds: no building is violent.
    virtual void Open(std::shared_ptr<const VillageSpawnCounts> spawnedId2EntityListDict,
                      std::shared_ptr<const FactoryIdSet> violentFactoryIdSet) = 0;
    virtual void Close() = 0;
    virtual void Spawn(int32_t buildingId, int32_t workerPrefabId, Ecs::Math::Random& random) = 0;
    virtual void Remove(int32_t buildingId, int32_t workerPrefabId) = 0;
    virtual void ClearBuilding(int32_t buildingId) = 0;
    virtual void SetViolent(int32_t factoryId, bool isViolent) = 0;
    // The building under the world point, or -1; isWorkArea tells whether its work area was hit.
    virtual int32_t Trace(Engine::Vector3 worldPos, bool& isWorkArea) = 0;
};
TAVRIX_NATIVE_CLASS(IVillageManager, "Manager.IVillageManager");

}  // namespace Manager
