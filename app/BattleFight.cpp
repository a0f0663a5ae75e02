/*
 * Tallies one battle by listening to it. The mode's spawn callbacks add unit records, handlers on
 * the combat hub credit damage, heals, deaths, revivals and linkage firings, and entity queries
 * count what the view was asked to show. The constructor hooks all this up and fills the mode's
 * linkage table, so it has to run before the mode starts to spawn. OnStarted and then AfterFrame
 * sample the state no callback delivers, and Report turns the totals into text. Events for units
 * that were never enlisted leave the unit records as they are.
 */
#include "app/BattleFight.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "battle/combat/DisplayRequests.h"
#include "battle/combat/ElementUtility.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/CombatRecords.h"
#include "battle/world/CoreDataRecords.h"
#include "battle/world/PresentationComponents.h"
#include "battle/world/UnitComponents.h"
#include "game/NormalModeState.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/World.h"
#include "platform/runtime/Format.h"
#include "tables/ConfigFinder.h"
#include "tables/LinkageSetConfigItem.h"
#include "tables/RoleInfoConfigWrapper.h"

namespace {

using Ecs::Entity;

// The switch has no default label, so compilers that check enum switches can point out a newly
// added difficulty. A value outside the four falls through to "unknown".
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

// The subscriptions are declared last in the class, so they are made after the records and queries
// their handlers use, and are destroyed before them. Keep that order when adding members.
BattleFight::BattleFight(Ecs::World& world, std::shared_ptr<GameState::NormalMode::GameState> state)
    : m_em(world.GetEntityManager()),
      m_state(std::move(state)),
      m_effectRequests(m_em.CreateQuery(Ecs::QueryDesc().All<SpawnEffectEvent>())),
      m_displayRequests(m_em.CreateQuery(Ecs::QueryDesc().All<EventTag>())),
      m_fired(Hub::OnLinkageTriggerEvent,
              [this](LinkageTriggerEvent event) {
                  // An event without a created settings reference has no id to count under. The
                  // map makes a zeroed record at an effect's first firing.
                  if (event.settingRef.IsCreated())
                      ++m_linkages[event.settingRef->id].fired;
              }),
      m_damages(Hub::OnEntityDamageEvent,
                [this](DamageEvent event) {
                    // The same damage can be credited twice, to the attacker and to the linkage
                    // effect it came from. A linkage hit of 30 by an enlisted hero adds 30 to
                    // both, so unit and linkage totals overlap and must not be summed.
                    if (UnitRecord* attacker = Find(event.murder))
                        attacker->damageDealt += event.damage;
                    if (LinkageRecord* effect = Linkage(event.srcData))
                        effect->damageDealt += event.damage;
                    // Hit effects are worked out from the damage event, not from a query: the
                    // victim must lack the friend tag and the element must have a nonzero effect
                    // id.
                    if (!m_em.HasComponent<FriendForcesTag>(event.victim) &&
                        DisplayRequests::HitEffectId(event.elementType) != 0)
                        ++m_view.hitEffects;
                }),
      m_updates(Hub::OnUpdateEvent, [this](float) { m_view.effects += m_effectRequests.Count(); }),
      m_heals(Hub::OnEntityHealEvent,
              [this](HealEvent event) {
                  if (UnitRecord* doctor = Find(event.doctor))
                      doctor->healDealt += event.healPoint;
                  if (LinkageRecord* effect = Linkage(event.srcData))
                      effect->healDealt += event.healPoint;
              }),
      m_deaths(Hub::OnEntityDeadEvent,
               [this](DamageEvent event) {
                   // Deaths arrive as damage events too, but here the victim is looked up, not the
                   // murderer.
                   if (UnitRecord* victim = Find(event.victim))
                       ++victim->deaths;
               }),
      m_revivals(Hub::OnEntityReviveEvent, [this](Hub::ReviveEventData event) {
          if (UnitRecord* unit = Find(event.entity))
              ++unit->revivals;
      }) {
    // These callbacks hold a bare `this` inside a mode that others may share, which is why the
    // destructor clears them.
    m_state->OnHeroSpawnEvent = [this](Entity unit) { Enlist(unit, true); };
    // One call counts as one batch, however many monsters it brings, even none.
    m_state->OnMonstersSpawnEvent = [this](const std::vector<Entity>& spawned) {
        ++m_batches;
        for (const Entity unit : spawned)
            Enlist(unit, false);
    };
    m_state->OnStartSpawn = [this] { m_spawnStarted = true; };
    FillLinkageTable(m_state->ValidLinkageInfoMap());
}

// Adds straight into the given table without clearing it first. A set listing effects 11 and 12
// adds (11, 0) and (12, 0) under the same key, the 0 being the level.
void BattleFight::FillLinkageTable(Manager::IGameState::LinkageInfoMap& table) {
    for (const auto& set : StaticConfig::ConfigFinder<Config::LinkageSetConfigItem>::All()) {
        const int32_t key = ElementUtility::GetElementLinkageType(EElementType(set->element_type),
                                                                  EDomainType(set->domain_type),
                                                                  ELinkageTriggerType(set->trigger_type));
        for (const int32_t effectId : set->effect_id)
            table.Add(key, Ecs::Math::int2(effectId, 0));
    }
}

// The mode can outlive this object through its shared pointer, and a later spawn would then call
// into a destroyed BattleFight. The hub handlers need nothing here, as each Subscription removes
// its own.
BattleFight::~BattleFight() {
    m_state->OnHeroSpawnEvent = nullptr;
    m_state->OnMonstersSpawnEvent = nullptr;
    m_state->OnStartSpawn = nullptr;
}

// The unit must already have its role and life components, since both are read without a test.
// Duplicates are not looked for: a unit enlisted twice would get two rows, and Find would credit
// only the first.
void BattleFight::Enlist(Entity unit, bool isFriend) {
    const int32_t roleId = m_em.GetComponent<RoleData>(unit).roleId;
    const auto role = Config::RoleInfoConfigWrapper::FindByRoleId(roleId);
    const float life = m_em.GetComponent<LifeStateComp>(unit).currentLife;
    // A role missing from the tables gives an empty name, and the role id still tells the unit
    // apart. End life begins equal to start life, so a unit that is never sampled reports no
    // change. The values follow the field order of UnitRecord.
    m_units.push_back({unit, role ? role->m_infoConfig->prefab_path : "", roleId, isFriend, life, life});
}

// The pointer leads into the vector and holds only until the next Enlist, which may move the
// records. Use it at once and don't store it.
BattleFight::UnitRecord* BattleFight::Find(Entity unit) {
    const auto found = std::find_if(m_units.begin(), m_units.end(),
                                    [unit](const UnitRecord& u) { return u.entity == unit; });
    return found == m_units.end() ? nullptr : &*found;
}

// Looking up an effect creates its record, so damage or healing that arrives before the effect's
// firing event is still kept. Sources other than linkages give null.
BattleFight::LinkageRecord* BattleFight::Linkage(const SourceData& source) {
    return source.fromType == uint8_t(EFromType::Linkage) ? &m_linkages[source.id] : nullptr;
}

void BattleFight::CountRequests() {
    for (const Entity e : m_displayRequests.Entities()) {
        // A request still alive at the next call is already in the set, and is skipped before it
        // can be counted again.
        if (!m_view.seen.insert(e).second)
            continue;
        // The tests are independent of each other: one entity carrying several display components
        // adds to several counts.
        m_view.damageNumbers += m_em.HasComponent<DamageDisplayEvent>(e) ? 1 : 0;
        m_view.critNumbers += m_em.HasComponent<CritDamageDisplayEvent>(e) ? 1 : 0;
        m_view.healNumbers += m_em.HasComponent<HealDisplayEvent>(e) ? 1 : 0;
        m_view.missNumbers += m_em.HasComponent<MissDisplayEvent>(e) ? 1 : 0;
        m_view.hpBars += m_em.HasComponent<HPBarDisplayEvent>(e) ? 1 : 0;
        m_view.mpBars += m_em.HasComponent<MPBarDisplayEvent>(e) ? 1 : 0;
    }
}

void BattleFight::OnStarted() {
    CountRequests();
}

void BattleFight::AfterFrame() {
    CountRequests();
    // The hub takes a dead unit's life component away: keep the last life it had.
    for (UnitRecord& unit : m_units) {
        // Existence is tested first because the entity itself may be gone, not just its component.
        // A revived unit that has the component again is sampled again.
        if (m_em.Exists(unit.entity) && m_em.HasComponent<LifeStateComp>(unit.entity))
            unit.endLife = m_em.GetComponent<LifeStateComp>(unit.entity).currentLife;
    }
}

std::string BattleFight::Mode() const {
    return Runtime::Format("map {0}, stage {1}, {2} difficulty", m_state->Map(), m_state->Stage(),
                           DifficultyName(m_state->Difficulty()));
}

void BattleFight::Report(ClientReport::Section& section, uint32_t randomSeed, int frames,
                         double seconds) const {
    section.Line(Runtime::Format("random seed {0}", randomSeed));
    section.Line("normal mode: " + Mode());
    section.Line(Runtime::Format("waves: {0}, {1} monster batches released",
                                 m_spawnStarted ? "loaded" : "not loaded", m_batches));
    for (const UnitRecord& unit : m_units) {
        section.Line(Runtime::Format(
            "{0} {1} ({2}): life {3:0.0} -> {4:0.0}, dealt {5:0.0} damage and {6:0.0} heal, {7} deaths, {8} "
            "revivals",
            unit.isFriend ? "hero" : "monster", unit.name, unit.roleId, unit.startLife, unit.endLife,
            unit.damageDealt, unit.healDealt, unit.deaths, unit.revivals));
    }
    // The map is ordered, so effects are listed by rising id. Records that only Linkage created,
    // with no firing counted, are left out.
    for (const auto& [id, effect] : m_linkages) {
        if (effect.fired > 0)
            section.Line(
                Runtime::Format("linkage effect {0}: fired {1} times, its events dealt {2:0.0} damage and "
                                "{3:0.0} heal",
                                id, effect.fired, effect.damageDealt, effect.healDealt));
    }
    section.Line(Runtime::Format(
        "view: {0} effects and {1} hit effects requested, {2} damage, {3} critical, {4} heal and {5} miss "
        "numbers, {6} HP and {7} MP bars",
        m_view.effects, m_view.hitEffects, m_view.damageNumbers, m_view.critNumbers, m_view.healNumbers,
        m_view.missNumbers, m_view.hpBars, m_view.mpBars));
    // The result stays None until the driver of the battle calls SetResult, so None here means
    // that no winner was set.
    if (m_result == Result::None) {
        section.Summary(Runtime::Format("no winner: the battle did not end within {0} frames ({1:0.00} s)",
                                        frames, seconds));
    } else {
        section.Summary(Runtime::Format("{0} after {1} frames ({2:0.00} s)",
                                        m_result == Result::Won ? "the heroes won" : "the monsters won",
                                        frames, seconds));
    }
}
