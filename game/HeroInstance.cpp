/*
 * Ties roster data to a battle unit; heroInfo is read from data before relativeData takes it over.
 */
#include "game/HeroInstance.h"

#include <utility>

namespace Manager {

HeroInstance::HeroInstance(std::shared_ptr<HeroRelativeData> data, Ecs::Entity unit)
    : entity(unit), heroInfo(data->m_heroInfo), relativeData(std::move(data)) {
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this, relativeData, entity);
    }
}

}  // namespace Manager
