#pragma once

#include <vector>

#include "battle/world/BattleSystemGroups.h"
#include "battle/world/ColliderSystem.h"
#include "battle/world/CombatComponents.h"
#include "battle/world/DefaultWorld.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/MovementSystem.h"
#include "battle/world/PathArea.h"
#include "battle/world/PathInterpretSystem.h"
#include "battle/world/PathfindingSystem.h"
#include "battle/world/ShapeComp.h"
#include "battle/world/UnitComponents.h"
#include "platform/ecs/EngineTypes.h"
#include "platform/ecs/EntityManager.h"
#include "tests/battle/world/HubStandInSystem.h"

// The systems of the movement loop: the hub's target tables and path records (by its stand-in), path
// finding and following, movement and collision.
using MovementLoopSystems =
    SystemList<HubStandInSystem, CoreSystemGroup, PathfindingSystem, PathInterpretSystem, PhysicsSystemGroup,
               MovementSystem, ColliderSystem>;

// A crowd crossing the sample battlefield: units of both sides spread over the walkable path cells
// (several to a cell, a third of a unit apart), each walking to one of eight destinations at speed 3
// with a collider of radius 0.3. Needs the battlefield scene's path area.
class MovementBattle {
public:
    static constexpr float kRadius = 0.3f;
    static constexpr float kSpeed = 3.0f;

    struct Walker {
        Ecs::Math::float2 start;
        Ecs::Math::int2 destCoord;
        Ecs::Math::float2 dest;  // the destination cell's centre
        bool friendly = false;
    };

    // Where `count` units start and where they go.
    static std::vector<Walker> Plan(int count) {
        const PathArea& field = *PathArea::Instance();
        const Area& area = field.m_pathArea;
        std::vector<Ecs::Math::int2> cells;
        for (int x = 0; x < area.gridSize.x; ++x)
            for (int y = 0; y < area.gridSize.y; ++y)
                if (field.Check(x, y))
                    cells.emplace_back(x, y);
        // Corners, edge middles and both halves' centres, moved right onto the first walkable cell.
        std::vector<Ecs::Math::int2> destinations;
        for (Ecs::Math::int2 seed :
             {Ecs::Math::int2(3, 3), {56, 3}, {3, 41}, {56, 41}, {30, 3}, {30, 41}, {12, 22}, {47, 22}}) {
            while (seed.x < area.gridSize.x - 1 && !field.Check(seed.x, seed.y))
                ++seed.x;
            destinations.push_back(seed);
        }
        std::vector<Walker> walkers;
        for (int k = 0; k < count; ++k) {
            Walker w;
            const int layer = k / int(cells.size());
            area.GetPointByCoord(cells[size_t(k) % cells.size()], w.start);
            w.start += Ecs::Math::float2(float(layer % 3 - 1), float(layer / 3 % 3 - 1)) * 0.33f;
            w.destCoord = destinations[size_t(k) % destinations.size()];
            area.GetPointByCoord(w.destCoord, w.dest);
            w.friendly = k % 2 == 0;
            walkers.push_back(w);
        }
        return walkers;
    }

    MovementBattle(Ecs::EntityManager& em, int count) : m_em(em), m_walkers(Plan(count)) {
        const auto archetype = Ecs::Archetype::Of<Ecs::Translation, ColliderComp, LifeStateComp, EulerAngle2D,
                                                  ShapeComp, MovementComp, PathInterpretState,
                                                  PathfindingComp, PathPointBuffer, SharedStateComp>();
        for (const Walker& w : m_walkers) {
            const Ecs::Entity e = em.CreateEntity(archetype);
            if (w.friendly)
                em.AddComponent<FriendForcesTag>(e);
            else
                em.AddComponent<EnemyForcesTag>(e);
            em.SetComponent(e, LifeStateComp{1.0f, 1.0f});
            em.SetComponent(e, ShapeComp(kRadius));
            ColliderComp collider;
            collider.radius = kRadius;
            collider.belongsTo = uint8_t(w.friendly ? ColliderComp::EColliderLayer::Player
                                                    : ColliderComp::EColliderLayer::GroundEnemy);
            collider.collidesWith = 0xFF;
            em.SetComponent(e, collider);
            m_units.push_back(e);
        }
        Restart();
    }

    // Every unit back at its start, at rest, without a path.
    void Restart() {
        for (size_t k = 0; k < m_units.size(); ++k) {
            const Walker& w = m_walkers[k];
            const Ecs::Entity e = m_units[k];
            m_em.SetComponent(e, Ecs::Translation{{w.start, 0.0f}});
            MovementComp still;
            still.sleep = true;
            m_em.SetComponent(e, still);
            PathInterpretState state;
            state.destCoord = w.destCoord;
            state.dest = w.dest;
            state.speed = kSpeed;
            state.moveCoef = 1.0f;
            m_em.SetComponent(e, state);
            m_em.SetComponent(e, PathfindingComp{});
            m_em.SetComponent(e, SharedStateComp{});
            m_em.SetComponent(e, EulerAngle2D{});
            m_em.GetBuffer<PathPointBuffer>(e).Clear();
        }
    }

    const std::vector<Ecs::Entity>& Units() const { return m_units; }

private:
    Ecs::EntityManager& m_em;
    std::vector<Walker> m_walkers;
    std::vector<Ecs::Entity> m_units;
};
