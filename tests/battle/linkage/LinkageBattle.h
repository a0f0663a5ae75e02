/*
 * Shared setup for linkage tests: a battle world running the two linkage systems, and helpers that
 * make settings records, an active linkage table, domains and units. The fixture connects its own
 * game state to the effect system while the world is being built, and tests then fill the table,
 * request or create domains and advance with `Step`. Settings go into a static map of the battle
 * code, so they reach beyond one test, and the destructor must put that map and other global state
 * back.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "battle/combat/AfterBeginSimulationSystem.h"
#include "battle/combat/BeforeBeginSimulationSystem.h"
#include "battle/linkage/DomainBuilder.h"
#include "battle/linkage/ELinkageEffectType.h"
#include "battle/linkage/IGameState.h"
#include "battle/linkage/LinkageEffectSystem.h"
#include "battle/linkage/LinkageEnchantSystem.h"
#include "battle/world/BattleFlags.h"
#include "battle/world/CoreData.h"
#include "battle/world/DefaultWorld.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/SummonComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/Blob.h"
#include "platform/ecs/CommandBufferSystem.h"
#include "platform/ecs/EngineTypes.h"
#include "resources/ResourceMgr.h"
#include "tests/battle/combat/CombatWorld.h"
#include "tests/battle/world/AbilityParamsBuilder.h"
#include "tests/battle/world/BattleWorldTest.h"
#include "tests/battle/world/PathTestSupport.h"

namespace LinkageTesting {

using Ecs::Entity;
using Ecs::Math::float2;

// A settings record of `levels` parameter sets, set i holding intParams {10 + i}.
inline Ecs::BlobRef<LinkageEffectSetting> LinkageSetting(Ecs::BlobStore& store, int32_t id, int levels) {
    // The code relies on `b.Array` copying what it is given: `value` ends with each turn of the
    // loop and `sets` with the lambda. `levels` must not be negative, since the cast to `size_t`
    // would turn it into a huge count; 0 gives an empty list.
    return store.Create<LinkageEffectSetting>([&](Ecs::BlobBuilder& b, LinkageEffectSetting& s) {
        s.id = id;
        std::vector<AbilityParams> sets(static_cast<size_t>(levels), AbilityParams{});
        for (int i = 0; i < levels; ++i) {
            const int32_t value = 10 + i;
            sets[size_t(i)].intParams = b.Array(std::span<const int32_t>(&value, 1));
        }
        s.paramsEachLevel = b.Array(std::span<const AbilityParams>(sets));
    });
}

// The settings map holding only MeteoriteImpact1: f0 effect rate 2, f1 element rate 0, f2 blast radius
// 1.5; p0 effect 55.
inline void SetMeteoriteImpactSettings(Ecs::BlobStore& store) {
    // The map is static and is replaced here as a whole. Its entries are created in `store`, which
    // has to last as long as they are used.
    CoreData::LinkageEffectSettingMap =
        CoreData::SettingMap<LinkageEffectSetting>(4, Ecs::Allocator::Persistent);
    CoreData::LinkageEffectSettingMap.TryAdd(
        int32_t(ELinkageEffectType::MeteoriteImpact1),
        store.Create<LinkageEffectSetting>([](Ecs::BlobBuilder& b, LinkageEffectSetting& s) {
            s.id = int32_t(ELinkageEffectType::MeteoriteImpact1);
            const AbilityParams level =
                BuildAbilityParams(b, std::vector<float>{2.0f, 0.0f, 1.5f}, {}, std::vector<int32_t>{55}, {});
            s.paramsEachLevel = b.Array(std::span<const AbilityParams>(&level, 1));
        }));
}

// A game state whose linkage table is filled by the test. It owns the table's persistent memory
// and frees it in the destructor.
class TableGameState final : public IGameState {
public:
    TableGameState() : m_table(4, Ecs::Allocator::Persistent) {}
    ~TableGameState() override { m_table.Dispose(); }
    // Returned by reference, so entries added after the system was given this object are visible
    // to it.
    const Ecs::NativeMultiHashMap<int32_t, Ecs::Math::int2>& ValidLinkageInfoMap() const override {
        return m_table;
    }
    // The value pair holds the linkage id first and the level second. One key can take several
    // linkages, as the table is a multimap.
    void Add(int32_t key, int32_t linkageId, int32_t level = 0) { m_table.Add(key, {linkageId, level}); }

private:
    Ecs::NativeMultiHashMap<int32_t, Ecs::Math::int2> m_table;
};

// One entity that carries all the combat event buffers, for tests that need somewhere to put
// events without a whole battle world.
inline Entity CreateEventEntity(Ecs::EntityManager& em) {
    return em.CreateEntity(
        Ecs::Archetype::Of<DamageEventBuffer, DeadEventBuffer, MissEventBuffer, HealEventBuffer,
                           SpellEventBuffer, AvoidDieEventBuffer, TimerExpiredEventBuffer,
                           SummonDestroyEventBuffer, SummonCreateEventBuffer>());
}

// The combat test world with the two linkage systems, entered with the sample domain templates, an
// empty active linkage table and no linkage settings records; run inline (parameter 0) or on that
// many workers.
class LinkageBattle : public ::testing::TestWithParam<int> {
protected:
    using Battle = CombatWorld<LinkageEffectSystem, LinkageEnchantSystem>;

    // The world is built in the constructor's body through `emplace`, when `m_gameState` already
    // exists. The callback hands the game state over during that setup. The plain pointers are
    // fetched afterwards and are valid as long as `m_battle` holds the world.
    LinkageBattle() {
        m_battle.emplace(GetParam(), [this](Ecs::World& world) {
            world.GetExistingSystem<LinkageEffectSystem>()->SetGameState(&m_gameState);
        });
        m_world = &m_battle->World();
        m_system = m_world->GetExistingSystem<LinkageEffectSystem>();
        m_eventEntity = m_battle->EventEntity();
    }
    ~LinkageBattle() override {
        // The world goes first: its systems hold a pointer to `m_gameState` and may still use the
        // settings map while they shut down.
        m_battle.reset();
        // Tests that add no settings never create the map. Assigning an empty one after disposal
        // lets the next test see it as not created and make its own.
        if (CoreData::LinkageEffectSettingMap.IsCreated())
            CoreData::LinkageEffectSettingMap.Dispose();
        CoreData::LinkageEffectSettingMap = {};
        BattleFlags::SetGameSpeed(1.0f);
        NsLib::ResMgr::ResourceMgr::Instance().OnAppExit(false);
    }
    // Ends the game for the systems that listen to it. For the others the cast gives null and they
    // are skipped.
    void Exit() {
        for (Ecs::System* system : m_world->Systems())
            if (auto* listener = dynamic_cast<IListenerSystem*>(system))
                listener->OnExitGame();
    }

    Ecs::EntityManager& Em() { return m_battle->Em(); }
    void Step(float dt = 0.1f, int frames = 1) {
        for (int i = 0; i < frames; ++i)
            m_battle->Step(dt);
    }
    // Recorded as an ability does, for the next playback.
    void Request(const DomainBuilder& builder) {
        // The buffer belongs to the system that plays back at the start of the simulation, so the
        // request entity does not exist until a later `Step`.
        Ecs::CommandBuffer ecb =
            m_world->GetExistingSystem<Ecs::BeginSimulationCommandBufferSystem>()->CreateCommandBuffer();
        builder.Build(ecb);
    }
    template <class T>
    int Count() {
        return m_battle->template Count<T>();
    }
    template <class T>
    Entity First() {
        return Em().CreateQuery(Ecs::QueryDesc().All<T>()).FirstEntity();
    }
    // A player's Fire Area of radius 2 made directly, as playback leaves one.
    Entity Domain(float2 pos, bool isFixedTime, float duration, Entity dependency = {}) {
        // Leaves out the request and its playback, so the domain is there before the next step.
        // The element is written to both the domain data and the property and must agree. Attack
        // damage is 10 and hit rate 1.
        LinkageDomainData data;
        data.elementType = 2;
        data.domainType = 1;
        data.effectShape = ShapeComp(2.0f);
        data.isFixedTime = isFixedTime;
        data.duration = duration;
        data.dependency = dependency;
        const Entity e =
            Em().CreateEntity(Ecs::Archetype::Of<Ecs::Translation, PropertyComp, LinkageDomainData>());
        Em().SetComponent(e, Ecs::Translation{{pos, 0.0f}});
        PropertyComp property;
        property.finalProperty.attackDamage = 10.0f;
        property.finalProperty.hitRate = 1.0f;
        property.finalProperty.elementType = 2;
        Em().SetComponent(e, property);
        Em().SetComponent(e, data);
        Em().AddComponent<FriendForcesTag>(e);
        return e;
    }
    template <class Side>
    Entity Unit(float2 pos) {
        return m_battle->template Unit<Side>(pos);
    }
    float Life(Entity e) { return m_battle->Life(e); }

    void AddLinkageSetting(int32_t id, int levels = 1) {
        // The first call creates the map. `TryAdd` keeps an existing entry, so adding an id a
        // second time does not replace its record.
        if (!CoreData::LinkageEffectSettingMap.IsCreated())
            CoreData::LinkageEffectSettingMap =
                CoreData::SettingMap<LinkageEffectSetting>(8, Ecs::Allocator::Persistent);
        CoreData::LinkageEffectSettingMap.TryAdd(id, LinkageSetting(m_store, id, levels));
    }

    Ecs::BlobStore m_store;
    TableGameState m_gameState;
    std::optional<Battle> m_battle;
    Ecs::World* m_world = nullptr;
    LinkageEffectSystem* m_system = nullptr;
    Entity m_eventEntity;
};

// A damage of 8 sets this caster apart from the 10 that `Domain` gives its own property.
inline Property Caster() {
    Property caster;
    caster.attackDamage = 8.0f;
    return caster;
}

}  // namespace LinkageTesting
