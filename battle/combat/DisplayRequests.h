#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <variant>
#include <vector>

#include "battle/world/EventComponents.h"
#include "battle/world/SimpleEntityRecycler.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/EntityManager.h"
#include "platform/ecs/JobHandle.h"
#include "platform/ecs/Math.h"
#include "platform/ecs/NativeHashMap.h"
#include "platform/ecs/Query.h"
#include "platform/ecs/Random.h"
#include "platform/ecs/TypeSet.h"

namespace Ecs {
class Jobs;
class World;
}  // namespace Ecs
class EffectSystem;

// The merge key of one frame's number requests: one number per victim (or patient), kind, element and
// marks.
struct DamageTextKey {
    int32_t id = 0;    // index part of the victim's entity handle
    uint8_t type = 0;  // 0 damage, 1 heal, 2 miss
    uint8_t elementType = 0;
    bool isCrit = false;
    bool isBlocked = false;

    friend bool operator==(const DamageTextKey&, const DamageTextKey&) = default;
};

template <>
struct std::hash<DamageTextKey> {
    size_t operator()(const DamageTextKey& key) const noexcept {
        return std::hash<uint64_t>()(uint64_t(uint32_t(key.id)) << 24 | uint64_t(key.type) << 16 |
                                     uint64_t(key.elementType) << 8 | uint64_t(key.isCrit) << 1 |
                                     uint64_t(key.isBlocked));
    }
};

// What the event hub makes for the view in one update: the merged floating-number requests and the
// bar requests, the hit effects, the effect spawns and returns, and the bars taken from their pools.
class DisplayRequests {
public:
    using Request = std::variant<DamageDisplayEvent, CritDamageDisplayEvent, HealDisplayEvent,
                                 MissDisplayEvent, HPBarDisplayEvent, MPBarDisplayEvent>;

    // Beyond this many live floating numbers, an update makes only its first number.
    static constexpr int kMaxLiveTextCount = 1200;

    // Pools of disabled bars (friendly HP bars, the others' HP bars, energy bars) and the bar templates,
    // from battle entry to exit.
    static inline SimpleEntityRecycler s_playerHpBarRecycler;
    static inline SimpleEntityRecycler s_enemyHpBarRecycler;
    static inline SimpleEntityRecycler s_mpBarRecycler;
    static inline Ecs::Entity s_playerHpBarTemplate;
    static inline Ecs::Entity s_monsterHpBarTemplate;
    static inline Ecs::Entity s_mpBarTemplate;

    // The entity template of a view world object, loaded and converted at battle entry; null, with the
    // loader's log line, when it does not load.
    static Ecs::Entity LoadTemplate(Ecs::World& world, const char* path);
    // The hit effect of an element, or 0 for an element outside Water to Dark.
    static int32_t HitEffectId(uint8_t elementType);

    void OnCreate(Ecs::EntityManager& em);
    // Creates the pools and loads the bar templates; finds the effect system.
    void OnEnterGame(Ecs::World& world);
    void OnExitGame();

    // Starts an update's list; while `hideNumbers`, no number request is made.
    void Begin(bool hideNumbers);
    void AddDamage(const Ecs::EntityManager& em, const DamageEvent& event);
    void AddHeal(const Ecs::EntityManager& em, const HealEvent& event);
    void AddMiss(const Ecs::EntityManager& em, const MissEvent& event);
    // Both bars of a unit, starting full.
    void AddBars(Ecs::Entity unit, Ecs::Math::float3 pos);
    // A spawn request at the victim, in a heading drawn from `random`, served later in the same update.
    void RequestHitEffect(Ecs::EntityManager& em, const DamageEvent& event, Ecs::Math::Random& random);
    std::span<const Request> List() const { return createEventList; }

    // Turns the list into request entities of `archetype` and clears it.
    void CreateEntities(Ecs::EntityManager& em, const Ecs::Archetype& archetype);
    // Spawns the requested effects (none in power-saver mode) and returns the finished ones to their
    // pools, then destroys every request.
    void ServeEffectRequests(Ecs::EntityManager& em, bool inSuperPowerSaver);
    // The friendly HP, enemy HP and energy bar jobs, chained after `dependsOn`; their changes are
    // recorded in `ecb`.
    Ecs::JobHandle ScheduleBars(Ecs::Jobs& jobs, Ecs::EntityManager& em, Ecs::CommandBuffer ecb,
                                Ecs::JobHandle dependsOn);

private:
    enum class Side : uint8_t { Friendly, Enemy, Any };

    // Appends the request, or merges its amount into the key's earlier one.
    template <class Event>
    void AddNumber(const DamageTextKey& key, const Event& request, float amount);
    template <class Request, class Bar, class Carrier>
    Ecs::JobHandle ScheduleBarJob(const char* name, Ecs::Jobs& jobs, Ecs::EntityManager& em,
                                  const Ecs::Query& requests, Side side, SimpleEntityRecycler& pool,
                                  Ecs::Entity barTemplate, Ecs::CommandBuffer ecb, Ecs::JobHandle dependsOn);

    std::vector<Request> createEventList;
    Ecs::NativeHashMap<DamageTextKey, int32_t> createEventDict;
    bool m_hideNumbers = false;
    EffectSystem* m_effectSystem = nullptr;

    // A bar job's scratch, kept from update to update: each request's place among its side's, the
    // pooled bars taken and which of them were used.
    std::vector<int32_t> m_barRanks;
    std::vector<Ecs::Entity> m_barBatch;
    std::vector<uint8_t> m_barUsed;

    Ecs::Query m_textQuery;
    Ecs::Query m_spawnEffectQuery;
    Ecs::Query m_recycleEffectQuery;
    Ecs::Query m_hpBarRequestQuery;
    Ecs::Query m_mpBarRequestQuery;
};
