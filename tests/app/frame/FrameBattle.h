#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/BattleFight.h"
#include "app/BattleTemplates.h"
#include "app/ClientReport.h"
#include "app/DefaultWorldSystems.h"
#include "app/ResourceBootstrap.h"
#include "app/TableBootstrap.h"
#include "battle/abilities/AbilityCatalogue.h"
#include "battle/combat/ElementUtility.h"
#include "battle/linkage/DomainBuilder.h"
#include "battle/linkage/effects/LinkageEffectCatalogue.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/LinkageTriggerArchetypes.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/PathArea.h"
#include "battle/world/SpawnerData.h"
#include "battle/world/SummonComponents.h"
#include "battle/world/UnitComponents.h"
#include "game/GameManager.h"
#include "game/GameStateManager.h"
#include "game/HeroManager.h"
#include "game/NormalModeState.h"
#include "platform/ecs/CommandBufferSystem.h"
#include "platform/ecs/Random.h"
#include "platform/ecs/WorkerPoolExecutor.h"
#include "platform/ecs/WorldFrameHook.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneManager.h"
#include "tables/ConfigFinder.h"
#include "tables/LinkageSetConfigItem.h"
#include "tables/RoleInfoConfigWrapper.h"
#include "tests/TestPaths.h"
#include "tests/platform/engine/EngineTestSupport.h"

// The client's battle at any size, seeded: the sample game's tables and bundles, its battlefield, the
// normal mode entered through the game manager with every linkage set active, the client's system list
// on the worker pool, and `units` units spawned by the mode's spawner from the role templates with
// their abilities, the three heroes against the three monsters in facing pairs. Pairs take the walkable
// cells nearest the field's centre, one pair to a cell, so every size fights at the same density and
// grows its casts, domains, triggers, summons and shots with its units. Beside what the abilities
// place, each pair places one domain of a linkage set a second (the sets taken in turn) and, a tenth of
// a second later, a trigger of the set's kind where it stands: a burst, a passing summon or a slash.
// Throws when the client's set-up fails.
class FrameBattle {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;
    static constexpr int32_t kHeroes[] = {1001, 1002, 1003};
    static constexpr int32_t kMonsters[] = {2001, 2002, 2003};
    static constexpr int kPlacePeriod = 60;  // frames between a pair's domains
    static constexpr int kTriggerDelay = 6;  // frames from a pair's domain to its trigger
    static constexpr float kDomainTime = 0.5f;
    static constexpr float kPairDistance = 1.15f;

    // The application keeps its persistent and temporary folders in `folder`.
    FrameBattle(const std::filesystem::path& folder, int units, int workers, uint32_t seed = 1)
        : m_app(std::make_unique<Engine::Application>(Settings(folder, seed))), m_report(Data(), false) {
        try {
            Enter(units, workers);
        } catch (...) {
            Leave();
            throw;
        }
    }
    ~FrameBattle() { Leave(); }
    FrameBattle(const FrameBattle&) = delete;
    FrameBattle& operator=(const FrameBattle&) = delete;

    // One frame of the client: the pairs' placements, the game flow, then the engine's step running the
    // world.
    void Step() {
        Place();
        Manager::GameManager::Instance().OnUpdate(kFrameTime);
        m_app->Step(kFrameTime);
        ++m_frame;
    }

    Ecs::World& World() { return *m_world; }
    Ecs::EntityManager& Em() { return m_world->GetEntityManager(); }
    Engine::Application& App() { return *m_app; }
    const std::vector<Ecs::Entity>& Units() const { return m_units; }

private:
    using NormalState = GameState::NormalMode::GameState;

    void Enter(int units, int workers) {
        m_resources.emplace(m_report);
        TableBootstrap tables(m_report);
        PathArea::Register();
        SpawnerData::Register();
        if (!m_resources->LoadManifest() || !tables.Run() ||
            !Engine::SceneManager::LoadScene("Battlefield", Engine::LoadSceneMode::Single) ||
            !PathArea::Instance())
            throw std::runtime_error("the client's tables, bundles or battlefield did not load");
        AbilityCatalogue::Install();
        LinkageEffectCatalogue::Install();
        Engine::Application& app = *m_app;
        Ecs::Math::Random::SetSeedSource(
            [&app] { return uint32_t(app.GetRandom().Range(1, std::numeric_limits<int>::max())); });
        m_world =
            DefaultWorld::Create(DefaultWorldSystems{}, std::make_unique<Ecs::WorkerPoolExecutor>(workers));
        m_frameHook.emplace(*m_app, *m_world);
        m_entered = true;
        BattleTemplates::Prepare(*m_app);
        Manager::GameManager::SetDefaultWorld(m_world.get());
        if (!BattleTemplates::Enter(m_report))
            throw std::runtime_error("the battle could not be entered");
        Manager::GameManager& game = Manager::GameManager::Instance();
        const auto state =
            std::dynamic_pointer_cast<NormalState>(game.Get<Manager::GameStateManager>()->GameState());
        const auto spawner =
            state ? std::dynamic_pointer_cast<GameState::NormalMode::IRoleSpawner_NM>(state->RoleSpawner())
                  : nullptr;
        if (!spawner)
            throw std::runtime_error("the game flow made no normal-mode state");
        BattleFight::FillLinkageTable(state->ValidLinkageInfoMap());
        const auto heroes = game.Get<Manager::HeroManager>();
        std::vector<Manager::HeroManager::InitHeroInfo> valid;
        for (const int32_t id : kHeroes)
            valid.push_back({id, 1, 1});
        heroes->InitValidHeros(valid);

        m_cells = Cells(units / 2);
        for (const Ecs::Math::float2 cell : m_cells) {
            const size_t k = m_units.size() / 2;
            const Ecs::Math::float2 offset(0.0f, kPairDistance / 2.0f);
            const auto hero = heroes->FindHeroRelativeData(kHeroes[k % 3]);
            const auto monster = Config::RoleInfoConfigWrapper::FindByRoleId(kMonsters[k % 3]);
            if (!hero || !monster)
                throw std::runtime_error("a role of the battle is missing");
            const Ecs::Entity friendUnit =
                spawner->SpawnCaptain(hero, Manager::HeroManager::PLAYER_TEAM, cell - offset);
            const Ecs::Entity enemyUnit = spawner->SpawnMonster(monster->prefabId, cell + offset);
            if (friendUnit.IsNull() || enemyUnit.IsNull())
                throw std::runtime_error("a unit could not be spawned");
            // The camera follows the first captain alone, as it follows the client's one.
            if (!m_units.empty())
                m_world->GetEntityManager().RemoveComponent<CameraCenterTag>(friendUnit);
            m_units.push_back(friendUnit);
            m_units.push_back(enemyUnit);
        }
        m_passingSummon =
            Ecs::Archetype::Of<Ecs::Translation, ShapeComp, EulerAngle2D, OwnerComp, IdentityComp,
                               PropertyComp, SummonData, SummonTag, ThroughLinkageTag>();
    }

    // Recorded for the next playback, as an ability records them.
    void Place() {
        const auto& sets = StaticConfig::ConfigFinder<Config::LinkageSetConfigItem>::All();
        Ecs::EntityManager& em = Em();
        Ecs::CommandBuffer ecb =
            m_world->GetExistingSystem<Ecs::BeginSimulationCommandBufferSystem>()->CreateCommandBuffer();
        Ecs::CommandBuffer::ParallelWriter writer = ecb.AsParallelWriter();
        for (size_t k = 0; k < m_units.size() / 2; ++k) {
            const int phase = int((size_t(m_frame) + k) % kPlacePeriod);
            if (phase != 0 && phase != kTriggerDelay)
                continue;
            const Ecs::Entity hero = m_units[2 * k];
            if (!em.Exists(hero) || !em.HasComponent<PropertyComp>(hero))
                continue;
            const Config::LinkageSetConfigItem& set =
                *sets[(size_t(m_frame) / kPlacePeriod + k) % sets.size()];
            const Ecs::Math::float2 at = m_cells[k];
            Property property = em.GetComponent<PropertyComp>(hero).finalProperty;
            if (phase == 0) {
                DomainBuilder::Create(EDomainType(set.domain_type), uint8_t(set.element_type), true, at,
                                      property)
                    .Circle(1.5f)
                    .FixedTime(kDomainTime)
                    .Build(ecb);
                continue;
            }
            const SourceData source{uint8_t(EFromType::Ability), 0, 0};
            switch (ELinkageTriggerType(set.trigger_type)) {
                case ELinkageTriggerType::Burst:
                    ActionData::CreateBurstLinkage(source, LinkageTriggerArchetypes::s_burstEffectArchetype,
                                                   hero, true, at, uint8_t(set.element_type), property,
                                                   writer);
                    break;
                case ELinkageTriggerType::Slash:
                    ActionData::CreateSlashLinkage(source, LinkageTriggerArchetypes::s_slashEffectArchetype,
                                                   hero, true, at, 0.0f, ShapeComp(0.5f),
                                                   uint8_t(set.element_type), property, writer);
                    break;
                case ELinkageTriggerType::Through: {
                    const Ecs::Entity summon = ecb.CreateEntity(m_passingSummon);
                    ecb.SetComponent(summon, Ecs::Translation{{at, 0.0f}});
                    ecb.SetComponent(summon, ShapeComp(0.5f));
                    ecb.SetComponent(summon, OwnerComp{hero});
                    ecb.SetComponent(summon, IdentityComp{0, source});
                    property.elementType = uint8_t(set.element_type);
                    ecb.SetComponent(summon, PropertyComp{{}, property});
                    ecb.SetComponent(summon, SummonData{._inited = true, .duration = kDomainTime});
                    ecb.AddComponent<FriendForcesTag>(summon);
                    break;
                }
            }
        }
    }

    // As the client leaves: the battle, the world, then the resources while the engine still runs.
    void Leave() {
        if (m_entered)
            BattleTemplates::Release();
        m_entered = false;
        Manager::GameManager::SetDefaultWorld(nullptr);
        m_frameHook.reset();
        m_world.reset();
        Ecs::Math::Random::SetSeedSource(nullptr);
        m_resources.reset();
        m_app->Shutdown();
    }

    static std::filesystem::path Data() { return ::Testing::SourceFolder() / "data"; }
    static Engine::Settings Settings(const std::filesystem::path& folder, uint32_t seed) {
        Engine::Settings settings = Engine::Testing::TestSettings(folder);
        settings.dataPath = Data();
        settings.resourcesPath = Data() / "Resources";
        settings.streamingAssetsPath = ResourceBootstrap::StreamingAssets(Data());
        settings.randomSeed = seed;
        return settings;
    }

    // The centres of the `count` walkable cells nearest the field's centre, nearest first.
    static std::vector<Ecs::Math::float2> Cells(int count) {
        const PathArea& field = *PathArea::Instance();
        const Area& area = field.m_pathArea;
        std::vector<Ecs::Math::float2> cells;
        for (int x = 0; x < area.gridSize.x; ++x)
            for (int y = 0; y < area.gridSize.y; ++y)
                if (field.Check(x, y)) {
                    Ecs::Math::float2 centre;
                    area.GetPointByCoord({x, y}, centre);
                    cells.push_back(centre);
                }
        Ecs::Math::float2 middle;
        area.GetPointByCoord(area.gridSize / 2, middle);
        std::stable_sort(cells.begin(), cells.end(), [middle](Ecs::Math::float2 a, Ecs::Math::float2 b) {
            return Ecs::Math::DistanceSq(a, middle) < Ecs::Math::DistanceSq(b, middle);
        });
        if (count > int(cells.size()))
            throw std::runtime_error("more pairs than walkable cells");
        cells.resize(size_t(count));
        return cells;
    }

    std::unique_ptr<Engine::Application> m_app;
    ClientReport m_report;
    std::optional<ResourceBootstrap> m_resources;
    std::unique_ptr<Ecs::World> m_world;
    std::optional<Ecs::WorldFrameHook> m_frameHook;
    std::vector<Ecs::Math::float2> m_cells;
    std::vector<Ecs::Entity> m_units;
    Ecs::Archetype m_passingSummon;
    int m_frame = 0;
    bool m_entered = false;
};
