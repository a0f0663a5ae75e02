/*
 * Exercises the free helpers that search and trim a unit's buffers, classify abilities, decide
 * what negative effects permit and exchange a property's main element. The buffer tests share one
 * unit entity and work on reinterpreted views of its buffers, so an edit made through a view is
 * seen when the buffer is fetched again. Entities are destroyed through a command buffer and are
 * gone only after its playback. The remaining tests need no entities: they run tables of cases
 * against plain values.
 */
#include "battle/world/ECSExtensions.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "battle/world/ComponentCatalogue.h"
#include "platform/ecs/Blob.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/EntityManager.h"
#include "platform/runtime/Errors.h"
#include "tables/AbilityConfigItem.h"

namespace {

using Ecs::Entity;

// The helpers are called with this local type, so they depend on member names and not on one
// record type. The members here are the ones they read.
struct Setting {
    int32_t id;
    uint8_t abilityType;
    bool canMoveWhenSpell;
};

constexpr uint8_t kAbility = uint8_t(EFromType::Ability);

// By default the source data is empty and the direct id 0; only the tests that match on those pass
// them.
StorageData Stored(EStorageDirectSrcType type, Entity entity, SourceData src = {}, int32_t directId = 0) {
    StorageData data;
    data.directSrcType = uint8_t(type);
    data.entity = entity;
    data.srcData = src;
    data.directId = directId;
    return data;
}

class ECSExtensionsTest : public ::testing::Test {
protected:
    ECSExtensionsTest() {
        // Component types are registered before the first entity and buffer are made, because the
        // buffers added below are of those types.
        RegisterBattleComponents();
        m_unit = m_entities.CreateEntity();
        m_entities.AddBuffer<EntityStorageBuffer>(m_unit);
        m_entities.AddBuffer<DurativeActionBuffer>(m_unit);
    }
    // A view of the unit's own buffer, not a copy: what a test adds through it is what
    // StoredEntities reads later.
    Ecs::DynamicBuffer<StorageData> Storage() {
        return m_entities.GetBuffer<EntityStorageBuffer>(m_unit).Reinterpret<StorageData>();
    }
    // Lists the entities in buffer order, so one comparison covers both which records survived and
    // how they are arranged.
    std::vector<Entity> StoredEntities() {
        std::vector<Entity> result;
        for (const StorageData& d : Storage().AsSpan())
            result.push_back(d.entity);
        return result;
    }

    Ecs::EntityManager m_entities = Ecs::EntityManager::Create();
    Entity m_unit;
};

TEST_F(ECSExtensionsTest, StorageIndexOfComparesTheEntityIndexOnly) {
    const auto storage = Storage();
    storage.Add(Stored(EStorageDirectSrcType::Buff, Entity{5, 1}));
    storage.Add(Stored(EStorageDirectSrcType::Ability, Entity{5, 1}));
    storage.Add(Stored(EStorageDirectSrcType::Ability, Entity{5, 2}));
    // Entry 0 has the right index but the wrong type. Entries 1 and 2 both match although neither
    // has version 9, and the first of them is returned.
    EXPECT_EQ(ECSExtensions::IndexOf(storage, EStorageDirectSrcType::Ability, Entity{5, 9}), 1);
    // The entity is stored, but not under this type; -1 stands for no match.
    EXPECT_EQ(ECSExtensions::IndexOf(storage, EStorageDirectSrcType::Linkage, Entity{5, 1}), -1);
}

TEST_F(ECSExtensionsTest, RemoveKeepsTheOrderOfTheRest) {
    const auto storage = Storage();
    // Odd numbers become Linkage and even ones Buff, so the records to remove alternate with those
    // that stay. Filling a gap with the last record would disturb the expected order 2, 4, 6.
    for (int i = 1; i <= 6; ++i)
        storage.Add(
            Stored(i % 2 ? EStorageDirectSrcType::Linkage : EStorageDirectSrcType::Buff, Entity{i, 1}));
    ECSExtensions::Remove(storage, EStorageDirectSrcType::Linkage);
    EXPECT_EQ(StoredEntities(), (std::vector<Entity>{{2, 1}, {4, 1}, {6, 1}}));
}

TEST_F(ECSExtensionsTest, RemoveAndDestroyAndClearMySummon) {
    const Entity a = m_entities.CreateEntity();
    const Entity b = m_entities.CreateEntity();
    const Entity c = m_entities.CreateEntity();
    const Entity d = m_entities.CreateEntity();
    const auto storage = Storage();
    // The source data reads type, id, instance index. a and b are two instances of ability 7, c
    // belongs to ability 8, and d has the same source as a but is stored as durative damage with
    // direct id 3.
    storage.Add(Stored(EStorageDirectSrcType::Ability, a, {kAbility, 7, 1}));
    storage.Add(Stored(EStorageDirectSrcType::Ability, b, {kAbility, 7, 2}));
    storage.Add(Stored(EStorageDirectSrcType::Ability, c, {kAbility, 8, 1}));
    storage.Add(Stored(EStorageDirectSrcType::DurativeDamage, d, {kAbility, 7, 1}, 3));

    // With an index only that instance's summons go; the durative record is no summon.
    Ecs::CommandBuffer ecb = Ecs::CommandBuffer::Create();
    ECSExtensions::ClearMySummon(storage, Setting{7, 0, false}, uint8_t(1), ecb);
    // Destruction is only recorded in ecb until now; playback is what makes the entity cease to
    // exist.
    ecb.Playback(m_entities);
    EXPECT_EQ(StoredEntities(), (std::vector<Entity>{b, c, d}));
    EXPECT_FALSE(m_entities.Exists(a));

    // A fresh buffer for the second round, this time through the parallel writer, whose calls take
    // a sort key as well; 0 is used for both.
    ecb = Ecs::CommandBuffer::Create();
    auto writer = ecb.AsParallelWriter();
    // Without an index every remaining summon of ability 7 goes, which is b here. d has the same
    // source but another storage type and is left for the next call.
    ECSExtensions::ClearMySummon(storage, Setting{7, 0, false}, writer, 0);
    // Matches on the storage type and direct id 3, not on the source data, and so takes d.
    ECSExtensions::RemoveAndDestroy(storage, uint8_t(EStorageDirectSrcType::DurativeDamage), 3, writer, 0);
    ecb.Playback(m_entities);
    EXPECT_EQ(StoredEntities(), std::vector<Entity>{c});
    EXPECT_FALSE(m_entities.Exists(b));
    EXPECT_FALSE(m_entities.Exists(d));
    EXPECT_TRUE(m_entities.Exists(c));
}

TEST_F(ECSExtensionsTest, DurativeSearchesAndAnyTrigger) {
    const auto actions = m_entities.GetBuffer<DurativeActionBuffer>(m_unit).Reinterpret<DurativeActionData>();
    // Two records with the same source: one has triggered but is completed, the other is open and
    // has not triggered.
    DurativeActionData completed;
    completed.srcData = {kAbility, 4, 0};
    completed.isTrigger = true;
    completed.completed = true;
    DurativeActionData quiet;
    quiet.srcData = {kAbility, 4, 0};
    actions.Add(completed);
    actions.Add(quiet);
    // The open record at 1 is the answer, not the completed one at 0.
    EXPECT_EQ(ECSExtensions::IndexOf(actions, kAbility, 4), 1);
    EXPECT_EQ(ECSExtensions::IndexOf(actions, kAbility, 5), -1);
    // A trigger on a completed record doesn't count, and the open record has none.
    EXPECT_FALSE(ECSExtensions::AnyTrigger(actions, kAbility, 4));
    DurativeActionData firing = quiet;
    firing.isTrigger = true;
    // Placed at the front, so the trigger must be found even though records without a live one
    // follow it.
    actions.Insert(0, firing);
    EXPECT_TRUE(ECSExtensions::AnyTrigger(actions, kAbility, 4));
    // The source type must match as well; id 4 alone is not enough.
    EXPECT_FALSE(ECSExtensions::AnyTrigger(actions, uint8_t(EFromType::Linkage), 4));
}

TEST_F(ECSExtensionsTest, ShieldAndFloatSearches) {
    m_entities.AddBuffer<ShieldBuffer>(m_unit);
    m_entities.AddBuffer<FloatDataBuffer>(m_unit);
    const auto shields = m_entities.GetBuffer<ShieldBuffer>(m_unit).Reinterpret<ShieldData>();
    // All three shields have id 3, so the source type decides. The two Item shields are alike,
    // which makes the search direction visible: 1 from the front, 2 from the back.
    shields.Add({3, uint8_t(EShieldAddSrcType::Buff), 10.0f});
    shields.Add({3, uint8_t(EShieldAddSrcType::Item), 5.0f});
    shields.Add({3, uint8_t(EShieldAddSrcType::Item), 5.0f});
    EXPECT_EQ(ECSExtensions::IndexOf(shields, uint8_t(EShieldAddSrcType::Item), 3), 1);  // from the start
    const auto floats = m_entities.GetBuffer<FloatDataBuffer>(m_unit).Reinterpret<FloatData>();
    // Same ability, instance indices 0 and 1. A search by setting has only the id to go by, so
    // both match and the later record is returned.
    floats.Add({{kAbility, 6, 0}, 1.0f});
    floats.Add({{kAbility, 6, 1}, 2.0f});
    EXPECT_EQ(ECSExtensions::IndexOf(floats, Setting{6, 0, false}), 1);  // from the end
    EXPECT_EQ(ECSExtensions::IndexOf(floats, Setting{9, 0, false}), -1);
}

TEST(ECSExtensionsChecksTest, AbilityTypesAndLevels) {
    struct Case {
        EAbilityType type;
        bool basic, final, captain, hasLevel;
        uint8_t level;  // of the levels (3, 8)
    };
    // Of the level pair, BasicAttack uses the first and FinalAbility the second. BasicAttackEx
    // counts as a basic attack yet takes its level from the second, 8. Types without a level get
    // 0.
    const Case cases[] = {{EAbilityType::BasicAttack, true, false, false, true, 3},
                          {EAbilityType::FinalAbility, false, true, false, true, 8},
                          {EAbilityType::BasicAttackEx, true, false, false, true, 8},
                          {EAbilityType::CaptainAbility, false, false, true, false, 0},
                          {EAbilityType::Other, false, false, false, false, 0}};
    for (const Case& c : cases) {
        const Setting setting{1, uint8_t(c.type), false};
        EXPECT_EQ(ECSExtensions::IsBasicAttack(setting), c.basic) << int(c.type);
        EXPECT_EQ(ECSExtensions::IsFinalAbility(setting), c.final) << int(c.type);
        EXPECT_EQ(ECSExtensions::IsCaptainAbility(setting), c.captain) << int(c.type);
        EXPECT_EQ(ECSExtensions::HasLevel(setting), c.hasLevel) << int(c.type);
        EXPECT_EQ(ECSExtensions::GetLevel(Ecs::Math::int2(3, 8), c.type), c.level) << int(c.type);
        Config::AbilityConfigItem row;
        row.ability_type = int32_t(c.type);
        // TypeOf turns a table row's integer type into the enumeration, so the checks also work on
        // rows that have no setting.
        EXPECT_EQ(ECSExtensions::IsBasicAttack(ECSExtensions::TypeOf(row)), c.basic);
    }
}

TEST(ECSExtensionsChecksTest, NegativeEffectsDecideWhatMayBeCast) {
    struct Case {
        const char* what;
        uint8_t silent, stun, taunt, tie;
        bool basic, basicEx, final, other;
    };
    // Stun forbids everything. Tie forbids all but the final ability, while silence and taunt
    // leave only the basic attacks. Effects add up: tied and silenced together permit nothing,
    // though neither does that alone.
    const Case cases[] = {{"free", 0, 0, 0, 0, true, true, true, true},
                          {"stunned", 0, 1, 0, 0, false, false, false, false},
                          {"tied", 0, 0, 0, 1, false, false, true, false},
                          {"silenced", 1, 0, 0, 0, true, true, false, false},
                          {"taunted", 0, 0, 2, 0, true, true, false, false},
                          {"tied and silenced", 1, 0, 0, 1, false, false, false, false}};
    for (const Case& c : cases) {
        NegativeEffectComp effects;
        effects.silentMask = c.silent;
        effects.stunMask = c.stun;
        // The taunt case uses mask 2, not 1, so any set bit has to count as active.
        effects.tauntMask = c.taunt;
        effects.tieMask = c.tie;
        EXPECT_EQ(ECSExtensions::CanSpellWithNegativeEffect(EAbilityType::BasicAttack, effects), c.basic)
            << c.what;
        EXPECT_EQ(ECSExtensions::CanSpellWithNegativeEffect(EAbilityType::BasicAttackEx, effects), c.basicEx)
            << c.what;
        EXPECT_EQ(ECSExtensions::CanSpellWithNegativeEffect(EAbilityType::FinalAbility, effects), c.final)
            << c.what;
        EXPECT_EQ(ECSExtensions::CanSpellWithNegativeEffect(EAbilityType::Other, effects), c.other) << c.what;
        // A spell that may move on is never broken off; one that may not is, exactly when it can't be cast.
        const Setting moving{1, uint8_t(EAbilityType::Other), true};
        const Setting rooted{1, uint8_t(EAbilityType::Other), false};
        EXPECT_FALSE(ECSExtensions::CheckForceStopWithNegativeEffect(moving, effects)) << c.what;
        EXPECT_EQ(ECSExtensions::CheckForceStopWithNegativeEffect(rooted, effects), !c.other) << c.what;
    }
}

TEST(ECSExtensionsChecksTest, AimDirection) {
    AbilityInstance instance;
    instance.aimPos = {3.0f, 4.0f};
    const BaseComponentData data;
    // From the origin to (3, 4) is 5 units, so the direction is (3 / 5, 4 / 5).
    EXPECT_EQ(ECSExtensions::GetAimDir(instance, {0.0f, 0.0f}, data), Ecs::Math::float2(0.6f, 0.8f));
    // With the aim point on the caster the difference has no length and can't be normalised; with
    // default data the answer is (1, 0).
    EXPECT_EQ(ECSExtensions::GetAimDir(instance, {3.0f, 4.0f}, data), Ecs::Math::float2(1.0f, 0.0f));
}

// Damage bonus n, power 10n and resistance 100n for element n, so a moved value shows where it came from.
Property Elemental(uint8_t elementType) {
    Property p;
    p.elementType = elementType;
    // Belongs to no element, so it shows that the other fields come through unchanged.
    p.attackDamage = 7.0f;
    p.elementDamage_Water = 1.0f, p.elementDamage_Fire = 2.0f, p.elementDamage_Storm = 3.0f;
    p.elementDamage_Light = 4.0f, p.elementDamage_Dark = 5.0f;
    p.elementPower_Water = 10.0f, p.elementPower_Fire = 20.0f, p.elementPower_Storm = 30.0f;
    p.elementPower_Light = 40.0f, p.elementPower_Dark = 50.0f;
    p.elementResist_Water = 100.0f, p.elementResist_Fire = 200.0f, p.elementResist_Storm = 300.0f;
    p.elementResist_Light = 400.0f, p.elementResist_Dark = 500.0f;
    return p;
}

using Five = std::array<float, 5>;
// Order is Water, Fire, Storm, Light, Dark here and in the two functions below; the expected lists
// of the cases rely on it.
Five Damages(const Property& p) {
    return {p.elementDamage_Water, p.elementDamage_Fire, p.elementDamage_Storm, p.elementDamage_Light,
            p.elementDamage_Dark};
}
Five Powers(const Property& p) {
    return {p.elementPower_Water, p.elementPower_Fire, p.elementPower_Storm, p.elementPower_Light,
            p.elementPower_Dark};
}
Five Resists(const Property& p) {
    return {p.elementResist_Water, p.elementResist_Fire, p.elementResist_Storm, p.elementResist_Light,
            p.elementResist_Dark};
}

// The bonuses of the two elements are exchanged, not copied. Water to Dark turns {1, 2, 3, 4, 5}
// into {5, 2, 3, 4, 1}: Dark now has Water's 1 and Water has Dark's 5. Powers and resistances stay
// with their elements.
TEST(ECSExtensionsElementTest, NewMainElementTakesTheOldOnesDamageBonus) {
    using E = EElementType;
    const struct Case {
        E from, to;
        Five damages;
    } cases[] = {
        {E::Water, E::Dark, {5, 2, 3, 4, 1}},
        {E::Fire, E::Storm, {1, 3, 2, 4, 5}},
        {E::Light, E::Water, {4, 2, 3, 1, 5}},
        {E::Storm, E::Storm, {1, 2, 3, 4, 5}},  // equal: unchanged
    };
    Ecs::BlobStore store;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.to));
        const Property given = Elemental(uint8_t(c.from));
        PropertyComp comp;
        // The base record gets element type 9, which no case uses, so a result taken from it
        // instead of finalProperty would stand out.
        comp.rawPropertyRef =
            store.Create<Property>([](Ecs::BlobBuilder&, Property& p) { p = Elemental(9); });
        comp.finalProperty = given;
        // Both overloads must agree: one is given the property itself, the other the component and
        // works from its finalProperty.
        const Property results[] = {ECSExtensions::ReplaceMainElementProp(given, c.to),
                                    ECSExtensions::ReplaceMainElementProp(comp, c.to)};
        for (const Property& result : results) {
            EXPECT_EQ(result.elementType, uint8_t(c.to));
            EXPECT_EQ(Damages(result), c.damages);
            EXPECT_EQ(Powers(result), Powers(given));
            EXPECT_EQ(Resists(result), Resists(given));
            EXPECT_EQ(result.attackDamage, 7.0f);
        }
        // The inputs are copied from, never changed; the base record is not consulted.
        EXPECT_EQ(Damages(comp.finalProperty), Damages(given));
        EXPECT_EQ(comp.finalProperty.elementType, uint8_t(c.from));
        EXPECT_EQ(comp.rawPropertyRef->elementType, 9);
        EXPECT_EQ(Damages(comp.rawPropertyRef.Value()), Damages(given));
    }
}

// The current and the new element must both lie in Water to Dark. The message ends with the
// offending value, as a number, or as the name for COUNT. The range test applies even when both
// are equal, so 0 to 0 fails rather than returning the property unchanged.
TEST(ECSExtensionsElementTest, ElementOutsideWaterToDarkIsAnArgumentError) {
    using E = EElementType;
    const struct Case {
        uint8_t from;
        E to;
        const char* message;
    } cases[] = {
        {0, E::Water, "未知参数: 0"},             // no current element
        {uint8_t(E::Fire), E(0), "未知参数: 0"},  // no new element
        {uint8_t(E::Dark), E::COUNT, "未知参数: __COUNT__"},
        {200, E::Dark, "未知参数: 200"},
        {0, E(0), "未知参数: 0"},  // equal, yet still not an element
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        PropertyComp comp;
        comp.finalProperty = Elemental(c.from);
        const std::function<Property()> calls[] = {
            [&] { return ECSExtensions::ReplaceMainElementProp(comp.finalProperty, c.to); },
            [&] { return ECSExtensions::ReplaceMainElementProp(comp, c.to); },
        };
        for (const auto& call : calls) {
            // Caught by hand because the message is compared too, which EXPECT_THROW alone can't
            // do.
            try {
                call();
                ADD_FAILURE() << "no error";
            } catch (const Runtime::ArgumentException& error) {
                EXPECT_STREQ(error.what(), c.message);
            }
        }
        // A failed call leaves the component as it was, with no bonus half exchanged.
        EXPECT_EQ(comp.finalProperty.elementType, c.from);
        EXPECT_EQ(Damages(comp.finalProperty), (Five{1, 2, 3, 4, 5}));
    }
}

}  // namespace
