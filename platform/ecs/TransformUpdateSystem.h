#pragma once

#include "platform/ecs/EngineSystems.h"

namespace Ecs {

// Writes LocalToWorld: translation × rotation × scale for roots, the parent's matrix × that for the
// children of a hierarchy (through the Child lists, parents first), the roots spread over the workers.
class TransformUpdateSystem final : public System {
public:
    static Placement Place() { return Placement::In<SimulationGroup>(); }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    Query* m_roots = nullptr;
};

}  // namespace Ecs
