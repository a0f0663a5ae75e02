#include "app/BattleFight.h"

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/ClientReport.h"
#include "battle/combat/AfterBeginSimulationSystem.h"
#include "battle/combat/DisplayRequests.h"
#include "battle/combat/ElementUtility.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/PresentationComponents.h"
#include "battle/world/UnitComponents.h"
#include "game/GameManager.h"
#include "game/GameStateManager.h"
#include "game/HeroManager.h"
#include "game/NormalModeState.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/World.h"
#include "platform/engine/Application.h"
#include "platform/runtime/Format.h"
#include "tables/ConfigFinder.h"
#include "tables/LinkageSetConfigItem.h"
#include "tables/RoleInfoConfigWrapper.h"

namespace {

using Ecs::Entity;
using Hub = AfterBeginSimulationSystem;
using NormalState = GameState::NormalMode::GameState;

struct UnitRecord {
    Entity entity;
    std::string name;
    int32_t roleId = 0;
    bool isFriend = false;
    float startLife = 0.0f;
    float endLife = 0.0f;
    float damageDealt = 0.0f;
    float healDealt = 0.0f;
    int deaths = 0;
    int revivals = 0;
};

// What one linkage effect did in the battle: its firings and what its damage and heal events dealt.
struct LinkageRecord {
    int fired = 0;
    float damageDealt = 0.0f;
    float healDealt = 0.0f;
};

// What the battle asked the view to show.
struct ViewRecord {
    int effects = 0;
    int hitEffects = 0;
    int damageNumbers = 0;
    int critNumbers = 0;
    int healNumbers = 0;
    int missNumbers = 0;
    int hpBars = 0;
    int mpBars = 0;
    // Display requests live into the next frame: each is counted once.
    std::unordered_set<Entity> seen;

    void CountRequests(const Ecs::EntityManager& em, const Ecs::Query& requests) {
        for (const Entity e : requests.Entities()) {
            if (!seen.insert(e).second)
                continue;
            damageNumbers += em.HasComponent<DamageDisplayEvent>(e) ? 1 : 0;
            critNumbers += em.HasComponent<CritDamageDisplayEvent>(e) ? 1 : 0;
            healNumbers += em.HasComponent<HealDisplayEvent>(e) ? 1 : 0;
            missNumbers += em.HasComponent<MissDisplayEvent>(e) ? 1 : 0;
            hpBars += em.HasComponent<HPBarDisplayEvent>(e) ? 1 : 0;
            mpBars += em.HasComponent<MPBarDisplayEvent>(e) ? 1 : 0;
        }
    }
};

// A handler on one of the hub's callbacks for as long as it lives.
template <class Arg>
class Subscription {
public:
    Subscription(HubEvent<Arg>& event, typename HubEvent<Arg>::Handler handler)
        : m_event(event), m_handler(std::move(handler)) {
        m_event.Add(m_handler);
    }
    ~Subscription() { m_event.Remove(m_handler); }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

private:
    HubEvent<Arg>& m_event;
    typename HubEvent<Arg>::Handler m_handler;
};

// Every effect of every linkage set under the key of its element, domain and trigger, at level 0, as the
// hot-update code fills the table of a player who holds every set.
void FillLinkageTable(Manager::IGameState::LinkageInfoMap& table) {
    for (const auto& set : StaticConfig::ConfigFinder<Config::LinkageSetConfigItem>::All()) {
        const int32_t key = ElementUtility::GetElementLinkageType(EElementType(set->element_type),
                                                                  EDomainType(set->domain_type),
                                                                  ELinkageTriggerType(set->trigger_type));
        for (const int32_t effectId : set->effect_id)
            table.Add(key, Ecs::Math::int2(effectId, 0));
    }
}

const char* DifficultyName(EDifficulty difficulty) {
    switch (difficulty) {
        case EDifficulty::Easy:
            return "easy";
        case EDifficulty::Normal:
            return "normal";
        case EDifficulty::Hard:
            return "hard";
        case EDifficulty::Hell:
            return "hell";
    }
    return "unknown";
}

}  // namespace

bool BattleFight::Run(Ecs::World& world, Engine::Application& application, ClientReport& report,
                      float frameTime, int frameLimit) {
    ClientReport::Section& section = report.AddSection("battle");
    Ecs::EntityManager& em = world.GetEntityManager();
    Manager::GameManager& game = Manager::GameManager::Instance();
    const auto states = game.Get<Manager::GameStateManager>();
    const auto state = std::dynamic_pointer_cast<NormalState>(states->GameState());
    if (!state) {
        report.Error("battle: the game flow made no normal-mode state");
        return false;
    }

    std::vector<UnitRecord> units;
    const auto enlist = [&](Entity unit, bool isFriend) {
        const int32_t roleId = em.GetComponent<RoleData>(unit).roleId;
        const auto role = Config::RoleInfoConfigWrapper::FindByRoleId(roleId);
        const float life = em.GetComponent<LifeStateComp>(unit).currentLife;
        units.push_back({unit, role ? role->m_infoConfig->prefab_path : "", roleId, isFriend, life, life});
    };
    int batches = 0;
    bool spawnStarted = false;
    const char* result = nullptr;
    state->OnHeroSpawnEvent = [&](Entity unit) { enlist(unit, true); };
    state->OnMonstersSpawnEvent = [&](const std::vector<Entity>& spawned) {
        ++batches;
        for (const Entity unit : spawned)
            enlist(unit, false);
    };
    state->OnStartSpawn = [&] { spawnStarted = true; };
    state->OnGamePass = [&] { result = "the heroes won"; };
    state->OnGameFail = [&] { result = "the monsters won"; };
    FillLinkageTable(state->ValidLinkageInfoMap());

    const auto heroes = game.Get<Manager::HeroManager>();
    auto args = std::make_shared<GameState::NormalMode::StartArgs_NormalMode>();
    args->mapId = kMapId;
    args->stage = kStage;
    args->difficulty = EDifficulty::Easy;
    // The sample battle fights the monsters at their templates' strength.
    args->propFactor = 0.0f;
    try {
        heroes->InitValidHeros({{kHeroId, 1, 1}});
        heroes->InitTeam({{0, heroes->FindHeroRelativeData(kHeroId)}});
        states->Start(args);
    } catch (const std::exception& error) {
        report.Error(std::string("battle: the normal mode cannot start: ") + error.what());
        return false;
    }
    if (units.empty()) {
        report.Error(Runtime::Format("battle: hero {0} could not be spawned", kHeroId));
        return false;
    }

    const auto record = [&units](Entity e) -> UnitRecord* {
        const auto found =
            std::find_if(units.begin(), units.end(), [e](const UnitRecord& u) { return u.entity == e; });
        return found == units.end() ? nullptr : &*found;
    };
    ViewRecord view;
    std::map<int32_t, LinkageRecord> linkages;
    const auto linkage = [&linkages](const SourceData& source) -> LinkageRecord* {
        return source.fromType == uint8_t(EFromType::Linkage) ? &linkages[source.id] : nullptr;
    };
    const Subscription<LinkageTriggerEvent> fired(Hub::OnLinkageTriggerEvent, [&](LinkageTriggerEvent event) {
        if (event.settingRef.IsCreated())
            ++linkages[event.settingRef->id].fired;
    });
    const Subscription<DamageEvent> damages(Hub::OnEntityDamageEvent, [&](DamageEvent event) {
        if (UnitRecord* attacker = record(event.murder))
            attacker->damageDealt += event.damage;
        if (LinkageRecord* effect = linkage(event.srcData))
            effect->damageDealt += event.damage;
        if (!em.HasComponent<FriendForcesTag>(event.victim) &&
            DisplayRequests::HitEffectId(event.elementType) != 0)
            ++view.hitEffects;
    });
    // The hub's update begins after the playback of the effect requests of the frame before.
    const Ecs::Query effectRequests = em.CreateQuery(Ecs::QueryDesc().All<SpawnEffectEvent>());
    const Subscription<float> updates(Hub::OnUpdateEvent,
                                      [&](float) { view.effects += effectRequests.Count(); });
    const Ecs::Query displayRequests = em.CreateQuery(Ecs::QueryDesc().All<EventTag>());
    const Subscription<HealEvent> heals(Hub::OnEntityHealEvent, [&](HealEvent event) {
        if (UnitRecord* doctor = record(event.doctor))
            doctor->healDealt += event.healPoint;
        if (LinkageRecord* effect = linkage(event.srcData))
            effect->healDealt += event.healPoint;
    });
    const Subscription<DamageEvent> deaths(Hub::OnEntityDeadEvent, [&record](DamageEvent event) {
        if (UnitRecord* victim = record(event.victim))
            ++victim->deaths;
    });
    const Subscription<Hub::ReviveEventData> revivals(Hub::OnEntityReviveEvent,
                                                      [&record](Hub::ReviveEventData event) {
                                                          if (UnitRecord* unit = record(event.entity))
                                                              ++unit->revivals;
                                                      });

    int frames = 0;
    view.CountRequests(em, displayRequests);
    for (; frames < frameLimit && !result && !application.IsQuitRequested(); ++frames) {
        game.OnUpdate(frameTime);
        application.Step(frameTime);
        view.CountRequests(em, displayRequests);
        // The hub takes a dead unit's life component away: keep the last life it had.
        for (UnitRecord& unit : units) {
            if (em.Exists(unit.entity) && em.HasComponent<LifeStateComp>(unit.entity))
                unit.endLife = em.GetComponent<LifeStateComp>(unit.entity).currentLife;
        }
    }

    section.Line(Runtime::Format("random seed {0}", application.GetSettings().randomSeed));
    section.Line(Runtime::Format("normal mode: map {0}, stage {1}, {2} difficulty", state->Map(),
                                 state->Stage(), DifficultyName(state->Difficulty())));
    section.Line(Runtime::Format("waves: {0}, {1} monster batches released",
                                 spawnStarted ? "loaded" : "not loaded", batches));
    for (const UnitRecord& unit : units) {
        section.Line(Runtime::Format(
            "{0} {1} ({2}): life {3:0.0} -> {4:0.0}, dealt {5:0.0} damage and {6:0.0} heal, {7} deaths, {8} "
            "revivals",
            unit.isFriend ? "hero" : "monster", unit.name, unit.roleId, unit.startLife, unit.endLife,
            unit.damageDealt, unit.healDealt, unit.deaths, unit.revivals));
    }
    for (const auto& [id, effect] : linkages) {
        if (effect.fired > 0)
            section.Line(
                Runtime::Format("linkage effect {0}: fired {1} times, its events dealt {2:0.0} damage and "
                                "{3:0.0} heal",
                                id, effect.fired, effect.damageDealt, effect.healDealt));
    }
    section.Line(Runtime::Format(
        "view: {0} effects and {1} hit effects requested, {2} damage, {3} critical, {4} heal and {5} miss "
        "numbers, {6} HP and {7} MP bars",
        view.effects, view.hitEffects, view.damageNumbers, view.critNumbers, view.healNumbers,
        view.missNumbers, view.hpBars, view.mpBars));
    const double seconds = frames * double(frameTime);
    if (!result) {
        section.Summary(Runtime::Format("no winner: the battle did not end within {0} frames ({1:0.00} s)",
                                        frames, seconds));
    } else {
        section.Summary(Runtime::Format("{0} after {1} frames ({2:0.00} s)", result, frames, seconds));
    }
    state->OnHeroSpawnEvent = nullptr;
    state->OnMonstersSpawnEvent = nullptr;
    state->OnStartSpawn = nullptr;
    state->OnGamePass = nullptr;
    state->OnGameFail = nullptr;
    return true;
}
