#pragma once

#include <memory>

#include "battle/behaviour/AbilityUpdateSystem.h"
#include "battle/behaviour/StateSystem.h"
#include "battle/combat/AfterBeginSimulationSystem.h"
#include "battle/world/BattleFlags.h"
#include "battle/world/BattleSystemGroups.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/ComponentCatalogue.h"
#include "battle/world/EventComponents.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/ShapeComp.h"
#include "battle/world/TavrixSystem.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/InlineExecutor.h"
#include "platform/ecs/Random.h"
#include "platform/ecs/WorkerPoolExecutor.h"
#include "platform/ecs/World.h"
#include "tests/battle/world/HubStandInSystem.h"
#include "tests/battle/world/PathTestSupport.h"

// A battle on the sample battlefield with the hub's target tables (its stand-in), the state machine and the
// ability runtime; everything else of the frame is left out, so tests move units by hand. 0 workers runs jobs
// inline.
class BehaviourWorld {
public:
    using Entity = Ecs::Entity;
    using float2 = Ecs::Math::float2;

    explicit BehaviourWorld(int workers = 0) {
        RegisterBattleComponents();
        std::unique_ptr<Ecs::JobExecutor> executor;
        if (workers > 0)
            executor = std::make_unique<Ecs::WorkerPoolExecutor>(workers);
        else
            executor = std::make_unique<Ecs::InlineExecutor>();
        m_world = std::make_unique<Ecs::World>("Default World", std::move(executor));
        m_world->CreateSystem<HubStandInSystem>();
        m_world->CreateSystem<BeforeCoreSystemGroup>();
        m_world->CreateSystem<TavrixSystem>();
        m_world->CreateSystem<StateSystem>();
        m_world->CreateSystem<CoreSystemGroup>();
        m_world->CreateSystem<AbilityUpdateSystem>();
        m_world->SortSystems();
        BattleFlags::SetInGame(true);
        States().OnEnterGame(EGameMode::NormalMode);
        // Battle entry's event entity with its nine buffers.
        m_eventEntity = Em().CreateEntity(
            Ecs::Archetype::Of<DamageEventBuffer, DeadEventBuffer, MissEventBuffer, HealEventBuffer,
                               SpellEventBuffer, AvoidDieEventBuffer, TimerExpiredEventBuffer,
                               SummonDestroyEventBuffer, SummonCreateEventBuffer>());
    }
    ~BehaviourWorld() {
        m_world.reset();
        BattleFlags::SetInGame(false);
        BattleFlags::SetGamePaused(false);
        BattleFlags::SetGameSpeed(1.0f);
        AfterBeginSimulationSystem::s_reviveWhenFriendHeroDead = false;
    }

    Ecs::World& World() { return *m_world; }
    Ecs::EntityManager& Em() { return m_world->GetEntityManager(); }
    StateSystem& States() { return *m_world->GetExistingSystem<StateSystem>(); }

    // An idle, living unit of one side with a circle of radius 0.5.
    Entity Unit(float2 pos, bool isFriend) {
        const Entity e =
            Em().CreateEntity(Ecs::Archetype::Of<Ecs::Translation, EulerAngle2D, ShapeComp, LifeStateComp,
                                                 NegativeEffectComp, SharedStateComp, IdleState>());
        Em().SetComponent(e, Ecs::Translation{{pos, 0.0f}});
        Em().SetComponent(e, ShapeComp(0.5f));
        Em().SetComponent(e, LifeStateComp{100.0f, 100.0f});
        Em().SetComponent(e, SharedStateComp{0.0f, false, false, StateSystem::StateTypeIndex<IdleState>()});
        if (isFriend)
            Em().AddComponent<FriendForcesTag>(e);
        else
            Em().AddComponent<EnemyForcesTag>(e);
        return e;
    }
    void Place(Entity e, float2 pos) { Em().SetComponent(e, Ecs::Translation{{pos, 0.0f}}); }
    void Step(float dt = 0.1f) { m_world->Update(dt); }
    void Steps(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i)
            Step(dt);
    }

    template <class T>
    T Get(Entity e) {
        return Em().GetComponent<T>(e);
    }
    template <class T>
    bool Has(Entity e) {
        return Em().HasComponent<T>(e);
    }
    bool IsMoving(Entity e) { return Has<PathInterpretState>(e) && !Has<IdleState>(e); }
    bool IsIdle(Entity e) { return Has<IdleState>(e) && !Has<PathInterpretState>(e); }
    Entity EventEntity() const { return m_eventEntity; }

private:
    BattlefieldScene m_scene;
    std::unique_ptr<Ecs::World> m_world;
    Entity m_eventEntity;
};
