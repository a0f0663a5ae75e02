#pragma once

#include "hotupdate/hook/HookSlot.h"
#include "platform/ecs/ConversionContext.h"
#include "platform/ecs/IConvertToEntity.h"
#include "platform/ecs/RuntimeNames.h"
#include "platform/engine/Behaviour.h"

// On a village walker's template: the state, behaviour and movement components of a walker, and with an
// animation configuration the flipbook filed under the hash of the template's name. Authored as
// {"type": "VillageConverter"}.
class VillageConverter final : public Engine::Behaviour, public Ecs::IConvertToEntity {
public:
    void Convert(Ecs::Entity entity, Ecs::EntityManager& dstManager,
                 Ecs::ConversionContext& conversionSystem) override;

private:
    TAVRIX_HOOKABLE(VillageConverter, "VillageConverter", Engine::Behaviour);
    TAVRIX_HOTFIX(Convert);
};
