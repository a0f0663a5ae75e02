/*
 * Pins the numeric values of the battle enums at compile time and checks at run time that flag
 * values combine and separate as bits. The static assertions sample names along the numbering, so
 * an enumerator inserted before one of them shifts its value and stops the build.
 */
#include "battle/world/BattleEnums.h"

#include <gtest/gtest.h>

// The tables store these numbers, so a shifted value silently changes what a row means; checked
// where this file compiles.
static_assert(static_cast<int>(EAbilityTemplateType::DarkKnight_BasicAttack) == 1);
static_assert(static_cast<int>(EAbilityTemplateType::FrozenWarrior_BasicAttack) == 16);
static_assert(static_cast<int>(EAbilityTemplateType::Ruffina_BasicAttack) == 36);
static_assert(static_cast<int>(EAbilityTemplateType::Ruffian_FinalSkill) == 37);
static_assert(static_cast<int>(EAbilityTemplateType::WindSeeker_BasicAttack) == 80);
static_assert(static_cast<int>(EAbilityTemplateType::Palmer_FinalSkill) == 86);
// Goes from number to name, the direction in which a stored row is read.
static_assert(static_cast<EAbilityTemplateType>(1001) == EAbilityTemplateType::Monster_LockAttack);
static_assert(static_cast<int>(EAbilityTemplateType::Monster_CircleAttack) == 1016);
static_assert(static_cast<int>(EAbilityTemplateType::Monster_DurativeLink) == 1021);

namespace {

TEST(BattleEnumsTest, FlagValuesCombine) {
    // 3 is 1 + 2, the two lowest bits, so both flags are found in it and a third is not.
    const auto act = static_cast<EAbilityActType>(3);
    EXPECT_TRUE(HasFlag(act, EAbilityActType::Damage));
    EXPECT_TRUE(HasFlag(act, EAbilityActType::Heal));
    EXPECT_FALSE(HasFlag(act, EAbilityActType::Movement));
    EXPECT_EQ(EAbilityActType::Damage | EAbilityActType::Heal, act);

    // 36 is 32 + 4, so exactly two bits are set.
    const auto buff = static_cast<EBuffEffect>(36);
    EXPECT_EQ(buff, EBuffEffect::Property | EBuffEffect::Stun);
    EXPECT_TRUE(HasFlag(buff, EBuffEffect::Stun));
    EXPECT_FALSE(HasFlag(buff, EBuffEffect::Taunt));
    EXPECT_EQ(buff & EBuffEffect::Tie, EBuffEffect::None);
}

}  // namespace
