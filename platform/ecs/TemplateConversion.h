#pragma once

#include "platform/ecs/ConversionContext.h"
#include "platform/ecs/Entity.h"
#include "platform/engine/WorldObject.h"

namespace Ecs {

// Turns an authored template into a template entity of a world, for instantiating later.
class TemplateConversion {
public:
    // Every object of the hierarchy becomes one entity with the template marker and its placement
    // (Translation, Rotation, NonUniformScale when the scale is not 1, LocalToWorld); children get Parent
    // and their parents Child lists; an inactive object's entity is Disabled; the root's entity lists
    // the whole group, root first. Then, objects root first: each object's authored components
    // (ComponentAuthoring), then its converters (IConvertToEntity), in component order. Returns the
    // root's entity.
    static Entity ConvertHierarchy(const Engine::WorldObject& root, const ConversionSettings& settings);
};

}  // namespace Ecs
