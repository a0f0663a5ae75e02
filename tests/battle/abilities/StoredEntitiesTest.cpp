/*
 * Casts four storing abilities, ends each cast in four ways, and checks what is left in the
 * caster's entity storage and which entities still exist. A run lets one frame create and store
 * entities, adds foreign entries to the same storage by hand, ends the cast and compares both
 * groups. Exit and Interrupt go through one more update of the local instance, while Death and
 * Removal hand a copy to the runtime and step the battle.
 */
#include "battle/abilities/StoredEntities.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "tests/battle/abilities/StoredEntityHarness.h"

namespace {

using T = EAbilityTemplateType;
using float2 = Ecs::Math::float2;

// A behaviour that stores what its cast creates, with the numbers that make it create something in the
// entering frame.
struct StoringBehaviour {
    const char* name;
    T type;
    AbilityLevelParams params;
};

// Rows are picked by index through the suite's Range, so a new row runs without other changes.
// Keys 60 and 61 in the third list are templates of the harness; 501 is the id passed to Buff
// before the cast.
const StoringBehaviour kStoring[] = {
    {"AtomSamurai",
     T::AtomSamurai_FinalSkill,
     {{0.0f, 1.0f, 0.0f, 0.5f, 0.5f, 1.0f, 4.0f, 2.0f}, {3}, {60, 0}, {}}},
    {"Ranger",
     T::Ranger_FinalSkill,
     {{0.0f, 1.0f, 0.0f, 0.5f, 1.0f, 0.5f, 0.5f, 3.0f, 2.0f, 0.1f, 0.1f}, {3, 501}, {60, 0}, {}}},
    {"DurativeLink", T::Monster_DurativeLink, {{3.5f, 1.0f, 0.1f, 1.0f}, {2}, {5, 6}, {}}},
    {"RockWarrior",
     T::RockWarrior_FinalSkill,
     {{0.0f, 1.0f, 0.0f, 1.0f, 0.5f, 3.0f, 1.0f, 0.0f, 2.0f, 0.5f, 4.0f}, {501, 1}, {61, 61}, {}}},
};

enum class CastEnd { Exit, Interrupt, Death, Removal };

// The result becomes part of a test name, which may hold only letters, digits and underscores; the
// fallback is reached only by a value outside the enumerators.
const char* CastEndName(CastEnd ending) {
    switch (ending) {
        case CastEnd::Exit:
            return "Exit";
        case CastEnd::Interrupt:
            return "Interrupt";
        case CastEnd::Death:
            return "Death";
        case CastEnd::Removal:
            return "Removal";
    }
    return "?";
}

class StoredEntitiesTest : public StoredEntityHarness,
                           public ::testing::WithParamInterface<std::tuple<int, CastEnd>> {
protected:
    Entity Plain() { return m_battle.Em().CreateEntity(Ecs::Archetype::Of<Ecs::Translation>()); }
    void Store(const StorageData& entry) {
        m_battle.Em().GetBuffer<EntityStorageBuffer>(m_caster).Add({entry});
    }
};

// However the cast ends, the ability clears what it stored: its entries go and their entities with them,
// but a link's target is a unit and stays, and the rolling boulder (index 1) is not the vortices' (index
// 0). Entries of another ability, of a linkage effect with the same id and of another direct source
// stay, with their entities.
TEST_P(StoredEntitiesTest, ClearsOnlyItsOwnEntries) {
    const StoringBehaviour& behaviour = kStoring[std::get<0>(GetParam())];
    const CastEnd ending = std::get<1>(GetParam());
    StoringCaster({0.0f, -6.0f});
    const Entity near = Target({1.0f, -6.0f});
    const Entity far = Target({3.0f, -6.0f});
    Buff(501);
    const AbilitySetting& setting = Setting(70, behaviour.type, behaviour.params);
    AbilityInstance instance = Spelling();
    instance.aimPos = {4.0f, -6.0f};
    Frame(instance, 0.1f);
    // Taken before the hand-made entries go in: Mine filters by source type, id and direct source
    // but not by index, so a boulder stored earlier would be counted here too.
    const std::vector<StorageData> own = Mine();
    ASSERT_FALSE(own.empty());
    const bool links = behaviour.type == T::Monster_DurativeLink;
    if (links) {
        ASSERT_EQ(own.size(), 4u) << "a target and a proof per link";
        EXPECT_EQ(own[0].entity, near);
        EXPECT_EQ(own[1].entity, far);
    }

    const SourceData source = Source(setting);
    const Entity boulder = Plain();
    if (behaviour.type == T::RockWarrior_FinalSkill)
        Store({SourceData{source.fromType, source.id, 1}, boulder, uint8_t(EStorageDirectSrcType::Ability), 0,
               uint8_t(EStorageUseType::CacheEntity)});
    // Each entry departs from the ability's own in one deciding respect: id 71 instead of 70,
    // Linkage as source type, or Linkage as direct source. Clearing that compared fewer fields
    // would take one of them along.
    const std::vector<StorageData> others = {
        {SourceData{uint8_t(EFromType::Ability), 71, 0}, Plain(), uint8_t(EStorageDirectSrcType::Ability), 0,
         uint8_t(EStorageUseType::CacheEntity)},
        {SourceData{uint8_t(EFromType::Linkage), 70, 0}, Plain(), uint8_t(EStorageDirectSrcType::Ability), 0,
         uint8_t(EStorageUseType::LivingProof)},
        {source, Plain(), uint8_t(EStorageDirectSrcType::Linkage), 70, uint8_t(EStorageUseType::CacheEntity)},
    };
    for (const StorageData& other : others)
        Store(other);

    switch (ending) {
        case CastEnd::Exit:
        case CastEnd::Interrupt:
            EndCast(instance, ending == CastEnd::Interrupt);
            break;
        case CastEnd::Death:
        case CastEnd::Removal:
            // The runtime works on a copy, so the local instance is not read after this. The
            // caster entity has to outlast the death, since Storage reads its buffer below.
            ThroughTheRuntime(instance, ending == CastEnd::Removal);
            break;
    }

    // An entity may survive only if the behaviour links and its entry is a CacheEntity one: the
    // four DurativeLink entries split into two surviving targets and two destroyed proofs.
    for (const StorageData& entry : own)
        EXPECT_EQ(Exists(entry.entity), links && entry.useType == uint8_t(EStorageUseType::CacheEntity));
    const std::vector<StorageData> left = Mine();
    if (behaviour.type == T::RockWarrior_FinalSkill) {
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(left[0].entity, boulder);
        EXPECT_TRUE(Exists(boulder));
    } else {
        EXPECT_TRUE(left.empty());
    }
    std::vector<Entity> kept;
    for (const StorageData& entry : Storage())
        if (entry.entity != boulder)
            kept.push_back(entry.entity);
    // Comparing by position also demands that clearing keeps the order of the entries it leaves.
    ASSERT_EQ(kept.size(), others.size());
    for (size_t i = 0; i < others.size(); ++i) {
        EXPECT_EQ(kept[i], others[i].entity);
        EXPECT_TRUE(Exists(others[i].entity));
    }
}

INSTANTIATE_TEST_SUITE_P(StoredEntities, StoredEntitiesTest,
                         ::testing::Combine(::testing::Range(0, int(std::size(kStoring))),
                                            ::testing::Values(CastEnd::Exit, CastEnd::Interrupt,
                                                              CastEnd::Death, CastEnd::Removal)),
                         [](const ::testing::TestParamInfo<std::tuple<int, CastEnd>>& info) {
                             return std::string(kStoring[std::get<0>(info.param)].name) +
                                    CastEndName(std::get<1>(info.param));
                         });

}  // namespace
