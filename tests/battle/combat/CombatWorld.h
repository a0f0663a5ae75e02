/*
 * Builds a small battle world around the systems given as template arguments, enters it, and tears
 * it down again. The constructor registers the component kinds, creates the world, lets
 * `beforeEnter` act, tells the listening systems that the battle starts and last makes the event
 * entity; the destructor goes through exit, world and flags in that order. Tests then place units
 * and carriers, advance time with Step and read copies of the resulting state. The battle flags
 * are global, so two of these worlds alive at once would disturb each other.
 */
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "battle/combat/AfterBeginSimulationSystem.h"
#include "battle/combat/BeforeBeginSimulationSystem.h"
#include "battle/presentation/PresentationKinds.h"
#include "battle/world/BattleFlags.h"
#include "battle/world/BattleSystemGroups.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/DefaultWorld.h"
#include "battle/world/EntityDataKinds.h"
#include "battle/world/EventComponents.h"
#include "battle/world/IListenerSystem.h"
#include "battle/world/LinkageTriggerArchetypes.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/SummonComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/InlineExecutor.h"
#include "platform/ecs/WorkerPoolExecutor.h"
#include "tests/battle/world/PathTestSupport.h"

// A battle on the sample battlefield with the event hub (for the target tables and the bar pools), the
// trigger archetypes and the systems listed after it, entered and with its event entity, run inline or
// on `workers` workers.
template <class... Systems>
class CombatWorld {
public:
    using Entity = Ecs::Entity;
    using float2 = Ecs::Math::float2;

    // `beforeEnter` prepares the systems before the battle is entered.
    explicit CombatWorld(int workers = 0, const std::function<void(Ecs::World&)>& beforeEnter = {}) {
        // Entering loads the bar templates of the sample game: their components must be known.
        RegisterEntityDataKinds();
        RegisterPresentationKinds();
        BattleFlags::SetInGame(true);
        std::unique_ptr<Ecs::JobExecutor> executor = std::make_unique<Ecs::InlineExecutor>();
        // With 0 workers the inline executor stays; another count replaces it with a pool of that
        // size, so a test parameterised with 0 and 4 runs the same battle both ways.
        if (workers != 0)
            executor = std::make_unique<Ecs::WorkerPoolExecutor>(workers);
        m_world = DefaultWorld::Create(
            SystemList<BeforeBeginSimulationSystem, AfterBeginSimulationSystem, BeforeCoreSystemGroup,
                       CoreSystemGroup, AfterCoreSystemGroup, LinkageEffectSystemGroup,
                       DurativeEffectSystemGroup, Systems...>{},
            std::move(executor));
        LinkageTriggerArchetypes::Build();
        if (beforeEnter)
            beforeEnter(*m_world);
        // A system that is no listener gives a null cast and is skipped. The event entity does not
        // exist yet here, so neither OnEnterGame nor `beforeEnter` can find it.
        for (Ecs::System* system : m_world->Systems())
            if (auto* listener = dynamic_cast<IListenerSystem*>(system))
                listener->OnEnterGame(EGameMode::NormalMode);
        m_eventEntity = m_world->GetEntityManager().CreateEntity(
            Ecs::Archetype::Of<DamageEventBuffer, DeadEventBuffer, MissEventBuffer, HealEventBuffer,
                               SpellEventBuffer, AvoidDieEventBuffer, TimerExpiredEventBuffer,
                               SummonDestroyEventBuffer, SummonCreateEventBuffer>());
    }
    // The listeners leave while the world and its entities still exist, so OnExitGame can still
    // reach them. The pause flag is cleared too, or a test that ends paused would freeze the next
    // battle.
    ~CombatWorld() {
        for (Ecs::System* system : m_world->Systems())
            if (auto* listener = dynamic_cast<IListenerSystem*>(system))
                listener->OnExitGame();
        m_world.reset();
        BattleFlags::SetInGame(false);
        BattleFlags::SetGamePaused(false);
    }

    Ecs::World& World() { return *m_world; }
    Ecs::EntityManager& Em() { return m_world->GetEntityManager(); }
    Entity EventEntity() const { return m_eventEntity; }
    void Step(float dt = 0.1f) { m_world->Update(dt); }
    // Returns a copy; a test that wants to change the component must write it back through Em().
    template <class T>
    T Get(Entity e) {
        return m_world->GetEntityManager().GetComponent<T>(e);
    }
    template <class T>
    int Count() {
        return m_world->GetEntityManager().CreateQuery(Ecs::QueryDesc().All<T>()).Count();
    }

    // A targetable unit of radius 0.5 with 100 life and the buffers actions reach.
    template <class Side>
    Entity Unit(float2 pos) {
        // Side is the tag that puts the unit in one of the forces. PropertyComp keeps its
        // defaults, so a carrier's attack of 10 at rate 1 takes the life from 100 to 90.
        const Entity e = m_world->GetEntityManager().CreateEntity(
            Ecs::Archetype::Of<Side, Ecs::Translation, EulerAngle2D, LifeStateComp, ShapeComp, PropertyComp,
                               MovementComp>());
        m_world->GetEntityManager().SetComponent(e, Ecs::Translation{{pos, 0.0f}});
        m_world->GetEntityManager().SetComponent(e, LifeStateComp{100.0f, 100.0f});
        m_world->GetEntityManager().SetComponent(e, ShapeComp(0.5f));
        m_world->GetEntityManager().AddBuffer<ShieldBuffer>(e);
        m_world->GetEntityManager().AddBuffer<BuffBuffer>(e);
        return e;
    }
    float Life(Entity e) { return Get<LifeStateComp>(e).currentLife; }
    std::vector<BuffInstance> Buffs(Entity e) {
        // A snapshot: later ticks do not show in it, and changing it does not change the unit's
        // buffs.
        std::vector<BuffInstance> buffs;
        const auto buffer = Em().template GetBuffer<BuffBuffer>(e);
        for (int i = 0; i < buffer.Length(); ++i)
            buffs.push_back(buffer[i].buffInstance);
        return buffs;
    }
    // The entities carrying T, templates left out.
    template <class T>
    std::vector<Entity> All() {
        // The entities are gathered before the caller sees them, so it may add or remove
        // components while walking the result.
        std::vector<Entity> found;
        auto query = Em().CreateQuery(Ecs::QueryDesc().All<T>());
        for (const Entity e : query.Entities())
            if (!Em().template HasComponent<Ecs::Prefab>(e))
                found.push_back(e);
        return found;
    }
    // A summon of `owner`'s side that hits whatever it attacks for 10.
    template <class Side>
    Entity Carrier(float2 pos, Entity owner, SummonData summon = {}) {
        // A carrier has no LifeStateComp. The buffers for actions after destruction or after a
        // lock trace are left out as well; a test that uses them adds them itself.
        const Entity e = m_world->GetEntityManager().CreateEntity(
            Ecs::Archetype::Of<Side, Ecs::Translation, EulerAngle2D, OwnerComp, IdentityComp, PropertyComp,
                               SummonData>());
        m_world->GetEntityManager().SetComponent(e, Ecs::Translation{{pos, 0.0f}});
        m_world->GetEntityManager().SetComponent(e, OwnerComp{owner});
        PropertyComp property;
        property.finalProperty.attackDamage = 10.0f;
        property.finalProperty.hitRate = 1.0f;
        m_world->GetEntityManager().SetComponent(e, property);
        // Passing `summon` lets a test start the carrier at a later stage, for example already
        // inited and waiting for its end.
        m_world->GetEntityManager().SetComponent(e, summon);
        m_world->GetEntityManager().AddBuffer<EntityStorageBuffer>(e);
        m_world->GetEntityManager().AddBuffer<DurativeActionBuffer>(e);
        return e;
    }

private:
    // Declared before m_world, so the battlefield stands before the constructor body enters the
    // battle and outlives the world.
    BattlefieldScene m_scene;
    std::unique_ptr<Ecs::World> m_world;
    Entity m_eventEntity;
};
