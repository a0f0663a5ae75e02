/*
 * Tracks loot by uid from the moment it is added until it is picked, and gives each item a
 * position and a pooled light while a normal-mode battle runs. AddNewLoot registers an item, Place
 * positions and lights it, OnUpdate rebuilds the list of items near the captain, and Take removes
 * one. The item list and the uid map hold the same shared objects and have to change together.
 * m_working is true between OnEnterGame and OnExitGame in normal mode and gates placing and
 * updating. Where a method begins with a hotfix check, a bound hook replaces the whole body below
 * it.
 */
#include "game/MapEquipmentManager.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "battle/combat/AfterBeginSimulationSystem.h"
#include "battle/combat/FinalSystem.h"
#include "battle/world/ECSUtility.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/engine/Log.h"
#include "platform/engine/Shader.h"
#include "platform/engine/SpriteAtlas.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/runtime/Format.h"
#include "resources/TavrixResourceMgr.h"
#include "tables/ConfigFinder.h"
#include "tables/EquipmentConfigItem.h"
#include "ui/MaterialPropertyBlockWrapper.h"

namespace Manager {

using Ecs::Math::float2;
using Ecs::Math::int2;
using NsLib::ResMgr::ResourceCacheType;

namespace {

float DistanceSq(float2 a, float2 b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

}  // namespace

void MapEquipmentManager::PickableEquipmentInfo::AddEffect(Engine::Ptr<Engine::Transform> root) {
    if (hotfix_AddEffect) {
        return hotfix_AddEffect.Invoke<void>(this, root);
    }
    effectRoot = root;
    effectObj = root->GetWorldObject();
    // The light's actual position replaces the one Place chose, so distance tests agree with what
    // is on screen.
    const Engine::Vector3 position = root->Position();
    pos = {position.x, position.y};
}

Engine::Color MapEquipmentManager::GetLootColor(EQuality quality) {
    if (hotfix_GetLootColor) {
        return hotfix_GetLootColor.Invoke<Engine::Color>(quality);
    }
    switch (quality) {
        case EQuality::White:
            return {0.3f, 0.3f, 0.3f, 1.0f};
        case EQuality::Green:
            return {0.0f, 0.45f, 0.0f, 1.0f};
        case EQuality::Blue:
            return {0.0f, 0.12f, 0.8f, 1.0f};
        case EQuality::Purple:
            return {0.5f, 0.0f, 1.0f, 1.0f};
        case EQuality::Orange:
            return {1.0f, 0.3f, 0.0f, 1.0f};
        case EQuality::Red:
            return {1.0f, 0.0f, 0.1f, 1.0f};
        // A quality outside the listed ones gets full white, which is brighter than the 0.3 grey
        // of EQuality::White.
        default:
            return {1.0f, 1.0f, 1.0f, 1.0f};
    }
}

void MapEquipmentManager::OnCreate(GameManager& manager) {
    if (hotfix_OnCreate) {
        return hotfix_OnCreate.Invoke<void>(this, manager);
    }
    m_pickableList.clear();
    m_equipmentList.clear();
    m_equipmentMap.clear();
    // Looked up once here because PopEffect needs the id for each light it tints.
    m_colorId = Engine::Shader::PropertyToID("_Color");
    m_effectPrefab = TavrixResourceMgr::Load<Engine::WorldObject>(kLightPath, ResourceCacheType::rctRefAdd);
    if (m_effectPrefab) {
        // Without the prefab the pool stays null, and PopEffect and PushEffect both turn that into
        // a no-op.
        m_effectPool = SimpleObjPool::GetPool(Engine::Ptr<Engine::WorldObject>(m_effectPrefab), 0, 8);
    } else {
        // The items are still kept and picked; only their lights are missing.
        Engine::Debug::LogError(
            Runtime::Format("MapEquipmentManager: the loot light \"{0}\" is missing", kLightPath));
    }
    m_random = Ecs::Math::Random(Ecs::Math::Random::GenerateSeed());
}

// Drops only the containers. Lights and the native cell map are given back in OnExitGame, so a
// running battle has to be left before this is called.
void MapEquipmentManager::OnDestroy() {
    if (hotfix_OnDestroy) {
        return hotfix_OnDestroy.Invoke<void>(this);
    }
    m_pickableList.clear();
    m_equipmentList.clear();
    m_equipmentMap.clear();
    m_waitingList.clear();
}

void MapEquipmentManager::OnBeforeEnterGame(Ecs::World& world, Ecs::EntityManager& entityManager,
                                            EGameMode mode, std::shared_ptr<IGameModeInitArgs> initArgs) {
    if (hotfix_OnBeforeEnterGame) {
        return hotfix_OnBeforeEnterGame.Invoke<void>(this, world, entityManager, mode, initArgs);
    }
}

void MapEquipmentManager::OnEnterGame(Ecs::World& world, Ecs::EntityManager& entityManager, EGameMode mode,
                                      std::shared_ptr<IGameModeInitArgs> initArgs) {
    if (hotfix_OnEnterGame) {
        return hotfix_OnEnterGame.Invoke<void>(this, world, entityManager, mode, initArgs);
    }
    // In other modes the cleared flag makes OnUpdate and OnExitGame return at once, and AddNewLoot
    // stores items without placing them.
    if (mode != EGameMode::NormalMode) {
        m_working = false;
        return;
    }
    // The map owns persistent native memory, so an earlier one has to be disposed before the
    // member is assigned again.
    if (m_validMap.IsCreated())
        m_validMap.Dispose();
    m_pathArea = Area();
    if (const PathArea* area = PathArea::Instance()) {
        m_pathArea = area->m_pathArea;
        m_validMap = Ecs::NativeHashMap<int2, Node>(area->m_validMap.Count(), Ecs::Allocator::Persistent);
        // Copied cell by cell so that this manager owns its map and can dispose it on its own
        // schedule. GenerateSpawnPos tests only the keys.
        for (const auto& [cell, node] : area->m_validMap)
            m_validMap.TryAdd(cell, node);
    } else {
        // Without a field every spawn point falls back to the origin.
        Engine::Debug::LogWarning(
            "MapEquipmentManager: the battle has no path area; loot lies at the origin");
        m_validMap = Ecs::NativeHashMap<int2, Node>(0, Ecs::Allocator::Persistent);
    }
    Ecs::QueryDesc captain;
    captain.All<HeroTag, CaptainTag, Ecs::Translation>();
    m_captaindQuery = entityManager.CreateQuery(captain);
    m_entityManager = entityManager;
    // Items kept from before this battle get a new position and light. This must follow the setup
    // above, because Place reads the cell map, the area and the captain query. With no captain
    // yet, and no dead enemy positions cached, the search centres on the origin.
    for (const ItemPtr& item : m_equipmentList)
        Place(*item);
    m_working = true;
}

void MapEquipmentManager::OnExitGame() {
    if (hotfix_OnExitGame) {
        return hotfix_OnExitGame.Invoke<void>(this);
    }
    // Also makes a second exit harmless, since the flag is cleared at the end of the first.
    if (!m_working)
        return;
    m_captaindQuery.reset();
    if (m_validMap.IsCreated())
        m_validMap.Dispose();
    // The items stay in the list and the map, so the next normal battle places them again. Both
    // pointers are cleared because the pool may hand the same light to another item.
    for (const ItemPtr& item : m_equipmentList) {
        PushEffect(item->effectObj);
        item->effectObj = nullptr;
        item->effectRoot = nullptr;
    }
    // Clearing the waiting list loses nothing: whatever waits there is in m_equipmentList as well.
    m_pickableList.clear();
    m_waitingList.clear();
    m_working = false;
}

void MapEquipmentManager::OnResetGame() {
    if (hotfix_OnResetGame) {
        return hotfix_OnResetGame.Invoke<void>(this);
    }
}

// On false, pos is left untouched. GenerateSpawnPos relies on this to keep its default centre.
bool MapEquipmentManager::TryGetCaptainPos(float2& pos) const {
    if (!m_captaindQuery || m_captaindQuery->IsEmpty())
        return false;
    const Ecs::Entity captain = m_captaindQuery->FirstEntity();
    pos = m_entityManager.GetComponent<Ecs::Translation>(captain).Value.xy();
    return true;
}

// Chooses the position first because the light is spawned there. If no light comes back, the item
// keeps the chosen position and can still be picked.
void MapEquipmentManager::Place(PickableEquipmentInfo& item) {
    item.pos = GenerateSpawnPos();
    if (const Engine::Ptr<Engine::Transform> light = PopEffect(item.pos, item.rawInfo))
        item.AddEffect(light);
}

std::vector<std::shared_ptr<RawEquipmentInfo>> MapEquipmentManager::PickableList() const {
    if (hotfix_get_PickableList) {
        return hotfix_get_PickableList.Invoke<std::vector<std::shared_ptr<RawEquipmentInfo>>>(this);
    }
    // Hands out a copy of what the last OnUpdate found; it is empty when that update had no
    // captain.
    return m_pickableList;
}

void MapEquipmentManager::AddNewLoot(std::shared_ptr<RawEquipmentInfo> rawInfo) {
    if (hotfix_AddNewLoot) {
        return hotfix_AddNewLoot.Invoke<void>(this, rawInfo);
    }
    if (!rawInfo) {
        Engine::Debug::LogError("MapEquipmentManager.AddNewLoot: no item");
        return;
    }
    // The map first: a refused item is in neither the list nor the map.
    if (m_equipmentMap.contains(rawInfo->uid)) {
        Engine::Debug::LogError(Runtime::Format(
            "MapEquipmentManager.AddNewLoot: the item uid {0} is already on the map", rawInfo->uid));
        return;
    }
    auto item = std::make_shared<PickableEquipmentInfo>(rawInfo);
    float2 captain;
    // The captain's position is not used here, only the fact that there is one. During a battle
    // without a captain the item waits for OnUpdate; outside a working battle it is merely stored,
    // and the next normal-mode OnEnterGame places it.
    if (GameManager::InGame() && m_working && TryGetCaptainPos(captain))
        Place(*item);
    else if (m_working)
        m_waitingList.push_back(item);
    m_equipmentList.push_back(item);
    // The pointer is moved only here, after the lists have taken their copies.
    m_equipmentMap.emplace(rawInfo->uid, std::move(item));
}

float2 MapEquipmentManager::GenerateSpawnPos() {
    if (hotfix_GenerateSpawnPos_0) {
        return hotfix_GenerateSpawnPos_0.Invoke<float2>(this);
    }
    // Positions of dead enemies come first, so loot tends to lie where something was killed. The
    // captain's surroundings are the fallback.
    const std::span<const float2> cache = AfterBeginSimulationSystem::GetDeadEnemyCachePos();
    if (!cache.empty())
        return cache[size_t(m_random.NextInt(int32_t(cache.size())))];
    float2 center{0.0f, 0.0f};
    TryGetCaptainPos(center);
    return GenerateSpawnPos(center);
}

// Collects the walkable cells in a box around the centre, draws one at random and steps off its
// centre in a random direction.
float2 MapEquipmentManager::GenerateSpawnPos(float2 center) {
    if (hotfix_GenerateSpawnPos_1) {
        return hotfix_GenerateSpawnPos_1.Invoke<float2>(this, center);
    }
    if (!m_validMap.IsCreated() || m_validMap.IsEmpty())
        return {0.0f, 0.0f};
    int2 cell;
    m_pathArea.GetCoordByPoint(center, cell);
    // The ratio converts the range to whole cells, rounding toward zero. With a range of 4 and a
    // ratio of 2, rx is 8 and dx runs from -8 to 7, as the upper bound is excluded. A ratio below
    // 0.25 gives 0 and therefore no candidates.
    const int32_t rx = Area::TruncateToInt(s_randomSpawnRange * m_pathArea.ratio.x);
    const int32_t ry = Area::TruncateToInt(s_randomSpawnRange * m_pathArea.ratio.y);
    // A member rather than a local, so its storage is reused from call to call.
    m_candidates.clear();
    for (int32_t dx = -rx; dx < rx; ++dx) {
        for (int32_t dy = -ry; dy < ry; ++dy) {
            const int2 candidate(cell.x + dx, cell.y + dy);
            if (m_pathArea.Check(candidate) && m_validMap.ContainsKey(candidate))
                m_candidates.push_back(candidate);
        }
    }
    // Also keeps the random draw below from being asked for an index into an empty list.
    if (m_candidates.empty())
        return {0.0f, 0.0f};
    float2 centre;
    m_pathArea.GetPointByCoord(m_candidates[size_t(m_random.NextInt(int32_t(m_candidates.size())))], centre);
    // A random fraction of a full turn: 0.25 gives a quarter turn, which puts the point at (x, y +
    // 1).
    const float angle = m_random.NextFloat() * 2.0f * std::numbers::pi_v<float>;
    return {centre.x + std::cos(angle), centre.y + std::sin(angle)};
}

Engine::Ptr<Engine::Transform> MapEquipmentManager::PopEffect(float2 pos,
                                                              std::shared_ptr<RawEquipmentInfo> rawInfo) {
    if (hotfix_PopEffect) {
        return hotfix_PopEffect.Invoke<Engine::Ptr<Engine::Transform>>(this, pos, rawInfo);
    }
    if (!m_effectPool)
        return nullptr;
    const Engine::Ptr<Engine::WorldObject> light =
        m_effectPool->Spawn({pos.x, pos.y, 0.0f}, Engine::Quaternion::Identity(), Engine::Space::World);
    if (!light)
        return nullptr;
    const Engine::Ptr<Engine::Transform> root = light->GetTransform();
    const auto& row = StaticConfig::ConfigFinder<Config::EquipmentConfigItem>::Find(rawInfo->id);
    const auto atlas =
        TavrixResourceMgr::Load<Engine::SpriteAtlas>(kIconAtlasPath, ResourceCacheType::rctRefAdd);
    // Set even when the atlas is absent, because a reused light may still show the icon of its
    // previous item.
    root->Find("Icon")->GetComponent<Engine::SpriteRenderer>()->SetSprite(
        atlas ? atlas->GetSprite(row->item_icon) : nullptr);
    const Engine::Ptr<MaterialPropertyBlockWrapper> glow =
        root->Find("Light")->GetComponent<MaterialPropertyBlockWrapper>();
    // The colour has to be in the block before RefreshProperty is called, otherwise the refresh
    // would work with the previous item's colour.
    glow->PropertyBlock()->SetColor(m_colorId, GetLootColor(rawInfo->quality));
    glow->RefreshProperty();
    return root;
}

void MapEquipmentManager::PushEffect(Engine::Ptr<Engine::WorldObject> obj) {
    if (hotfix_PushEffect) {
        return hotfix_PushEffect.Invoke<void>(this, obj);
    }
    // A null object is normal here: items that never received a light come through OnExitGame and
    // Take as well.
    if (obj && m_effectPool)
        m_effectPool->Despawn(obj);
}

void MapEquipmentManager::OnUpdate(float deltaTime) {
    if (hotfix_OnUpdate) {
        return hotfix_OnUpdate.Invoke<void>(this, deltaTime);
    }
    if (!m_working)
        return;
    // Cleared before the captain check, so losing the captain also empties the list.
    m_pickableList.clear();
    float2 captain;
    if (!TryGetCaptainPos(captain))
        return;
    // Items that came while there was no captain get their place now.
    for (const ItemPtr& item : m_waitingList)
        Place(*item);
    m_waitingList.clear();
    const float2 topLeft(FinalSystem::m_inOfScreenRect.x, FinalSystem::m_inOfScreenRect.y);
    const float closeSq = s_closePickUpRange * s_closePickUpRange;
    // Walks from newest to oldest, so the latest loot comes first in the pickable list.
    for (auto it = m_equipmentList.rbegin(); it != m_equipmentList.rend(); ++it) {
        PickableEquipmentInfo& item = **it;
        if (item.effectRoot) {
            // Depth follows the item's y within the current screen rectangle, so it is worked out
            // again on each update even though the item itself does not move.
            const float z = ECSUtility::Remap(item.pos.y, topLeft, FinalSystem::m_invInOfScreenHeight);
            item.effectRoot->SetLocalPosition({item.pos.x, item.pos.y, z});
        }
        // The comparison is strict: at exactly 0.5 from the captain, 0.25 < 0.25 fails and the
        // item is left out.
        if (DistanceSq(captain, item.pos) < closeSq)
            m_pickableList.push_back(item.rawInfo);
    }
}

// Returns the first hit in the order items were added, not the nearest one, and removes nothing.
// Removal takes a separate call to Pick.
std::shared_ptr<RawEquipmentInfo> MapEquipmentManager::CheckPick(float2 pos) {
    if (hotfix_CheckPick) {
        return hotfix_CheckPick.Invoke<std::shared_ptr<RawEquipmentInfo>>(this, pos);
    }
    const float clickSq = s_clickPickUpRange * s_clickPickUpRange;
    for (const ItemPtr& item : m_equipmentList) {
        if (DistanceSq(pos, item->pos) < clickSq)
            return item->rawInfo;
    }
    return nullptr;
}

float2 MapEquipmentManager::Pick(std::shared_ptr<RawEquipmentInfo> rawInfo) {
    if (hotfix_Pick_0) {
        return hotfix_Pick_0.Invoke<float2>(this, rawInfo);
    }
    return rawInfo ? Take(rawInfo->uid) : float2{0.0f, 0.0f};
}

float2 MapEquipmentManager::Pick(uint64_t uid) {
    if (hotfix_Pick_1) {
        return hotfix_Pick_1.Invoke<float2>(this, uid);
    }
    return Take(uid);
}

// Returns where the item lay. An unknown uid gives (0, 0), so picking the same item twice does no
// harm, but the result cannot be told apart from an item lying at the origin.
float2 MapEquipmentManager::Take(uint64_t uid) {
    const auto found = m_equipmentMap.find(uid);
    if (found == m_equipmentMap.end())
        return {0.0f, 0.0f};
    // A copy of the pointer, because erasing the map entry invalidates found while the item is
    // still needed below.
    const ItemPtr item = found->second;
    PushEffect(item->effectObj);
    m_equipmentMap.erase(found);
    std::erase(m_equipmentList, item);
    // An item picked before it was placed must leave this list too, or OnUpdate would spawn a
    // light for something already gone.
    std::erase(m_waitingList, item);
    return item->pos;
}

}  // namespace Manager
