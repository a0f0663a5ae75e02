#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/ClientReport.h"
#include "battle/combat/AfterBeginSimulationSystem.h"
#include "game/IGameState.h"
#include "platform/ecs/Query.h"

namespace Ecs {
class World;
}
namespace GameState::NormalMode {
class GameState;
}

// What the client's battle did, from the mode's start to its result: the units the mode spawned and
// what each dealt, the linkage effects that fired and what the battle asked the view to show. It takes
// the mode's spawn callbacks and fills the active linkage table with every set of the tables, as the
// hot-update code fills the table of a player who holds every set; whoever drives the battle starts it.
class BattleFight {
public:
    enum class Result { None, Won, Lost };

    // `state` is the entered mode, not started yet; the world outlives this.
    BattleFight(Ecs::World& world, std::shared_ptr<GameState::NormalMode::GameState> state);
    ~BattleFight();
    BattleFight(const BattleFight&) = delete;
    BattleFight& operator=(const BattleFight&) = delete;

    // After the mode's start: the display requests already made.
    void OnStarted();
    // After each frame of the battle: the units' lives and the frame's display requests.
    void AfterFrame();
    void SetResult(Result result) { m_result = result; }
    Result GetResult() const { return m_result; }
    bool HasUnits() const { return !m_units.empty(); }
    // The mode as started: map, stage and difficulty.
    std::string Mode() const;

    // Every effect of every linkage set under the key of its element, domain and trigger, at level 0, as the
    // hot-update code fills the table of a player who holds every set.
    static void FillLinkageTable(Manager::IGameState::LinkageInfoMap& table);

    // The "battle" section: `frames` frames of the battle lasting `seconds`.
    void Report(ClientReport::Section& section, uint32_t randomSeed, int frames, double seconds) const;

private:
    struct UnitRecord {
        Ecs::Entity entity;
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
    // What one linkage effect did: its firings and what its damage and heal events dealt.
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
        std::unordered_set<Ecs::Entity> seen;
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
    using Hub = AfterBeginSimulationSystem;

    void Enlist(Ecs::Entity unit, bool isFriend);
    UnitRecord* Find(Ecs::Entity unit);
    LinkageRecord* Linkage(const SourceData& source);
    void CountRequests();

    Ecs::EntityManager& m_em;
    const std::shared_ptr<GameState::NormalMode::GameState> m_state;
    std::vector<UnitRecord> m_units;
    std::map<int32_t, LinkageRecord> m_linkages;
    ViewRecord m_view;
    int m_batches = 0;
    bool m_spawnStarted = false;
    Result m_result = Result::None;
    // The hub's update begins after the playback of the effect requests of the frame before.
    Ecs::Query m_effectRequests;
    Ecs::Query m_displayRequests;
    Subscription<LinkageTriggerEvent> m_fired;
    Subscription<DamageEvent> m_damages;
    Subscription<float> m_updates;
    Subscription<HealEvent> m_heals;
    Subscription<DamageEvent> m_deaths;
    Subscription<Hub::ReviveEventData> m_revivals;
};
