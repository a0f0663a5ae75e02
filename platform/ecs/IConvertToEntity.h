#pragma once

#include "platform/ecs/Entity.h"
#include "platform/ecs/EntityManager.h"

namespace Ecs {

class ConversionContext;

// A template component that adds to the entity its object converts into. Converters run once per
// component, after the object's own transform and authored components are on the entity.
class IConvertToEntity {
public:
    virtual ~IConvertToEntity() = default;
    virtual void Convert(Entity entity, EntityManager& dstManager, ConversionContext& conversionSystem) = 0;
};

}  // namespace Ecs
