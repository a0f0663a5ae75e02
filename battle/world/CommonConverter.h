#pragma once

#include <cstdint>

#include "hotupdate/hook/HookSlot.h"
#include "platform/ecs/ConversionContext.h"
#include "platform/ecs/IConvertToEntity.h"
#include "platform/ecs/RuntimeNames.h"
#include "platform/engine/Behaviour.h"

// On summon, projectile and effect templates: adds the buffers and the collider its editor flags ask
// for. Authored with the fields below by name ({"type": "CommonConverter", "addBuffBuffer": true}).
class CommonConverter final : public Engine::Behaviour, public Ecs::IConvertToEntity {
public:
    bool addAbilityBuffer = false;
    bool addPropertyAddBuffer = false;
    bool addBuffBuffer = false;
    bool addShieldBuffer = false;
    bool addItemBuffer = false;
    bool addActionAfterDestroyBuffer = false;
    bool addActionAfterLockTraceBuffer = false;
    bool addDurativeActionBuffer = false;
    bool addEntityStorageBuffer = false;
    bool addFloatDataBuffer = false;
    bool addColliderComp = false;
    float collider_radius = 0.0f;
    uint8_t collider_belongTo = 0;      // ColliderComp::EColliderLayer flags
    uint8_t collider_collidesWith = 0;  // ColliderComp::EColliderLayer flags

    void Convert(Ecs::Entity entity, Ecs::EntityManager& dstManager,
                 Ecs::ConversionContext& conversionSystem) override;

private:
    TAVRIX_HOOKABLE(CommonConverter, "CommonConverter", Engine::Behaviour);
    TAVRIX_HOTFIX(Convert);
};
