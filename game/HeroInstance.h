#pragma once

#include <memory>

#include "game/HeroRelativeData.h"
#include "hotupdate/hook/HookSlot.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/RuntimeNames.h"
#include "tables/RoleInfoConfigWrapper.h"

namespace Manager {

// A hero of the roster and its unit in the running battle.
class HeroInstance {
public:
    HeroInstance(std::shared_ptr<HeroRelativeData> relativeData, Ecs::Entity entity);

    Ecs::Entity entity;
    std::shared_ptr<const Config::RoleInfoConfigWrapper> heroInfo;
    std::shared_ptr<HeroRelativeData> relativeData;

private:
    TAVRIX_HOOKABLE(HeroInstance, "Manager.HeroInstance");
    TAVRIX_HOTFIX_CTOR(std::shared_ptr<HeroRelativeData>, Ecs::Entity);
};

}  // namespace Manager
