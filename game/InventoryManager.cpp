/*
 * Keeps the player's equipment and artifacts in parallel lists, uid maps and wearer maps, with the
 * worn ones also stored in the hero, and edits these together. A typical change passes its check,
 * updates the collections, lets the hero recompute its properties, then informs the event
 * listeners and, when FindUnit finds one, the hero's battle unit through ECS components. OnCreate
 * has to run first, since it supplies the hero and game-state managers. A method whose hotfix slot
 * is set hands the whole call to the slot and runs none of its own body. InitInventory fills the
 * same collections in bulk, without equip checks or events.
 */
#include "game/InventoryManager.h"

#include <algorithm>
#include <utility>

#include "battle/world/CombatComponents.h"
#include "battle/world/EventComponents.h"
#include "battle/world/UnitComponents.h"
#include "game/Checked.h"
#include "game/GameManager.h"
#include "game/GameStateManager.h"
#include "game/HeroManager.h"
#include "game/StaticExtensions.h"
#include "game/StaticUtility.h"
#include "platform/ecs/EntityManager.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Format.h"
#include "tables/ConfigFinder.h"

namespace Manager {

namespace {

// The part is read from the item's config row each time, so equipping, unequipping and removing
// derive the same key for m_equippedItemDict without storing it anywhere.
EEquipmentPart PartOf(const EquipmentData& item) {
    return EEquipmentPart(Required(item.configItem).item_part);
}

// The item the hero wears in that part, or null.
std::shared_ptr<EquipmentData> WornIn(const HeroRelativeData& hero, EEquipmentPart part) {
    // A lookup with find leaves the dictionary as it is; operator[] would add an empty entry for a
    // part the hero has nothing in.
    const auto found = hero.m_equippedItemDict.find(part);
    return found == hero.m_equippedItemDict.end() ? nullptr : found->second;
}

// Removes the first match only and keeps the order of the rest. A value that is not in the list is
// fine: RemoveEquipments relies on this for worn items, which have no bag entry.
template <class T>
void Erase(std::vector<T>& list, const T& value) {
    const auto found = std::find(list.begin(), list.end(), value);
    if (found != list.end())
        list.erase(found);
}

}  // namespace

void InventoryManager::OnCreate(GameManager& gameManager) {
    if (hotfix_OnCreate) {
        return hotfix_OnCreate.Invoke<void>(this, gameManager);
    }
    // Both managers are looked up once and kept; the equip checks, the ability refresh and the
    // search for the battle unit all go through these two pointers.
    m_heroManager = gameManager.Get<HeroManager>();
    m_gameStateManager = gameManager.Get<GameStateManager>();
    ClearCollections();
    // The table is static and outlives the manager, and the loop below appends. Without this
    // clear, a map with 3 rows would hold 6 after a second creation.
    s_mapToValueLimitConfigDict.clear();
    for (const auto& row : StaticConfig::ConfigFinder<Config::EquipmentValueLimitConfigItem>::All())
        s_mapToValueLimitConfigDict[row->map].push_back(row);
}

void InventoryManager::OnDestroy() {
    if (hotfix_OnDestroy) {
        return hotfix_OnDestroy.Invoke<void>(this);
    }
    ClearCollections();
}

// The members filled here by adding and equipping are emptied as a set, because an entry left in
// one of them would refer to an item the others no longer know. The worn items and artifact stored
// in the heroes are not touched.
void InventoryManager::ClearCollections() {
    m_allItem.clear();
    m_allItemMap.clear();
    m_bagItemList.clear();
    m_equippedItemMap.clear();
    m_allArtifact.clear();
    m_allArtifactMap.clear();
    m_equippedArtifactMap.clear();
}

// The checks run in a fixed order and the first failure decides the result. The bag test comes
// first, so an item that somebody wears, this hero included, gives InvalidItem whatever its level
// or vocation.
InventoryManager::EEquipItemResult InventoryManager::CanEquipItem(HeroPtr hero, ItemPtr item) const {
    if (hotfix_CanEquipItem) {
        return hotfix_CanEquipItem.Invoke<EEquipItemResult>(this, hero, item);
    }
    if (std::find(m_bagItemList.begin(), m_bagItemList.end(), item) == m_bagItemList.end())
        return EEquipItemResult::InvalidItem;
    const ERoleVocation vocation = Required(hero).m_heroInfo->m_vocation;
    // The level that counts is the one the hero manager keeps for the vocation, not a value of
    // this hero. Reaching the needed level is enough: with level 10 and a need of 10, 10 < 10 is
    // false and the check goes on.
    if (int64_t(Required(m_heroManager).GetLevelByVocation(vocation)) < StaticExtensions::GetNeedLevel(item))
        return EEquipItemResult::LevelMismatch;
    return StaticUtility::CheckVocation(vocation, Required(item->configItem).vocations)
               ? EEquipItemResult::Success
               : EEquipItemResult::VocationMismatch;
}

// Moves an item from the bag to the hero, swapping out what is worn in that part. A caller
// equipping several items passes lastOne as false until the final one, which postpones the ability
// refresh and the list event to the end of the batch.
InventoryManager::EEquipItemResult InventoryManager::EquipItem(HeroPtr hero, ItemPtr item, bool lastOne) {
    if (hotfix_EquipItem) {
        return hotfix_EquipItem.Invoke<EEquipItemResult>(this, hero, item, lastOne);
    }
    const EEquipItemResult result = CanEquipItem(hero, item);
    if (result != EEquipItemResult::Success)
        return result;
    const EEquipmentPart part = PartOf(*item);
    // In a swap the old item goes through the full unequip, so it returns to the bag, raises its
    // own events and sends its battle event before the new item's. With lastOne set, the list
    // event is raised twice; at the first one the part is empty and the new item is still in the
    // bag.
    if (const ItemPtr worn = WornIn(*hero, part))
        UnequipItem(hero, worn, lastOne);
    // Written only after the worn item is off: UnequipItem checks that the old item still sits in
    // this part and then erases the same key.
    hero->m_equippedItemDict[part] = item;
    hero->RefreshProperty();
    Erase(m_bagItemList, item);
    m_equippedItemMap[item] = hero;
    if (lastOne)
        AfterLastOne(hero, *item);
    // Listeners run once the hero, the bag and the wearer map agree, so a handler that reads the
    // collections sees the finished equip.
    OnEquipEquipmentEvent.Invoke(hero, item, lastOne);
    SendEquipEvent(*hero, *item);
    return EEquipItemResult::Success;
}

// Wearing is recorded twice, from item to hero in m_equippedItemMap and from part to item in the
// hero. Success needs both records to agree.
InventoryManager::EUnequipItemResult InventoryManager::CanUnequipItem(HeroPtr hero, ItemPtr item) const {
    if (hotfix_CanUnequipItem) {
        return hotfix_CanUnequipItem.Invoke<EUnequipItemResult>(this, hero, item);
    }
    const auto wearer = m_equippedItemMap.find(item);
    // Another hero's item would leave both heroes' maps wrong.
    if (wearer == m_equippedItemMap.end() || wearer->second != hero)
        return EUnequipItemResult::InvalidItem;
    // Reached only when the wearer map names this hero, so NonEquip means that the hero's own
    // record has another item, or none, in that part.
    return WornIn(Required(hero), PartOf(*item)) == item ? EUnequipItemResult::Success
                                                         : EUnequipItemResult::NonEquip;
}

InventoryManager::EUnequipItemResult InventoryManager::UnequipItem(HeroPtr hero, ItemPtr item, bool lastOne) {
    if (hotfix_UnequipItem) {
        return hotfix_UnequipItem.Invoke<EUnequipItemResult>(this, hero, item, lastOne);
    }
    const EUnequipItemResult result = CanUnequipItem(hero, item);
    if (result != EUnequipItemResult::Success)
        return result;
    // The hero's entry goes before RefreshProperty, so the recomputation no longer finds the item
    // among the worn ones.
    hero->m_equippedItemDict.erase(PartOf(*item));
    hero->RefreshProperty();
    m_equippedItemMap.erase(item);
    m_bagItemList.push_back(item);
    if (lastOne)
        AfterLastOne(hero, *item);
    // Going back to the bag counts as getting an item, so bag listeners hear of it with the source
    // Unequip, before the unequip event itself.
    OnGetEquipmentEvent.Invoke(EGetEquipmentSrcType::Unequip, item);
    OnUnequipEquipmentEvent.Invoke(hero, item, lastOne);
    SendUnequipEvent(*hero, *item);
    return EUnequipItemResult::Success;
}

void InventoryManager::AfterLastOne(const HeroPtr& hero, const EquipmentData& item) {
    if (!item.rawInfo->specialPropDatas.empty())
        Required(m_heroManager).RefreshHeroAbilityLevel(hero);
    OnItemListChangedEvent.Invoke();
}

// Changes the stored level and carries the effect outward: item, then wearer, then battle unit.
// For an item nobody wears, only the item and the refresh event are involved.
void InventoryManager::SetEquipmentStrengthenLevel(ItemPtr item, int32_t level) {
    if (hotfix_SetEquipmentStrengthenLevel) {
        return hotfix_SetEquipmentStrengthenLevel.Invoke<void>(this, item, level);
    }
    Required(item).rawInfo->strengthenLevel = level;
    // The item is refreshed before its wearer and unit, because UpdateItemProperty copies
    // totalProperty as it stands at that moment.
    item->RefreshStrengthenLevel();
    const auto wearer = m_equippedItemMap.find(item);
    if (wearer != m_equippedItemMap.end()) {
        wearer->second->RefreshProperty();
        UpdateItemProperty(*wearer->second, *item);
    }
    OnEquipmentRefreshEvent.Invoke(item);
}

void InventoryManager::SetEquipmentSpecialPropId(ItemPtr item, std::vector<int32_t> specPropIdList,
                                                 std::vector<int32_t> specResultIdList) {
    if (hotfix_SetEquipmentSpecialPropId) {
        return hotfix_SetEquipmentSpecialPropId.Invoke<void>(this, item, specPropIdList, specResultIdList);
    }
    // Both id lists go to the item in one call; the wearer's ability levels are refreshed
    // afterwards, so they are worked out from the new special properties.
    Required(item).RefreshSpecialProp(specPropIdList, specResultIdList);
    const auto wearer = m_equippedItemMap.find(item);
    if (wearer != m_equippedItemMap.end())
        Required(m_heroManager).RefreshHeroAbilityLevel(wearer->second);
    OnEquipmentRefreshEvent.Invoke(item);
}

InventoryManager::ItemPtr InventoryManager::AddEquipment(EGetEquipmentSrcType source,
                                                         std::shared_ptr<RawEquipmentInfo> info) {
    if (hotfix_AddEquipment_0) {
        return hotfix_AddEquipment_0.Invoke<ItemPtr>(this, source, info);
    }
    // The uid is tested before the conversion, so a duplicate costs no new EquipmentData and the
    // caller gets null, not the item already held.
    if (m_allItemMap.contains(Required(info).uid)) {
        Engine::Debug::LogError(Runtime::Format("发现重复uid({0}), 不予添加", info->uid));
        return nullptr;
    }
    ItemPtr item = StaticExtensions::ToEquipmentData(info);
    // The other overload does the storing and raises the events. Its result can be ignored here
    // because the uid was just found to be free; its own hotfix slot still applies.
    AddEquipment(source, item);
    return item;
}

// A new item always starts in the bag, worn by nobody. A uid already held changes nothing, raises
// no event and returns false.
bool InventoryManager::AddEquipment(EGetEquipmentSrcType source, ItemPtr item) {
    if (hotfix_AddEquipment_1) {
        return hotfix_AddEquipment_1.Invoke<bool>(this, source, item);
    }
    const uint64_t uid = Required(item).rawInfo->uid;
    if (m_allItemMap.contains(uid)) {
        Engine::Debug::LogError(Runtime::Format("发现重复uid({0}), 不予添加", uid));
        return false;
    }
    m_bagItemList.push_back(item);
    m_allItem.push_back(item);
    m_allItemMap[uid] = item;
    // Both events come after the three collections are filled, so handlers can already find the
    // item by uid and in the bag.
    OnItemListChangedEvent.Invoke();
    OnGetEquipmentEvent.Invoke(source, item);
    return true;
}

// The hero reference must not point into m_equippedItemMap: erasing the entry destroys the pointer
// stored there, while SendUnequipEvent still needs the hero afterwards. That is why
// RemoveEquipments passes a copy.
void InventoryManager::Detach(const ItemPtr& item, const HeroPtr& hero) {
    hero->m_equippedItemDict.erase(PartOf(*item));
    hero->RefreshProperty();
    m_equippedItemMap.erase(item);
    SendUnequipEvent(*hero, *item);
}

void InventoryManager::RemoveEquipments(std::vector<uint64_t> uids) {
    if (hotfix_RemoveEquipments) {
        return hotfix_RemoveEquipments.Invoke<void>(this, uids);
    }
    if (uids.empty())
        return;
    // A uid that is not held is skipped, and so is the second mention of one listed twice, since
    // the first pass has already erased it.
    for (auto uid = uids.rbegin(); uid != uids.rend(); ++uid) {
        const auto held = m_allItemMap.find(*uid);
        if (held == m_allItemMap.end())
            continue;
        // A copy of the pointer, which keeps the item alive and usable as a search key while the
        // collections drop it one by one.
        const ItemPtr item = held->second;
        // A removed item left on its wearer would keep its bonus with no way to take it off.
        const auto wearer = m_equippedItemMap.find(item);
        if (wearer != m_equippedItemMap.end())
            Detach(item, HeroPtr(wearer->second));
        Erase(m_bagItemList, item);
        Erase(m_allItem, item);
        m_allItemMap.erase(held);
    }
    // Raised once for the whole batch, even when none of the uids was held; only an empty list
    // returns without it.
    OnItemListChangedEvent.Invoke();
}

// The one ground for refusal is that the artifact is already worn, by this hero or another.
// NotInBag stands for that case, as artifacts have no bag list of their own.
InventoryManager::EEquipArtifactResult InventoryManager::CanEquipArtifact(HeroPtr hero,
                                                                          ArtifactPtr artifact) const {
    if (hotfix_CanEquipArtifact) {
        return hotfix_CanEquipArtifact.Invoke<EEquipArtifactResult>(this, hero, artifact);
    }
    return m_equippedArtifactMap.contains(artifact) ? EEquipArtifactResult::NotInBag
                                                    : EEquipArtifactResult::Success;
}

InventoryManager::EEquipArtifactResult InventoryManager::EquipArtifact(HeroPtr hero, ArtifactPtr artifact) {
    if (hotfix_EquipArtifact) {
        return hotfix_EquipArtifact.Invoke<EEquipArtifactResult>(this, hero, artifact);
    }
    const EEquipArtifactResult result = CanEquipArtifact(hero, artifact);
    if (result != EEquipArtifactResult::Success)
        return result;
    // Checked before the worn artifact is taken off, so the hero's current state is still
    // untouched at this point.
    Required(artifact);
    // Taking the old artifact off first also removes its bonus from the battle unit, so the Put
    // below finds no artifact entry left from it and appends a new one.
    if (const ArtifactPtr worn = Required(hero).m_artifactData)
        UnequipArtifact(hero, worn);
    m_equippedArtifactMap[artifact] = hero;
    hero->m_artifactData = artifact;
    hero->RefreshProperty();
    UpdateArtifactBonus(*hero, *artifact, ArtifactBonus::Put);
    OnArtifactListChangedEvent.Invoke();
    OnEquipArtifactEvent.Invoke(hero, artifact);
    return EEquipArtifactResult::Success;
}

InventoryManager::EUnequipArtifactResult InventoryManager::CanUnequipArtifact(HeroPtr hero,
                                                                              ArtifactPtr artifact) const {
    if (hotfix_CanUnequipArtifact) {
        return hotfix_CanUnequipArtifact.Invoke<EUnequipArtifactResult>(this, hero, artifact);
    }
    const auto wearer = m_equippedArtifactMap.find(artifact);
    return wearer == m_equippedArtifactMap.end() || wearer->second != hero ? EUnequipArtifactResult::NonEquip
                                                                           : EUnequipArtifactResult::Success;
}

InventoryManager::EUnequipArtifactResult InventoryManager::UnequipArtifact(HeroPtr hero,
                                                                           ArtifactPtr artifact) {
    if (hotfix_UnequipArtifact) {
        return hotfix_UnequipArtifact.Invoke<EUnequipArtifactResult>(this, hero, artifact);
    }
    const EUnequipArtifactResult result = CanUnequipArtifact(hero, artifact);
    if (result != EUnequipArtifactResult::Success)
        return result;
    // The artifact stays in m_allArtifact and m_allArtifactMap; being unworn just means having no
    // entry in this map.
    m_equippedArtifactMap.erase(artifact);
    hero->m_artifactData = nullptr;
    hero->RefreshProperty();
    UpdateArtifactBonus(*hero, *artifact, ArtifactBonus::TakeOff);
    OnArtifactListChangedEvent.Invoke();
    OnUnequipArtifactEvent.Invoke(hero, artifact);
    return EUnequipArtifactResult::Success;
}

void InventoryManager::SetArtifactLevel(ArtifactPtr artifact, int32_t level) {
    if (hotfix_SetArtifactLevel) {
        return hotfix_SetArtifactLevel.Invoke<void>(this, artifact, level);
    }
    // The level has to be in rawInfo before the shared follow-up runs, because RefreshProp is
    // given no level and the follow-up passes on the resulting totalProperty.
    Required(artifact).rawInfo->level = level;
    AfterArtifactLevel(artifact);
}

void InventoryManager::SetArtifactBreakoutLevel(ArtifactPtr artifact, int32_t breakoutLevel) {
    if (hotfix_SetArtifactBreakoutLevel) {
        return hotfix_SetArtifactBreakoutLevel.Invoke<void>(this, artifact, breakoutLevel);
    }
    Required(artifact).rawInfo->breakoutLevel = breakoutLevel;
    AfterArtifactLevel(artifact);
}

// Shared end of both level setters. The artifact's properties are recomputed first, then the
// wearer's, then the unit's bonus; an unworn artifact goes straight to the event.
void InventoryManager::AfterArtifactLevel(const ArtifactPtr& artifact) {
    artifact->RefreshProp();
    const auto wearer = m_equippedArtifactMap.find(artifact);
    if (wearer != m_equippedArtifactMap.end()) {
        wearer->second->RefreshProperty();
        UpdateArtifactBonus(*wearer->second, *artifact, ArtifactBonus::Replace);
    }
    OnArtifactRefreshEvent.Invoke(artifact);
}

InventoryManager::ArtifactPtr InventoryManager::AddArtifact(std::shared_ptr<RawArtifactInfo> info,
                                                            bool isInit) {
    if (hotfix_AddArtifact) {
        return hotfix_AddArtifact.Invoke<ArtifactPtr>(this, info, isInit);
    }
    const uint64_t uid = Required(info).uid;
    // Unlike AddEquipment, a known uid yields the artifact already held. The passed info is then
    // ignored, and no event is raised.
    if (const auto held = m_allArtifactMap.find(uid); held != m_allArtifactMap.end()) {
        Engine::Debug::LogError(Runtime::Format("发现重复至宝uid({0}), 不予添加", uid));
        return held->second;
    }
    ArtifactPtr artifact = StaticExtensions::ToArtifactData(info);
    m_allArtifact.push_back(artifact);
    m_allArtifactMap[uid] = artifact;
    OnArtifactListChangedEvent.Invoke();
    // Artifacts loaded with isInit set are not counted as new. The uid is recorded after the list
    // event, so a handler of that event does not find it in the set yet.
    if (!isInit)
        s_newArtifactUidSet.insert(uid);
    return artifact;
}

void InventoryManager::RemoveArtifacts(std::vector<uint64_t> uids) {
    if (hotfix_RemoveArtifacts) {
        return hotfix_RemoveArtifacts.Invoke<void>(this, uids);
    }
    if (uids.empty())
        return;
    for (auto uid = uids.rbegin(); uid != uids.rend(); ++uid) {
        const auto held = m_allArtifactMap.find(*uid);
        if (held == m_allArtifactMap.end())
            continue;
        // Copied so that the artifact can still serve as the key for the wearer lookup after its
        // list and uid entries are gone.
        const ArtifactPtr artifact = held->second;
        Erase(m_allArtifact, artifact);
        m_allArtifactMap.erase(held);
        const auto wearer = m_equippedArtifactMap.find(artifact);
        // The hero is reached through the map entry, so that entry is erased last.
        if (wearer != m_equippedArtifactMap.end()) {
            wearer->second->m_artifactData = nullptr;
            wearer->second->RefreshProperty();
            m_equippedArtifactMap.erase(wearer);
        }
    }
    OnArtifactListChangedEvent.Invoke();
}

// Puts each hero's items straight into the worn state, without passing through the bag or the
// level and vocation checks. Heroes must already be known to the hero manager, because they are
// looked up by id.
void InventoryManager::InitInventory(std::vector<InitInventoryInfo> infos) {
    if (hotfix_InitInventory) {
        return hotfix_InitInventory.Invoke<void>(this, infos);
    }
    for (auto info = infos.rbegin(); info != infos.rend(); ++info) {
        const HeroPtr hero = Required(m_heroManager).FindHeroRelativeData(info->heroId);
        if (!hero) {
            Engine::Debug::LogError(Runtime::Format(
                "InventoryManager.InitInventory: no hero of role {0}; its items are skipped", info->heroId));
            continue;
        }
        // Walking backwards lets the earlier entry win a shared part. With A and B listed in that
        // order for one part, B is put on first, then A displaces it: A ends up worn and B in the
        // bag.
        for (auto raw = info->allEquipmentInfo.rbegin(); raw != info->allEquipmentInfo.rend(); ++raw) {
            const ItemPtr item = StaticExtensions::ToEquipmentData(*raw);
            const uint64_t uid = item->rawInfo->uid;
            // Also because of the backward walk, when a uid is listed twice the later entry is the
            // one kept, and the earlier one is logged and skipped.
            if (m_allItemMap.contains(uid)) {
                Engine::Debug::LogError(Runtime::Format("发现重复装备uid({0}), 不予添加", uid));
                continue;
            }
            const EEquipmentPart part = PartOf(*item);
            // The item it displaces stays held: in the bag, worn by nobody.
            if (const ItemPtr displaced = WornIn(*hero, part)) {
                m_equippedItemMap.erase(displaced);
                m_bagItemList.push_back(displaced);
            }
            hero->m_equippedItemDict[part] = item;
            m_equippedItemMap[item] = hero;
            m_allItem.push_back(item);
            m_allItemMap[uid] = item;
        }
        // Without artifact info the hero's artifact stays as it was.
        if (info->artifactInfo) {
            const uint64_t uid = info->artifactInfo->uid;
            ArtifactPtr artifact;
            // A uid already held is reused, so that one uid never has two ArtifactData objects in
            // the collections.
            if (const auto held = m_allArtifactMap.find(uid); held != m_allArtifactMap.end()) {
                artifact = held->second;
            } else {
                // Held from now on, so that it can be unequipped and removed like any other.
                artifact = StaticExtensions::ToArtifactData(info->artifactInfo);
                m_allArtifact.push_back(artifact);
                m_allArtifactMap[uid] = artifact;
            }
            hero->m_artifactData = artifact;
            m_equippedArtifactMap[artifact] = hero;
        }
        // One recomputation per hero, after its items and artifact are all in place.
        hero->RefreshProperty();
    }
}

// A null result is the normal case outside a battle. The senders below then return early, and the
// change stays in the inventory and the hero.
Ecs::Entity InventoryManager::FindUnit(const HeroRelativeData& hero) const {
    return m_gameStateManager ? m_gameStateManager->FindHeroUnit(hero.m_heroInfo->id) : Ecs::Entity::Null();
}

void InventoryManager::SendEquipEvent(const HeroRelativeData& hero, const EquipmentData& item) const {
    const Ecs::Entity unit = FindUnit(hero);
    if (unit.IsNull())
        return;
    Ecs::EntityManager& em = *GameManager::EntityManager();
    // The event is a component on an entity of its own, not on the unit. It carries the item's
    // uid, config id and a copy of its total property, so reading it needs no access to the
    // inventory.
    em.AddComponent(em.CreateEntity(),
                    EquipItemEvent{unit, item.rawInfo->uid, item.configItem->id, item.totalProperty});
}

void InventoryManager::SendUnequipEvent(const HeroRelativeData& hero, const EquipmentData& item) const {
    const Ecs::Entity unit = FindUnit(hero);
    if (unit.IsNull())
        return;
    Ecs::EntityManager& em = *GameManager::EntityManager();
    em.AddComponent(em.CreateEntity(), UnequipItemEvent{unit, item.rawInfo->uid});
}

// Updates an item the unit already has, without an unequip and equip event. The uid links the
// inventory's item to the unit's copy.
void InventoryManager::UpdateItemProperty(const HeroRelativeData& hero, const EquipmentData& item) const {
    const Ecs::Entity unit = FindUnit(hero);
    if (unit.IsNull())
        return;
    Ecs::EntityManager& em = *GameManager::EntityManager();
    if (em.HasComponent<ItemBuffer>(unit)) {
        // The buffer gives access to the unit's own elements, so assigning to one is enough.
        // RoleData below is read as a copy and has to be set back.
        const Ecs::DynamicBuffer<ItemBuffer> items = em.GetBuffer<ItemBuffer>(unit);
        for (int i = items.Length() - 1; i >= 0; --i) {
            if (items[i].itemInstance.uid == item.rawInfo->uid) {
                items[i].itemInstance.property = item.totalProperty;
                break;
            }
        }
    }
    if (em.HasComponent<RoleData>(unit)) {
        RoleData role = em.GetComponent<RoleData>(unit);
        role.isItemDirty = true;
        em.SetComponent(unit, role);
    }
}

// Keeps the unit's artifact bonus in step with the worn artifact. Put overwrites an existing
// artifact entry or appends one, Replace only overwrites, and TakeOff only removes; the last two
// do nothing when there is no entry.
void InventoryManager::UpdateArtifactBonus(const HeroRelativeData& hero, const ArtifactData& artifact,
                                           ArtifactBonus bonus) const {
    const Ecs::Entity unit = FindUnit(hero);
    if (unit.IsNull())
        return;
    Ecs::EntityManager& em = *GameManager::EntityManager();
    if (!em.HasComponent<PropertyAddBuffer>(unit))
        return;
    const Ecs::DynamicBuffer<PropertyAddBuffer> adds = em.GetBuffer<PropertyAddBuffer>(unit);
    // Searches from the end for an entry whose source is an artifact and stops at -1 if there is
    // none. With three entries and the artifact's in the middle, last goes from 2 to 1, and
    // TakeOff removes index 1.
    int last = adds.Length() - 1;
    while (last >= 0 && adds[last].propertyAdd.srcType != uint8_t(EPropertyAddSrcType::Artifact))
        --last;
    if (bonus == ArtifactBonus::TakeOff) {
        if (last >= 0)
            adds.RemoveAt(last);
    } else if (last >= 0) {
        // This replaces the source type along with the values, so totalProperty must itself carry
        // the Artifact type, or the next search would miss the entry.
        adds[last].propertyAdd = artifact.totalProperty;
    } else if (bonus == ArtifactBonus::Put) {
        adds.Add(PropertyAddBuffer{artifact.totalProperty});
    }
}

}  // namespace Manager
