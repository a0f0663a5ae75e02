/*
 * Builds a role's template entity by looking up the joined role record and adding components
 * according to what it says. Convert runs the shared UnitTemplateParts helpers for the idle state,
 * flipbook and movement, and adds the role's own data, properties and buffers itself. An unknown
 * role ends the conversion before anything is added, while a missing property set only leaves out
 * the components computed from it.
 */
#include "battle/world/RoleConverter.h"

#include <string>

#include "battle/world/CombatComponents.h"
#include "battle/world/CoreData.h"
#include "battle/world/IAnimationConfig.h"
#include "battle/world/MotionComponents.h"
#include "battle/world/PresentationComponents.h"
#include "battle/world/UnitComponents.h"
#include "platform/engine/Log.h"
#include "tables/RoleInfoConfigWrapper.h"

void UnitTemplateParts::AddIdleUnit(Ecs::Entity entity, Ecs::EntityManager& entities) {
    // The state type recorded here has to match the state component added below, so a different
    // starting state means changing both.
    entities.AddComponent(entity, SharedStateComp{0.0f, false, false, Ecs::TypeOf<IdleState>()});
    entities.AddComponent(entity, MaterialScaleOffset{Ecs::Math::float4(1.0f, 1.0f, 0.0f, 0.0f)});
    entities.AddComponent<IdleState>(entity);
    entities.AddComponent(entity, SharedBehaviourComp{});
}

// The first component that implements IAnimationConfig supplies the clip record and ends the
// search, so later ones are ignored. With none, the entity gets neither AnimationComp nor
// MaterialArrIndex.
void UnitTemplateParts::AddAnimation(const Engine::WorldObject& object, int32_t templateId,
                                     Ecs::Entity entity, Ecs::EntityManager& entities) {
    for (const auto& component : object.Components()) {
        if (auto* config = dynamic_cast<IAnimationConfig*>(component.get())) {
            entities.AddComponent(entity,
                                  AnimationComp{config->GetOrCreateRoleAnimation(templateId), 0, 0, 0.0f});
            entities.AddComponent(entity, MaterialArrIndex{});
            return;
        }
    }
}

void UnitTemplateParts::AddMovement(Ecs::Entity entity, Ecs::EntityManager& entities) {
    entities.AddComponent(entity, MovementComp{});
    entities.AddBuffer<PathPointBuffer>(entity);
    entities.AddComponent(entity, PathfindingComp{});
}

void RoleConverter::Convert(Ecs::Entity entity, Ecs::EntityManager& dstManager,
                            Ecs::ConversionContext& conversionSystem) {
    // A bound hotfix replaces the whole conversion: nothing below runs unless the replacement does
    // it.
    if (hotfix_Convert) {
        return hotfix_Convert.Invoke<void>(this, entity, dstManager, conversionSystem);
    }
    const Config::RoleInfoConfigWrapper::Ptr role = Config::RoleInfoConfigWrapper::FindByRoleId(roleId);
    if (!role) {
        Engine::Debug::LogError("RoleConverter: no role " + std::to_string(roleId) + " to convert " +
                                GetWorldObject()->Name() + " for.");
        return;
    }
    UnitTemplateParts::AddIdleUnit(entity, dstManager);
    dstManager.AddComponent(entity, RoleData{roleId, role->id, uint8_t(role->m_vocation),
                                             role->m_roleConfig->is_ranged, 0, false, false, false});
    // The flipbook is looked up by the role's prefabId, not by roleId.
    UnitTemplateParts::AddAnimation(*GetWorldObject(), role->prefabId, entity, dstManager);
    if (role->m_infoConfig->entity_type == int32_t(Config::ERoleEntityType::Monster)) {
        // Adding 0 and multiplying by 1 leave the colour unchanged, so a monster starts untinted.
        dstManager.AddComponent(entity, MaterialAddColor{Ecs::Math::float4(0.0f, 0.0f, 0.0f, 0.0f)});
        dstManager.AddComponent(entity, MaterialMulColor{Ecs::Math::float4(1.0f, 1.0f, 1.0f, 1.0f)});
    }
    PropertyComp property;
    // IsCreated is tested first so that the lookup is skipped when the map does not exist. On
    // success TryGetValue fills rawPropertyRef in place; finalProperty keeps its zero defaults
    // here.
    if (!CoreData::EntityPropertyMap.IsCreated() ||
        !CoreData::EntityPropertyMap.TryGetValue(role->m_propertyItem->id, property.rawPropertyRef)) {
        Engine::Debug::LogError("RoleConverter: the settings hold no property set " +
                                std::to_string(role->m_propertyItem->id) + " for role " +
                                std::to_string(roleId) + ".");
    } else {
        dstManager.AddComponent(entity, property);
        const Property& base = property.rawPropertyRef.Value();
        // Life starts full and energy empty: a base with maxLife 500 and maxEnergy 100 gives {500,
        // 500} and {0, 100}.
        dstManager.AddComponent(entity, LifeStateComp{base.maxLife, base.maxLife});
        dstManager.AddComponent(entity, EnergyComp{0.0f, base.maxEnergy});
    }
    // The buffers are added whether or not the property set was found.
    dstManager.AddBuffer<BuffBuffer>(entity);
    dstManager.AddBuffer<PropertyAddBuffer>(entity);
    dstManager.AddBuffer<PropertyAddSingleBuffer>(entity);
    dstManager.AddComponent(entity, NegativeEffectComp{});
    dstManager.AddBuffer<ShieldBuffer>(entity);
    dstManager.AddBuffer<AbilityBuffer>(entity);
    dstManager.AddBuffer<ItemBuffer>(entity);
    // A role that cannot move gets no MovementComp, path buffer or PathfindingComp, so queries
    // requiring them do not match it.
    if (role->m_roleConfig->can_movement) {
        UnitTemplateParts::AddMovement(entity, dstManager);
    }
}
