#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "game/ArtifactData.h"
#include "game/EquipmentData.h"
#include "game/GameManager.h"
#include "game/HeroRelativeData.h"
#include "game/IManager.h"
#include "game/RawArtifactInfo.h"
#include "game/RawEquipmentInfo.h"
#include "hotupdate/hook/HookSlot.h"
#include "platform/ecs/Entity.h"
#include "platform/runtime/Multicast.h"
#include "tables/EquipmentValueLimitConfigItem.h"

namespace Manager {

class HeroManager;
class IGameStateManager;

// Where an item came from; the hot-update code passes its own sources through as numbers.
enum class EGetEquipmentSrcType : int32_t { Unequip = 0 };
TAVRIX_NATIVE_TYPE(EGetEquipmentSrcType, "Manager.EGetEquipmentSrcType");

// The player's equipment items and artifacts by uid, the bag of items nobody wears, who wears what, and
// equipping with its result codes. A change of a hero's bonuses refreshes the hero and, in a battle,
// reaches its unit at once.
class InventoryManager final : public IManager {
public:
    using ValueLimitRows = std::vector<std::shared_ptr<const Config::EquipmentValueLimitConfigItem>>;
    using ItemPtr = std::shared_ptr<EquipmentData>;
    using ArtifactPtr = std::shared_ptr<ArtifactData>;
    using HeroPtr = std::shared_ptr<HeroRelativeData>;

    enum class EEquipItemResult : int32_t {
        Success = 0,
        InvalidItem = 1,
        LevelMismatch = 2,
        VocationMismatch = 3
    };
    enum class EUnequipItemResult : int32_t { Success = 0, InvalidItem = 1, NonEquip = 2 };
    enum class EEquipArtifactResult : int32_t { Success = 0, NotInBag = 1 };
    enum class EUnequipArtifactResult : int32_t { Success = 0, NonEquip = 1 };

    // One hero's worn artifact and items as handed over at login.
    struct InitInventoryInfo {
        int32_t heroId = 0;
        std::shared_ptr<RawArtifactInfo> artifactInfo;
        std::vector<std::shared_ptr<RawEquipmentInfo>> allEquipmentInfo;
    };

    // Map id to that map's value-limit rows in file order; empty until the inventory is created.
    static inline std::unordered_map<int32_t, ValueLimitRows> s_mapToValueLimitConfigDict;
    // Uids of artifacts that joined during this run.
    static inline std::unordered_set<uint64_t> s_newArtifactUidSet;

    Runtime::Multicast<void()> OnItemListChangedEvent;
    Runtime::Multicast<void(EGetEquipmentSrcType, ItemPtr)> OnGetEquipmentEvent;
    Runtime::Multicast<void(HeroPtr, ItemPtr, bool)> OnEquipEquipmentEvent;
    Runtime::Multicast<void(HeroPtr, ItemPtr, bool)> OnUnequipEquipmentEvent;
    Runtime::Multicast<void(ItemPtr)> OnEquipmentRefreshEvent;
    Runtime::Multicast<void()> OnArtifactListChangedEvent;
    Runtime::Multicast<void(HeroPtr, ArtifactPtr)> OnEquipArtifactEvent;
    Runtime::Multicast<void(HeroPtr, ArtifactPtr)> OnUnequipArtifactEvent;
    Runtime::Multicast<void(ArtifactPtr)> OnArtifactRefreshEvent;

    // The live collections; a slot could not hand them back, so they have none.
    const std::vector<ItemPtr>& AllItem() const { return m_allItem; }
    const std::unordered_map<uint64_t, ItemPtr>& AllItemMap() const { return m_allItemMap; }
    const std::vector<ItemPtr>& AllBagItem() const { return m_bagItemList; }
    const std::unordered_map<ItemPtr, HeroPtr>& EquippedItemMap() const { return m_equippedItemMap; }
    const std::vector<ArtifactPtr>& AllArtifact() const { return m_allArtifact; }
    const std::unordered_map<uint64_t, ArtifactPtr>& AllArtifactMap() const { return m_allArtifactMap; }
    const std::unordered_map<ArtifactPtr, HeroPtr>& EquippedArtifactMap() const {
        return m_equippedArtifactMap;
    }

    EEquipItemResult CanEquipItem(HeroPtr hero, ItemPtr item) const;
    EEquipItemResult EquipItem(HeroPtr hero, ItemPtr item, bool lastOne);
    // Refused (InvalidItem) unless this hero wears the item.
    EUnequipItemResult CanUnequipItem(HeroPtr hero, ItemPtr item) const;
    EUnequipItemResult UnequipItem(HeroPtr hero, ItemPtr item, bool lastOne);
    void SetEquipmentStrengthenLevel(ItemPtr item, int32_t level);
    void SetEquipmentSpecialPropId(ItemPtr item, std::vector<int32_t> specPropIdList,
                                   std::vector<int32_t> specResultIdList);
    // Null, logged, for a uid already held.
    ItemPtr AddEquipment(EGetEquipmentSrcType source, std::shared_ptr<RawEquipmentInfo> info);
    bool AddEquipment(EGetEquipmentSrcType source, ItemPtr item);
    // A worn item is taken off its wearer first (no unequip events).
    void RemoveEquipments(std::vector<uint64_t> uids);
    EEquipArtifactResult CanEquipArtifact(HeroPtr hero, ArtifactPtr artifact) const;
    EEquipArtifactResult EquipArtifact(HeroPtr hero, ArtifactPtr artifact);
    // Refused (NonEquip) unless this hero wears the artifact.
    EUnequipArtifactResult CanUnequipArtifact(HeroPtr hero, ArtifactPtr artifact) const;
    EUnequipArtifactResult UnequipArtifact(HeroPtr hero, ArtifactPtr artifact);
    void SetArtifactLevel(ArtifactPtr artifact, int32_t level);
    void SetArtifactBreakoutLevel(ArtifactPtr artifact, int32_t breakoutLevel);
    // The artifact already held under the uid (logged), or the new one.
    ArtifactPtr AddArtifact(std::shared_ptr<RawArtifactInfo> info, bool isInit);
    void RemoveArtifacts(std::vector<uint64_t> uids);
    // Raises no event; an id the hero manager does not know is logged and skipped.
    void InitInventory(std::vector<InitInventoryInfo> infos);

    void OnCreate(GameManager& gameManager) override;
    void OnDestroy() override;

private:
    enum class ArtifactBonus { Put, Replace, TakeOff };

    void ClearCollections();
    // The hero's unit in the running battle, or null.
    Ecs::Entity FindUnit(const HeroRelativeData& hero) const;
    void SendEquipEvent(const HeroRelativeData& hero, const EquipmentData& item) const;
    void SendUnequipEvent(const HeroRelativeData& hero, const EquipmentData& item) const;
    void UpdateItemProperty(const HeroRelativeData& hero, const EquipmentData& item) const;
    void UpdateArtifactBonus(const HeroRelativeData& hero, const ArtifactData& artifact,
                             ArtifactBonus bonus) const;
    // Takes an item off its wearer's part and bonuses, without the bag or events.
    void Detach(const ItemPtr& item, const HeroPtr& hero);
    // The refresh that follows the last of several equips: ability levels when the item has special
    // properties, then the list event.
    void AfterLastOne(const HeroPtr& hero, const EquipmentData& item);
    void AfterArtifactLevel(const ArtifactPtr& artifact);

    TAVRIX_HOOKABLE(InventoryManager, "Manager.InventoryManager", IManager);
    TAVRIX_HOTFIX(CanEquipItem);
    TAVRIX_HOTFIX(EquipItem);
    TAVRIX_HOTFIX(CanUnequipItem);
    TAVRIX_HOTFIX(UnequipItem);
    TAVRIX_HOTFIX(SetEquipmentStrengthenLevel);
    TAVRIX_HOTFIX(SetEquipmentSpecialPropId);
    TAVRIX_HOTFIX_OVERLOAD(AddEquipment, 0, ItemPtr(EGetEquipmentSrcType, std::shared_ptr<RawEquipmentInfo>));
    TAVRIX_HOTFIX_OVERLOAD(AddEquipment, 1, bool(EGetEquipmentSrcType, ItemPtr));
    TAVRIX_HOTFIX(RemoveEquipments);
    TAVRIX_HOTFIX(CanEquipArtifact);
    TAVRIX_HOTFIX(EquipArtifact);
    TAVRIX_HOTFIX(CanUnequipArtifact);
    TAVRIX_HOTFIX(UnequipArtifact);
    TAVRIX_HOTFIX(SetArtifactLevel);
    TAVRIX_HOTFIX(SetArtifactBreakoutLevel);
    TAVRIX_HOTFIX(AddArtifact);
    TAVRIX_HOTFIX(RemoveArtifacts);
    TAVRIX_HOTFIX(InitInventory);
    TAVRIX_HOTFIX(OnCreate);
    TAVRIX_HOTFIX(OnDestroy);

    std::vector<ItemPtr> m_allItem;
    std::unordered_map<uint64_t, ItemPtr> m_allItemMap;
    std::vector<ItemPtr> m_bagItemList;
    std::unordered_map<ItemPtr, HeroPtr> m_equippedItemMap;
    std::vector<ArtifactPtr> m_allArtifact;
    std::unordered_map<uint64_t, ArtifactPtr> m_allArtifactMap;
    std::unordered_map<ArtifactPtr, HeroPtr> m_equippedArtifactMap;
    std::shared_ptr<HeroManager> m_heroManager;
    std::shared_ptr<IGameStateManager> m_gameStateManager;
};
TAVRIX_NATIVE_TYPE(InventoryManager::EEquipItemResult, "Manager.InventoryManager+EEquipItemResult");
TAVRIX_NATIVE_TYPE(InventoryManager::EUnequipItemResult, "Manager.InventoryManager+EUnequipItemResult");
TAVRIX_NATIVE_TYPE(InventoryManager::EEquipArtifactResult, "Manager.InventoryManager+EEquipArtifactResult");
TAVRIX_NATIVE_TYPE(InventoryManager::EUnequipArtifactResult,
                   "Manager.InventoryManager+EUnequipArtifactResult");
TAVRIX_NATIVE_TYPE(InventoryManager::InitInventoryInfo, "Manager.InventoryManager+InitInventoryInfo");

}  // namespace Manager
