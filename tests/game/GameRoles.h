/*
 * Builds role and hero records in memory, so a test needs no role table for them. Role joins the
 * two config parts by hand into a wrapper, and Hero turns such a record into an owned hero.
 */
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "game/HeroRelativeData.h"
#include "tables/RoleConfigItem.h"
#include "tables/RoleInfoConfigItem.h"
#include "tables/RoleInfoConfigWrapper.h"

namespace GameTesting {

// A joined role record with what the hero records read of it.
inline std::shared_ptr<Config::RoleInfoConfigWrapper> Role(
    int id, int quality = 1, ERoleVocation vocation = ERoleVocation::Tank,
    EElementType element = EElementType::Fire, std::vector<std::vector<int32_t>> teamEffect = {}) {
    // Only quality and team_effect are filled in the two config parts; other columns keep their
    // defaults, so a test that reads more has to set it on the result.
    auto info = std::make_shared<Config::RoleInfoConfigItem>();
    info->quality = quality;
    auto role = std::make_shared<Config::RoleConfigItem>();
    role->team_effect = std::move(teamEffect);
    auto wrapper = std::make_shared<Config::RoleInfoConfigWrapper>();
    wrapper->id = id;
    wrapper->m_infoConfig = info;
    wrapper->m_roleConfig = role;
    wrapper->m_vocation = vocation;
    wrapper->m_elementType = element;
    return wrapper;
}

// An owned hero at that level and star.
inline std::shared_ptr<Manager::HeroRelativeData> Hero(std::shared_ptr<Config::RoleInfoConfigWrapper> role,
                                                       uint32_t level = 1, uint8_t star = 0) {
    auto hero = std::make_shared<Manager::HeroRelativeData>(std::move(role));
    hero->SetIsValid(true);
    hero->SetLevel(level);
    hero->SetStar(star);
    return hero;
}

}  // namespace GameTesting
