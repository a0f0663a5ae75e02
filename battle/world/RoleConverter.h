#pragma once

#include <cstdint>

#include "hotupdate/hook/HookSlot.h"
#include "platform/ecs/ConversionContext.h"
#include "platform/ecs/IConvertToEntity.h"
#include "platform/ecs/RuntimeNames.h"
#include "platform/engine/Behaviour.h"

// On a role template: gives the converted template the components of a unit of its role, found in
// the joined role records and the battle's settings, and with an animation configuration the flipbook
// filed under the role's template id. Authored as {"type": "RoleConverter"}; the
// template registry writes `roleId` before converting.
// What role and village templates share: the idle state with its record, the behaviour record and the
// neutral material scale; and the movement and path components.
namespace UnitTemplateParts {
void AddIdleUnit(Ecs::Entity entity, Ecs::EntityManager& entities);
void AddMovement(Ecs::Entity entity, Ecs::EntityManager& entities);
// When the object carries an animation configuration: the flipbook at the first slice of its first clip
// (`AnimationComp` with the template id's clip record) and the slice shown (`MaterialArrIndex`).
void AddAnimation(const Engine::WorldObject& object, int32_t templateId, Ecs::Entity entity,
                  Ecs::EntityManager& entities);
}  // namespace UnitTemplateParts

class RoleConverter final : public Engine::Behaviour, public Ecs::IConvertToEntity {
public:
    int32_t roleId = 0;

    // An unknown role or a property set missing from the settings is logged; the template then lacks
    // what depends on it.
    void Convert(Ecs::Entity entity, Ecs::EntityManager& dstManager,
                 Ecs::ConversionContext& conversionSystem) override;

private:
    TAVRIX_HOOKABLE(RoleConverter, "RoleConverter", Engine::Behaviour);
    TAVRIX_HOTFIX(Convert);
};
