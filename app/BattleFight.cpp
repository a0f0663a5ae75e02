#include "app/BattleFight.h"

#include <algorithm>
#include <map>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/ClientReport.h"
#include "battle/combat/AfterBeginSimulationSystem.h"
#include "battle/combat/DisplayRequests.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/CoreData.h"
#include "battle/world/EntityData.h"
#include "battle/world/PresentationComponents.h"
#include "battle/world/UnitComponents.h"
#include "game/GameManager.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/World.h"
#include "platform/engine/Application.h"
#include "platform/engine/StringHash.h"
#include "platform/runtime/Format.h"
#include "tables/RoleInfoConfigWrapper.h"

namespace {

using Ecs::Entity;
using Hub = AfterBeginSimulationSystem;

struct UnitRecord {
    Entity entity;
    std::string name;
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

// As the role spawners do for a hero: both bars, at the heights its template gives them, starting full.
void RequestBars(Ecs::EntityManager& em, Entity hero) {
    const Ecs::Math::float3 pos = em.GetComponent<Ecs::Translation>(hero).Value;
    const CommonData offsets =
        em.HasComponent<CommonData>(hero) ? em.GetComponent<CommonData>(hero) : CommonData{};
    const Entity hp = em.CreateEntity(Hub::s_displayEventArchetype);
    em.AddComponent(hp, HPBarDisplayEvent{{pos.x, pos.y + offsets.hpBarOffset, -7.0f}, 1.0f, hero});
    const Entity mp = em.CreateEntity(Hub::s_displayEventArchetype);
    em.AddComponent(mp, MPBarDisplayEvent{{pos.x, pos.y + offsets.mpBarOffset, -7.0f}, 1.0f, hero});
}

// The fight's units are never pooled: a recycled unit stays where it lies.
struct FightSpawnManager final : ISpawnManager {
    void Recycle(Entity) override {}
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

// The hub reaches the fight's spawn manager for as long as the fight runs.
class BattleSession {
public:
    explicit BattleSession(Ecs::World& world) : m_hub(world.GetExistingSystem<Hub>()) {
        if (m_hub)
            m_hub->SetManagers(&m_spawnManager, nullptr);
    }
    ~BattleSession() {
        if (m_hub)
            m_hub->SetManagers(nullptr, nullptr);
    }
    BattleSession(const BattleSession&) = delete;
    BattleSession& operator=(const BattleSession&) = delete;

private:
    Hub* m_hub;
    FightSpawnManager m_spawnManager;
};

bool IsAlive(const Ecs::EntityManager& em, Entity e) {
    return em.Exists(e) && em.HasComponent<LifeStateComp>(e) && !em.HasComponent<DeadState>(e);
}

}  // namespace

bool BattleFight::Run(Ecs::World& world, Engine::Application& application, ClientReport& report,
                      float frameTime, int frameLimit) {
    ClientReport::Section& section = report.AddSection("battle");
    Ecs::EntityManager& em = world.GetEntityManager();
    std::vector<UnitRecord> units;
    for (const auto& [roleId, isFriend] : {std::pair{kHeroId, true}, std::pair{kMonsterId, false}}) {
        const Config::RoleInfoConfigWrapper::Ptr role = Config::RoleInfoConfigWrapper::FindByRoleId(roleId);
        Entity prefab;
        if (!role || !EntityData::RoleTemplateMap.IsCreated() ||
            !EntityData::RoleTemplateMap.TryGetValue(
                Engine::StringHash(Runtime::Format("{0}:{1:00000}", role->m_infoConfig->prefab_path, roleId)),
                prefab)) {
            report.Error(Runtime::Format("battle: no role template for role {0}", roleId));
            return false;
        }
        const Entity unit = em.Instantiate(prefab);
        if (unit.IsNull() || !em.HasComponent<LifeStateComp>(unit) || !em.HasComponent<PropertyComp>(unit)) {
            report.Error(Runtime::Format("battle: role {0} has no life or properties to fight with", roleId));
            return false;
        }
        // Face to face on open ground, near enough for either's attack and not touching, the hero as
        // the captain.
        em.SetComponent(unit, Ecs::Translation{{0.0f, isFriend ? -5.0f : -3.85f, 0.0f}});
        if (isFriend) {
            em.AddComponent<FriendForcesTag>(unit);
            em.AddComponent<CaptainTag>(unit);
            RequestBars(em, unit);
        } else {
            em.AddComponent<EnemyForcesTag>(unit);
        }
        // As the spawn manager does: one fresh instance per ability of the role, in list order.
        for (const int32_t abilityId : role->m_roleConfig->ability_id_list) {
            AbilityInstance instance;
            if (!CoreData::AbilitySettingMap.IsCreated() ||
                !CoreData::AbilitySettingMap.TryGetValue(abilityId, instance.settingRef)) {
                report.Error(Runtime::Format(
                    "battle: role {0} names ability {1}, which the settings do not hold", roleId, abilityId));
                return false;
            }
            em.GetBuffer<AbilityBuffer>(unit).Add(AbilityBuffer{instance});
        }
        const float life = em.GetComponent<LifeStateComp>(unit).currentLife;
        units.push_back({unit, role->m_infoConfig->prefab_path, isFriend, life, life});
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

    const auto livingSide = [&](bool isFriend) {
        return std::any_of(units.begin(), units.end(), [&](const UnitRecord& u) {
            return u.isFriend == isFriend && IsAlive(em, u.entity);
        });
    };
    int frames = 0;
    bool ended = false;
    {
        const BattleSession battle(world);
        for (; frames < frameLimit && !application.IsQuitRequested(); ++frames) {
            if (!livingSide(true) || !livingSide(false)) {
                ended = true;
                break;
            }
            Manager::GameManager::Instance().OnUpdate(frameTime);
            application.Step(frameTime);
            view.CountRequests(em, displayRequests);
            // The hub takes a dead unit's life component away: keep the last life it had.
            for (UnitRecord& unit : units) {
                if (em.HasComponent<LifeStateComp>(unit.entity))
                    unit.endLife = em.GetComponent<LifeStateComp>(unit.entity).currentLife;
            }
        }
        ended = ended || !livingSide(true) || !livingSide(false);
    }

    section.Line(Runtime::Format("random seed {0}", application.GetSettings().randomSeed));
    for (UnitRecord& unit : units) {
        section.Line(Runtime::Format(
            "{0} {1} ({2}): life {3:0.0} -> {4:0.0}, dealt {5:0.0} damage and {6:0.0} heal, {7} deaths, {8} "
            "revivals",
            unit.isFriend ? "hero" : "monster", unit.name, em.GetComponent<RoleData>(unit.entity).roleId,
            unit.startLife, unit.endLife, unit.damageDealt, unit.healDealt, unit.deaths, unit.revivals));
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
    if (!ended) {
        section.Summary(Runtime::Format("no winner: the battle did not end within {0} frames ({1:0.00} s)",
                                        frames, seconds));
    } else {
        section.Summary(Runtime::Format("{0} won after {1} frames ({2:0.00} s)",
                                        livingSide(true)    ? "the heroes"
                                        : livingSide(false) ? "the monsters"
                                                            : "nobody",
                                        frames, seconds));
    }
    return true;
}
