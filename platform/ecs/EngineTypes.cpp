/*
 * Enters the engine's own component and buffer types in the type registry; LinkedGroup, Child and
 * Parent also name their Entity field, so that instantiating a template can redirect the
 * references they hold.
 */
#include "platform/ecs/EngineTypes.h"

#include "platform/ecs/TypeRegistry.h"

namespace Ecs {

void RegisterEngineTypes() {
    ECS_COMPONENT(Prefab);
    ECS_COMPONENT(Disabled);
    ECS_BUFFER_ELEMENT(LinkedGroup, ECS_ENTITY_FIELD(LinkedGroup, Value));
    ECS_BUFFER_ELEMENT(Child, ECS_ENTITY_FIELD(Child, Value));
    ECS_COMPONENT(Parent, ECS_ENTITY_FIELD(Parent, Value));
    ECS_COMPONENT(Translation);
    ECS_COMPONENT(Rotation);
    ECS_COMPONENT(NonUniformScale);
    ECS_COMPONENT(LocalToWorld);
    ECS_COMPONENT(MaterialColor);
    ECS_COMPONENT(RenderMeshDesc);
}

}  // namespace Ecs
