/*
 * Builds the linkage table from the config rows and lends it to the world's linkage system for the
 * length of a battle. OnBeforeCreate fills the table and hands this state to the system; OnDestroy
 * takes the state back and frees the table. The table's memory is persistent, so it has to be
 * disposed by hand.
 */
#include "app/FightState.h"

#include <utility>

#include "battle/combat/ElementUtility.h"
#include "battle/linkage/LinkageEffectSystem.h"
#include "platform/ecs/World.h"
#include "tables/ConfigFinder.h"
#include "tables/LinkageSetConfigItem.h"

// The linkage system has let the state go at battle exit (OnDestroy); the table is this state's own.
FightState::~FightState() {
    if (m_validLinkageInfoMap.IsCreated())
        m_validLinkageInfoMap.Dispose();
}

void FightState::OnBeforeCreate(Manager::GameManager&, Ecs::World& world, EGameMode,
                                std::shared_ptr<Manager::IGameModeInitArgs> initArgs) {
    // Creating the state again without an exit in between would otherwise lose the earlier table
    // undisposed.
    OnDestroy();
    m_initArgs = std::move(initArgs);
    m_time = 0.0f;
    const auto& sets = StaticConfig::ConfigFinder<Config::LinkageSetConfigItem>::All();
    m_validLinkageInfoMap = LinkageInfoMap(int(sets.size()) + 1, Ecs::Allocator::Persistent);
    FillLinkageTable(m_validLinkageInfoMap);
    m_linkageSystem = world.GetExistingSystem<LinkageEffectSystem>();
    if (m_linkageSystem)
        m_linkageSystem->SetGameState(this);
}

void FightState::OnDestroy() {
    // The system lets go first, so it does not hold a state whose table is already disposed.
    if (m_linkageSystem)
        m_linkageSystem->SetGameState(nullptr);
    m_linkageSystem = nullptr;
    if (m_validLinkageInfoMap.IsCreated())
        m_validLinkageInfoMap.Dispose();
}

void FightState::FillLinkageTable(LinkageInfoMap& table) {
    for (const auto& set : StaticConfig::ConfigFinder<Config::LinkageSetConfigItem>::All()) {
        const int32_t key = ElementUtility::GetElementLinkageType(EElementType(set->element_type),
                                                                  EDomainType(set->domain_type),
                                                                  ELinkageTriggerType(set->trigger_type));
        // A set with effects 11 and 12 adds two entries under the same key: (11, 0) and (12, 0).
        for (const int32_t effectId : set->effect_id)
            table.Add(key, Ecs::Math::int2(effectId, 0));
    }
}
