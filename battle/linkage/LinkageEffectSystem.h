#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "battle/linkage/IGameState.h"
#include "battle/linkage/LinkageEffectUpdaterData.h"
#include "battle/world/BattleSystem.h"
#include "battle/world/BattleSystemGroups.h"
#include "battle/world/EventComponents.h"
#include "battle/world/IListenerSystem.h"
#include "battle/world/LinkageTriggerArchetypes.h"
#include "platform/ecs/NativeHashMap.h"
#include "platform/ecs/Query.h"
#include "platform/ecs/TypeSet.h"
#include "platform/engine/WorldObject.h"

// Owns the elemental domains: turns last frame's requests into domains made from the 22 domain
// templates, ages and ends them (with their parting strike), meets them with this frame's triggers and
// ticks the per-frame linkage effect updaters. Requests are turned in parallel; ageing and the tick each run
// on one worker, each with its own copy of the hub's bundle and its own seed. Its changes play back at the
// start of the next frame.
class LinkageEffectSystem final : public BattleSystem, public IListenerSystem {
public:
    static constexpr float DOMAIN_MAGIC_RADIUS = 1.0f;
    static constexpr float DOMAIN_MAGIC_DURATION = 10.0f;
    static constexpr int DOMAIN_MAGIC_COUNT = 3;

    struct DomainTemplate {
        int32_t key;
        const char* path;
    };
    // By template key: element × 10 + domain type, + 5 for a rectangle, + 100 on the enemy side.
    static const std::array<DomainTemplate, 22> s_domainTemplates;
    // A key outside the table (an enemy Storm Ring, a rectangular Ring) has no template.
    static int32_t TemplateKey(const SpawnDomainEvent& request);

    LinkageEffectSystem() : BattleSystem({}) {}
    static Ecs::Placement Place() { return Ecs::Placement::In<LinkageEffectSystemGroup>().First(); }

    // The running game mode's state, handed over before battle entry; without one the active linkage
    // table is empty.
    void SetGameState(const IGameState* gameState) { m_gameState = gameState; }

    // Loads and converts the domain templates, each holding one counted reference until battle exit.
    void OnEnterGame(EGameMode mode) override;
    void OnExitGame() override;
    // Pending requests belong to the round that made them.
    void OnResetGame() override;

    static inline Ecs::Archetype& s_burstEffectArchetype = LinkageTriggerArchetypes::s_burstEffectArchetype;
    static inline Ecs::Archetype& s_slashEffectArchetype = LinkageTriggerArchetypes::s_slashEffectArchetype;
    const Ecs::Archetype& LinkageEffectUpdaterArchetype() const { return m_linkageEffectUpdaterArchetype; }

protected:
    void OnCreate() override;
    void OnStep(float deltaTime) override;

private:
    bool HasActiveLinkages() const;
    // The lookups the detection and the updates share.
    LinkageEffectUpdaterData UpdaterData() const;
    // Once per key and battle.
    void LogMissingTemplate(int32_t key);

    Ecs::NativeHashMap<int32_t, Ecs::Entity> m_domainTemplateMap;
    std::vector<std::shared_ptr<Engine::WorldObject>> m_domainTemplateAssets;
    const IGameState* m_gameState = nullptr;
    std::mutex m_missingKeyMutex;
    std::set<int32_t> m_missingKeys;
    Ecs::Archetype m_linkageEffectUpdaterArchetype;
    Ecs::Query m_domainQuery;
    Ecs::Query m_triggerQuery;
    Ecs::Query m_linkageEffectUpdaterQuery;
    Ecs::Query m_requestQuery;
    Ecs::Query m_ageingQuery;
    Ecs::Query m_eventEntityQuery;
};
