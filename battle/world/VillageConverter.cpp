/*
 * Builds a village walker's template from the shared unit template parts, unless a hotfix takes
 * over the whole conversion.
 */
#include "battle/world/VillageConverter.h"

#include "battle/world/RoleConverter.h"
#include "platform/engine/StringHash.h"

void VillageConverter::Convert(Ecs::Entity entity, Ecs::EntityManager& dstManager,
                               Ecs::ConversionContext& conversionSystem) {
    if (hotfix_Convert) {
        return hotfix_Convert.Invoke<void>(this, entity, dstManager, conversionSystem);
    }
    UnitTemplateParts::AddIdleUnit(entity, dstManager);
    const Engine::WorldObject& object = *GetWorldObject();
    // The hash follows the object's name, so renaming a template changes its key.
    UnitTemplateParts::AddAnimation(object, Engine::StringHash(object.Name()), entity, dstManager);
    UnitTemplateParts::AddMovement(entity, dstManager);
}
