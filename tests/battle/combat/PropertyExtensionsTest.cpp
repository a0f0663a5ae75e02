/*
 * Checks the mapping between property kinds, addition kinds and the record fields that hold their
 * values, then the sums and searches built on it. Values go in through GetValueRef by kind and
 * come back both through GetValue and through the named field, so a kind tied to the wrong field
 * shows up on one side or the other. AddProperty relies on the same lookup, which is why a bad
 * kind inside an addition raises under the name GetValueRef. The buffer search at the end needs
 * the battle components registered before it uses an entity manager.
 */
#include "battle/combat/PropertyExtensions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/world/ComponentCatalogue.h"
#include "platform/ecs/EntityManager.h"
#include "platform/runtime/Errors.h"

namespace {

using P = EPropertyType;
using A = EPropertyAddType;

// The writes all finish before the first read. With one loop doing both, kinds 10 and 11 could
// land on the same field and each would still read back its own number.
TEST(PropertyExtensionsTest, EveryPropertyKindReachesItsOwnNamedField) {
    Property property;
    // These bounds are the kinds that hold a float. ElementType, Invalid and COUNT lie outside
    // them and raise, as a later test shows.
    for (int t = 2; t <= 56; ++t) {
        PropertyExtensions::GetValueRef(property, P(t)) = float(t);
    }
    for (int t = 2; t <= 56; ++t) {
        EXPECT_EQ(PropertyExtensions::GetValue(property, P(t)), float(t)) << t;  // no two kinds share a field
    }
    // The two kinds whose record place differs from their number, and some of the families.
    EXPECT_EQ(property.absEnergyRegenPercent, 56.0f);
    EXPECT_EQ(property.absAttackSpeedPower, 55.0f);
    EXPECT_EQ(property.energyRegen, 10.0f);
    EXPECT_EQ(property.attackDamage, 11.0f);
    EXPECT_EQ(property.elementDamage_Water, 21.0f);
    EXPECT_EQ(property.elementResist_Dark, 35.0f);
    EXPECT_EQ(property.speed, 51.0f);
    EXPECT_EQ(property.amplifyDamagePercent, 54.0f);
    // No kind in the loop reaches elementType, so it must still hold its starting value. A write
    // that strayed onto it would show here.
    EXPECT_EQ(property.elementType, 0);
}

TEST(PropertyExtensionsTest, EveryAdditionKindReachesItsOwnNamedField) {
    PropertyAdd add;
    // A value other than zero, so that a kind wrongly mapped onto the source, or a reset of it, is
    // noticed by the last check.
    add.srcType = 7;
    // Additions start at 1, not 2, and a percentage has a kind of its own: MaxLifePercent is 2 and
    // lands in maxLifePercent.
    for (int t = 1; t <= 69; ++t) {
        PropertyExtensions::GetValueRef(add, A(t)) = float(t);
    }
    for (int t = 1; t <= 69; ++t) {
        EXPECT_EQ(PropertyExtensions::GetValue(add, A(t)), float(t)) << t;
    }
    EXPECT_EQ(add.maxLifePercent, 2.0f);
    EXPECT_EQ(add.absEnergyRegenPercent, 67.0f);
    EXPECT_EQ(add.absAttackSpeedPower, 66.0f);
    EXPECT_EQ(add.elementDamage_WaterPercent, 25.0f);
    EXPECT_EQ(add.elementDamage, 44.0f);
    EXPECT_EQ(add.speedPercent, 62.0f);
    EXPECT_EQ(add.randomElementDamagePercent, 69.0f);
    EXPECT_EQ(add.srcType, 7);
}

// Each row gives a property, its fixed addition and its percentage addition. Invalid in the last
// column means that the property has no percentage addition, which is an ordinary answer and not
// an error.
TEST(PropertyExtensionsTest, AdditionKindsOfEachProperty) {
    const struct {
        P property;
        A fixed;
        A percent;
    } cases[] = {
        {P::MaxLife, A::MaxLife, A::MaxLifePercent},
        {P::LifeRegen, A::LifeRegen, A::Invalid},
        {P::MaxEnergy, A::MaxEnergy, A::Invalid},
        {P::EnergyRegen, A::EnergyRegen, A::EnergyRegenPercent},
        {P::AttackDamage, A::AttackDamage, A::AttackDamagePercent},
        {P::AbilityPower, A::AbilityPower, A::Invalid},
        {P::Defence, A::Defence, A::DefencePercent},
        {P::DamageResist, A::DamageResist, A::Invalid},
        {P::ShieldPower, A::ShieldPower, A::Invalid},
        {P::ElementDamage_Water, A::ElementDamage_Water, A::ElementDamage_WaterPercent},
        {P::ElementDamage_Dark, A::ElementDamage_Dark, A::ElementDamage_DarkPercent},
        {P::ElementPower_Fire, A::ElementPower_Fire, A::Invalid},
        {P::ElementResist_Light, A::ElementResist_Light, A::Invalid},
        {P::DamageCritChance, A::DamageCritChance, A::Invalid},
        {P::Speed, A::Speed, A::SpeedPercent},
        {P::SummonDurationPower, A::SummonDurationPower, A::Invalid},
        {P::AbsAttackSpeedPower, A::AbsAttackSpeedPower, A::Invalid},
        {P::AbsEnergyRegenPercent, A::AbsEnergyRegenPercent, A::Invalid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(EnumName(c.property)));
        EXPECT_EQ(PropertyExtensions::GetPropertyAddType(c.property), c.fixed);
        EXPECT_EQ(PropertyExtensions::GetPercentPropertyAddType(c.property), c.percent);
        // The way back is checked from the fixed kind only, because a percentage kind such as
        // MaxLifePercent makes GetPropertyType raise.
        EXPECT_EQ(PropertyExtensions::GetPropertyType(c.fixed), c.property);
    }
    // Going there and back for the whole range proves that no two properties share a fixed
    // addition kind. If two did, one of them would come back as the other.
    for (int t = 2; t <= 56; ++t) {
        EXPECT_EQ(PropertyExtensions::GetPropertyType(PropertyExtensions::GetPropertyAddType(P(t))), P(t));
    }
    // The percentage lookup answers Invalid for kinds it has no entry for, while
    // GetPropertyAddType raises for the same ElementType.
    EXPECT_EQ(PropertyExtensions::GetPercentPropertyAddType(P::ElementType), A::Invalid);
    EXPECT_EQ(PropertyExtensions::GetPercentPropertyAddType(P::COMMON_ELEMENT_DAMAGE), A::Invalid);
}

// Each message is made of the method, the enum type and the name of the kind. A number without a
// name, such as 100, is printed as digits, and COUNT appears as _COUNT_, so the text follows
// EnumName and not the C++ spelling.
TEST(PropertyExtensionsTest, KindsOutOfRangeRaiseWithTheirNames) {
    Property property;
    PropertyAdd add;
    const struct {
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {[&] { PropertyExtensions::GetValue(property, P::ElementType); },
         "GetValue EPropertyType 未知参数: ElementType"},
        {[&] { PropertyExtensions::GetValueRef(property, P::Invalid); },
         "GetValueRef EPropertyType 未知参数: Invalid"},
        {[&] { PropertyExtensions::GetValue(property, P::COUNT); },
         "GetValue EPropertyType 未知参数: _COUNT_"},
        {[&] { PropertyExtensions::GetValue(property, P::COMMON_ELEMENT_DAMAGE); },
         "GetValue EPropertyType 未知参数: _COMMON_ELEMENT_DAMAGE"},
        {[&] { PropertyExtensions::GetValue(property, P(100)); }, "GetValue EPropertyType 未知参数: 100"},
        {[&] { PropertyExtensions::GetValue(add, A::Invalid); },
         "GetValue EPropertyAddType 未知参数: Invalid"},
        {[&] { PropertyExtensions::GetValueRef(add, A::COUNT); },
         "GetValueRef EPropertyAddType 未知参数: _COUNT_"},
        {[&] { PropertyExtensions::GetPropertyAddType(P::ElementType); },
         "GetPropertyAddType EPropertyType 未知参数: ElementType"},
        {[&] { PropertyExtensions::GetPropertyType(A::MaxLifePercent); },
         "GetPropertyType EPropertyAddType 未知参数: MaxLifePercent"},
        {[&] { PropertyExtensions::GetPropertyType(A::ElementDamage); },
         "GetPropertyType EPropertyAddType 未知参数: ElementDamage"},
        {[&] { PropertyExtensions::GetPropertyType(A::SpeedPercent); },
         "GetPropertyType EPropertyAddType 未知参数: SpeedPercent"},
        {[&] { PropertyExtensions::GetPropertyType(A::RandomElementDamage); },
         "GetPropertyType EPropertyAddType 未知参数: RandomElementDamage"},
        {[&] {
             // The third value, 0, is the Invalid addition kind. AddProperty does not check it
             // itself, so the error carries the name of GetValueRef.
             PropertyExtensions::AddProperty(add, PropertyAddSingle{1, 5, 0, 1.0f, false});
         },
         "GetValueRef EPropertyAddType 未知参数: Invalid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // EXPECT_THROW would check only the type, and the text matters here too. A call that
        // returns normally reaches ADD_FAILURE instead of passing unnoticed.
        try {
            c.call();
            ADD_FAILURE() << "no error";
        } catch (const Runtime::ArgumentException& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

// AddProperty changes its first argument and also returns the result, so both are checked after
// the first call. The amounts are exact in binary, which allows EXPECT_EQ on floats.
TEST(PropertyExtensionsTest, AdditionsSumInPlaceAndKeepTheReceiversSource) {
    PropertyAdd add;
    add.srcType = uint8_t(EPropertyAddSrcType::ItemSystem);
    // Level 3 of 2.5 attack adds 7.5.
    const PropertyAdd copy =
        PropertyExtensions::AddProperty(add, 3u, SimplePropertyAddSingle{uint8_t(A::AttackDamage), 2.5f});
    EXPECT_EQ(add.attackDamage, 7.5f);
    EXPECT_EQ(copy.attackDamage, 7.5f);
    // The flag set to true does not turn this into a multiplication: 0.25 and 0.5 are summed to
    // 0.75. The flag only shows its effect in the property formulas.
    PropertyExtensions::AddProperty(add, PropertyAddSingle{1, 9, uint8_t(A::DefencePercent), 0.25f, true});
    PropertyExtensions::AddProperty(add, SimplePropertyAddSingle{uint8_t(A::DefencePercent), 0.5f});
    EXPECT_EQ(add.defencePercent, 0.75f);

    PropertyAdd other;
    other.srcType = uint8_t(EPropertyAddSrcType::Gm);
    other.attackDamage = 1.0f;
    other.randomElementDamagePercent = 4.0f;
    // Adding a whole record sums field by field, 7.5 + 1 = 8.5 for attack, but the source of the
    // added record is dropped.
    PropertyExtensions::AddProperty(add, other);
    EXPECT_EQ(add.attackDamage, 8.5f);
    EXPECT_EQ(add.randomElementDamagePercent, 4.0f);
    EXPECT_EQ(add.srcType, uint8_t(EPropertyAddSrcType::ItemSystem));

    // Reset clears the amounts and leaves the source, so a record can be filled again for the same
    // system.
    PropertyExtensions::Reset(add);
    EXPECT_EQ(add.attackDamage, 0.0f);
    EXPECT_EQ(add.defencePercent, 0.0f);
    EXPECT_EQ(add.randomElementDamagePercent, 0.0f);
    EXPECT_EQ(add.srcType, uint8_t(EPropertyAddSrcType::ItemSystem));
}

TEST(PropertyExtensionsTest, IndexOfFindsTheLastMatch) {
    RegisterBattleComponents();
    Ecs::EntityManager entities = Ecs::EntityManager::Create();
    const Ecs::Entity unit = entities.CreateEntity();
    auto adds = entities.AddBuffer<PropertyAddBuffer>(unit);
    // Source 1 is stored at indexes 0 and 2, so a search that stopped at the first match would
    // answer 0 instead of 2.
    for (uint8_t source : {1, 2, 1}) {
        PropertyAdd add;
        add.srcType = source;
        adds.Add({add});
    }
    EXPECT_EQ(PropertyExtensions::IndexOf(adds, 1), 2);
    EXPECT_EQ(PropertyExtensions::IndexOf(adds, 2), 1);
    EXPECT_EQ(PropertyExtensions::IndexOf(adds, 3), -1);

    auto singles = entities.AddBuffer<PropertyAddSingleBuffer>(unit);
    // A single addition is found by source and id together. The first and third entries share 1
    // and 101 but differ in kind, 12 and 13, and the answer is still the later one, so the kind
    // plays no part.
    singles.Add({PropertyAddSingle{1, 101, 12, 1.0f, false}});
    singles.Add({PropertyAddSingle{2, 101, 12, 1.0f, false}});
    singles.Add({PropertyAddSingle{1, 101, 13, 1.0f, false}});
    EXPECT_EQ(PropertyExtensions::IndexOf(singles, 1, 101), 2);
    EXPECT_EQ(PropertyExtensions::IndexOf(singles, 2, 101), 1);
    EXPECT_EQ(PropertyExtensions::IndexOf(singles, 1, 102), -1);
}

}  // namespace
