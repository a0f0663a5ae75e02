#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "battle/world/Area.h"
#include "battle/world/PathArea.h"
#include "foundation/SimpleObjPool.h"
#include "game/GameManager.h"
#include "game/IDynamicECSManager.h"
#include "game/IMapEquipmentManager.h"
#include "hotupdate/hook/HookSlot.h"
#include "platform/ecs/NativeHashMap.h"
#include "platform/ecs/Query.h"
#include "platform/ecs/Random.h"
#include "platform/ecs/RuntimeNames.h"
#include "platform/engine/Color.h"
#include "platform/engine/Transform.h"
#include "platform/engine/WorldObject.h"

namespace Manager {

// Equipment dropped in a normal-mode battle, shown as lit pickups on the field; tells the hot-update
// code which of them the captain stands on or a touch hit. Other modes keep the items unshown.
class MapEquipmentManager final : public IMapEquipmentManager, public IDynamicECSManager {
public:
    class PickableEquipmentInfo {
    public:
        explicit PickableEquipmentInfo(std::shared_ptr<RawEquipmentInfo> raw) : rawInfo(std::move(raw)) {}

        std::shared_ptr<RawEquipmentInfo> rawInfo;
        Engine::Ptr<Engine::WorldObject> effectObj;
        Engine::Ptr<Engine::Transform> effectRoot;
        Ecs::Math::float2 pos;

        // Keeps the light and takes its world position as the item's.
        void AddEffect(Engine::Ptr<Engine::Transform> root);

    private:
        TAVRIX_HOOKABLE(PickableEquipmentInfo, "Manager.MapEquipmentManager+PickableEquipmentInfo");
        TAVRIX_HOTFIX(AddEffect);
    };

    static constexpr const char* kLightPath = "Effects/Normal/@world/ItemLight.prefab";
    static constexpr const char* kIconAtlasPath = "UISprites/@equipmentIcon/Atlas.spriteatlas";
    static inline float s_randomSpawnRange = 4.0f;
    static inline float s_clickPickUpRange = 1.25f;
    static inline float s_closePickUpRange = 0.5f;

    std::vector<std::shared_ptr<RawEquipmentInfo>> PickableList() const override;
    void AddNewLoot(std::shared_ptr<RawEquipmentInfo> rawInfo) override;
    std::shared_ptr<RawEquipmentInfo> CheckPick(Ecs::Math::float2 pos) override;
    Ecs::Math::float2 Pick(std::shared_ptr<RawEquipmentInfo> rawInfo) override;
    Ecs::Math::float2 Pick(uint64_t uid) override;
    Ecs::Math::float2 GenerateSpawnPos() override;
    // A point at distance 1 from the centre of a walkable cell near `center`; (0, 0) when there is none.
    Ecs::Math::float2 GenerateSpawnPos(Ecs::Math::float2 center);
    // A light from the pool at the point, with the item's icon and quality colour; absent without a pool.
    Engine::Ptr<Engine::Transform> PopEffect(Ecs::Math::float2 pos,
                                             std::shared_ptr<RawEquipmentInfo> rawInfo);
    void PushEffect(Engine::Ptr<Engine::WorldObject> obj);
    static Engine::Color GetLootColor(EQuality quality);

    void OnCreate(GameManager& manager) override;
    void OnDestroy() override;
    void OnBeforeEnterGame(Ecs::World& world, Ecs::EntityManager& entityManager, EGameMode mode,
                           std::shared_ptr<IGameModeInitArgs> initArgs) override;
    void OnEnterGame(Ecs::World& world, Ecs::EntityManager& entityManager, EGameMode mode,
                     std::shared_ptr<IGameModeInitArgs> initArgs) override;
    void OnExitGame() override;
    void OnResetGame() override;
    void OnUpdate(float deltaTime) override;

private:
    using ItemPtr = std::shared_ptr<PickableEquipmentInfo>;

    // False without a captain (or outside a battle's working time).
    bool TryGetCaptainPos(Ecs::Math::float2& pos) const;
    void Place(PickableEquipmentInfo& item);
    Ecs::Math::float2 Take(uint64_t uid);

    TAVRIX_HOOKABLE(MapEquipmentManager, "Manager.MapEquipmentManager", IMapEquipmentManager,
                    IDynamicECSManager, IECSManager, IManager, IUpdater);
    TAVRIX_HOTFIX_GET(PickableList);
    TAVRIX_HOTFIX(AddNewLoot);
    TAVRIX_HOTFIX(CheckPick);
    TAVRIX_HOTFIX_OVERLOAD(Pick, 0, Ecs::Math::float2(std::shared_ptr<RawEquipmentInfo>));
    TAVRIX_HOTFIX_OVERLOAD(Pick, 1, Ecs::Math::float2(uint64_t));
    TAVRIX_HOTFIX_OVERLOAD(GenerateSpawnPos, 0, Ecs::Math::float2());
    TAVRIX_HOTFIX_OVERLOAD(GenerateSpawnPos, 1, Ecs::Math::float2(Ecs::Math::float2));
    TAVRIX_HOTFIX(PopEffect);
    TAVRIX_HOTFIX(PushEffect);
    TAVRIX_HOTFIX(GetLootColor);
    TAVRIX_HOTFIX(OnCreate);
    TAVRIX_HOTFIX(OnDestroy);
    TAVRIX_HOTFIX(OnBeforeEnterGame);
    TAVRIX_HOTFIX(OnEnterGame);
    TAVRIX_HOTFIX(OnExitGame);
    TAVRIX_HOTFIX(OnResetGame);
    TAVRIX_HOTFIX(OnUpdate);

    std::vector<std::shared_ptr<RawEquipmentInfo>> m_pickableList;
    std::optional<Ecs::Query> m_captaindQuery;
    Ecs::EntityManager m_entityManager;  // the battle's, while working
    Area m_pathArea;
    Ecs::NativeHashMap<Ecs::Math::int2, Node> m_validMap;
    std::vector<ItemPtr> m_equipmentList;
    std::unordered_map<uint64_t, ItemPtr> m_equipmentMap;
    // Added in a battle before a captain existed: placed in the first update that finds one.
    std::vector<ItemPtr> m_waitingList;
    bool m_working = false;
    Ecs::Math::Random m_random;
    std::shared_ptr<Engine::WorldObject> m_effectPrefab;
    std::shared_ptr<SimpleObjPool::ObjPool> m_effectPool;
    int m_colorId = 0;  // the engine's id of "_Color"
    std::vector<Ecs::Math::int2> m_candidates;
};

}  // namespace Manager
