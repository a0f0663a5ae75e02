/*
 * Lays out the order of a battle frame through each group's Place. In the last section of the
 * presentation group the chain runs BeforeCore, Core, AfterCore, WorldRender, Physics, then
 * FinalSystem. Each link names just its successor, so inserting a group means redirecting the
 * Before of the one ahead of it.
 */
#pragma once

#include "platform/ecs/CommandBufferSystem.h"
#include "platform/ecs/EngineSystems.h"
#include "platform/ecs/TransformUpdateSystem.h"

// The game's system groups. They hold nothing and do nothing of their own.
class CoreSystemGroup;
// Place names groups defined further down, so they must be declared first.
class AfterCoreSystemGroup;
class WorldRenderSystemGroup;
class PhysicsSystemGroup;
class LinkageEffectSystemGroup;
class AfterBeginSimulationSystem;
class FinalSystem;

class BeforeCoreSystemGroup final : public Ecs::SystemGroup {
public:
    static Ecs::Placement Place() {
        return Ecs::Placement::In<Ecs::PresentationGroup>().Last().Before<CoreSystemGroup>();
    }
};

class CoreSystemGroup final : public Ecs::SystemGroup {
public:
    static Ecs::Placement Place() {
        return Ecs::Placement::In<Ecs::PresentationGroup>().Last().Before<AfterCoreSystemGroup>();
    }
};

class AfterCoreSystemGroup final : public Ecs::SystemGroup {
public:
    static Ecs::Placement Place() {
        return Ecs::Placement::In<Ecs::PresentationGroup>().Last().Before<WorldRenderSystemGroup>();
    }
};

class WorldRenderSystemGroup final : public Ecs::SystemGroup {
public:
    static Ecs::Placement Place() {
        return Ecs::Placement::In<Ecs::PresentationGroup>().Last().Before<PhysicsSystemGroup>();
    }
};

// Closes the chain of groups: its successor is a single system, not another group.
class PhysicsSystemGroup final : public Ecs::SystemGroup {
public:
    static Ecs::Placement Place() {
        return Ecs::Placement::In<Ecs::PresentationGroup>().Last().Before<FinalSystem>();
    }
};

// Nested inside AfterCoreSystemGroup, so it moves along if that group is placed elsewhere.
class LinkageEffectSystemGroup final : public Ecs::SystemGroup {
public:
    static Ecs::Placement Place() { return Ecs::Placement::In<AfterCoreSystemGroup>().First(); }
};

// Follows the linkage group, so durative effects see what linkages did this frame.
class DurativeEffectSystemGroup final : public Ecs::SystemGroup {
public:
    static Ecs::Placement Place() {
        return Ecs::Placement::In<AfterCoreSystemGroup>().After<LinkageEffectSystemGroup>();
    }
};

// Sits in the simulation group, outside the presentation chain above, and waits for the event
// hub's update.
class InputCollectSystemGroup final : public Ecs::SystemGroup {
public:
    static Ecs::Placement Place() {
        return Ecs::Placement::In<Ecs::SimulationGroup>().After<AfterBeginSimulationSystem>();
    }
};
