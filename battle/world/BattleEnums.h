/*
 * Fixes the numeric codes by which table records name ability, buff, item and monster kinds, so
 * renumbering an entry changes the meaning of stored data. Two of the enumerations,
 * EAbilityActType and EBuffEffect, are bit sets: the concept BattleFlagEnum admits just these to
 * the operators and HasFlag at the end. The others hold one value at a time and are compared for
 * equality, even where their numbers happen to be 1 and 2.
 */
#pragma once

#include <cstdint>
#include <type_traits>

#include "tables/TableEnums.h"

// Enumerations whose numbers are written in the static tables; the underlying types are the widths the
// records keep; those the tables read themselves live in tables/TableEnums.h. COUNT stands for the
// system's __COUNT__ (one past the last kind), which C++ reserves.

enum class EAbilityType : uint32_t {
    // Zero is a real kind here, so a zeroed record reads as a basic attack, not as unset.
    BasicAttack = 0,
    FinalAbility = 1,
    BasicAttackEx = 2,
    CaptainAbility = 3,
    Other = 4
};

// Each value is its own bit, so one ability can have several: Damage | Support is 1 | 16 = 17.
enum class EAbilityActType : uint8_t { Damage = 1, Heal = 2, Movement = 4, Blink = 8, Support = 16 };

// Not a bit set: the operators below reject it, so Friend and Enemy cannot be combined into one
// value.
enum class EAbilitySpellTarget : uint8_t { None = 0, Friend = 1, Enemy = 2 };

// Plain numbers: 3 is a condition of its own, not 1 and 2 together. Zero names no condition.
enum class EAbilitySpellCondition : uint8_t {
    NearestTarget = 1,
    InjuredTarget = 2,
    InjuredTarget_IgnoreSelf = 3,
    Crowded = 4
};

// The eight effects use all eight bits of uint8_t, so a ninth needs a wider type and a matching
// record width. A buff that damages and stuns holds 1 | 32 = 33.
enum class EBuffEffect : uint8_t {
    None = 0,
    Damage = 1,
    Heal = 2,
    Property = 4,
    Shield = 8,
    Silent = 16,
    Stun = 32,
    Taunt = 64,
    Tie = 128
};

enum class EItemAbilityType : uint16_t { None = 0, ReplaceAbility = 1 };

enum class EDomainType : int32_t { Area = 1, Ring = 2, Magic = 3 };

// Slash is 3 in its own right, not Burst combined with Through.
enum class ELinkageTriggerType : uint8_t { Burst = 1, Through = 2, Slash = 3 };

// Ascending from 1, so values can be compared for order, but using one as an array index needs 1
// subtracted.
enum class EDifficulty : int32_t { Easy = 1, Normal = 2, Hard = 3, Hell = 4 };

// One value per ability behaviour; the behaviours carry these names.
enum class EAbilityTemplateType : uint16_t {
    // Hero behaviours run from 1 to 86. Some heroes have a third entry, so a number cannot be
    // computed from a hero's position: Marksman takes 9 to 11 and Ranger starts at 12.
    None = 0,
    DarkKnight_BasicAttack = 1,
    DarkKnight_FinalSkill = 2,
    SpriteQueen_BasicAttack = 3,
    SpriteQueen_FinalSkill = 4,
    ArchMage_BasicAttack = 5,
    ArchMage_FinalSkill = 6,
    Berserker_BasicAttack = 7,
    Berserker_FinalSkill = 8,
    Marksman_BasicAttack = 9,
    Marksman_FinalSkill = 10,
    Marksman_BasicAttackEx = 11,
    Ranger_BasicAttack = 12,
    Ranger_FinalSkill = 13,
    Necromancer_BasicAttack = 14,
    Necromancer_FinalSkill = 15,
    FrozenWarrior_BasicAttack = 16,
    FrozenWarrior_FinalSkill = 17,
    BigMother_BasicAttack = 18,
    BigMother_FinalSkill = 19,
    Featherwit_BasicAttack = 20,
    Featherwit_FinalSkill = 21,
    DarkMage_BasicAttack = 22,
    DarkMage_FinalSkill = 23,
    Ninja_BasicAttack = 24,
    Ninja_FinalSkill = 25,
    Ninja_BasicAttackEx = 26,
    FurFighter_BasicAttack = 27,
    FurFighter_FinalSkill = 28,
    FurFighter_BasicAttackEx = 29,
    SpritePrincess_BasicAttack = 30,
    SpritePrincess_FinalSkill = 31,
    SpritePrincess_BasicAttackEx = 32,
    PhoenixKnight_BasicAttack = 33,
    PhoenixKnight_FinalSkill = 34,
    PhoenixKnight_BasicAttackEx = 35,
    Ruffina_BasicAttack = 36,
    Ruffian_FinalSkill = 37,
    SpriteMage_BasicAttack = 38,
    SpriteMage_FinalSkill = 39,
    DevilHerald_BasicAttack = 40,
    DevilHerald_FinalSkill = 41,
    LightHerald_BasicAttack = 42,
    LightHerald_FinalSkill = 43,
    GoatDemon_BasicAttack = 44,
    GoatDemon_FinalSkill = 45,
    WaveDancer_BasicAttack = 46,
    WaveDancer_FinalSkill = 47,
    YoYoWolf_BasicAttack = 48,
    YoYoWolf_FinalSkill = 49,
    RockWarrior_BasicAttack = 50,
    RockWarrior_FinalSkill = 51,
    OldRedHood_BasicAttack = 52,
    OldRedHood_FinalSkill = 53,
    Preacher_BasicAttack = 54,
    Preacher_FinalSkill = 55,
    Tanker_BasicAttack = 56,
    Tanker_FinalSkill = 57,
    Immortal_BasicAttack = 58,
    Immortal_FinalSkill = 59,
    WaterKid_BasicAttack = 60,
    WaterKid_FinalSkill = 61,
    AtomSamurai_BasicAttack = 62,
    AtomSamurai_FinalSkill = 63,
    Euler_BasicAttack = 64,
    Euler_FinalSkill = 65,
    Shipmaster_BasicAttack = 66,
    Shipmaster_FinalSkill = 67,
    DemonHunter_BasicAttack = 68,
    DemonHunter_FinalSkill = 69,
    Immolator_BasicAttack = 70,
    Immolator_FinalSkill = 71,
    WolfTank_BasicAttack = 72,
    WolfTank_FinalSkill = 73,
    Sage_BasicAttack = 74,
    Sage_FinalSkill = 75,
    WolfOfDark_BasicAttack = 76,
    WolfOfDark_FinalSkill = 77,
    Guard_BasicAttack = 78,
    Guard_FinalSkill = 79,
    WindSeeker_BasicAttack = 80,
    WindSeeker_FinalSkill = 81,
    Ice_BasicAttack = 82,
    Ice_FinalSkill = 83,
    Ice_BasicAttackEx = 84,
    Palmer_BasicAttack = 85,
    Palmer_FinalSkill = 86,
    // Monster behaviours start at 1001, which leaves 87 to 1000 free for more heroes without
    // renumbering.
    Monster_LockAttack = 1001,
    Monster_SlamAttack = 1002,
    Monster_ThrowAttack_Lock = 1003,
    Monster_FanRangeAttack = 1004,
    Monster_CircleRangeAttack = 1005,
    Monster_FireballAround_Energy = 1006,
    Monster_Ring = 1007,
    Monster_LockCircleAttack = 1008,
    Monster_LockBuff = 1009,
    Monster_EjectAttack = 1010,
    Monster_DurativeRangeDamage = 1011,
    Monster_LockCircleAttack_EffectBuff = 1012,
    Monster_DurativeRangeDamage_Charge = 1013,
    Monster_HealWave = 1014,
    Monster_FireDurativeCircle = 1015,
    Monster_CircleAttack = 1016,
    Monster_POWER = 1017,
    Monster_BurstShield = 1018,
    Monster_SummonDurativeDamageAndBuff = 1019,
    Monster_FireCircle = 1020,
    Monster_DurativeLink = 1021,
};

namespace Config {
enum class EMonsterLevelType : int32_t { Normal = 1, Strong = 2, Boss = 3 };
}  // namespace Config

// Bit-wise combination of the flag enumerations.
template <class E>
concept BattleFlagEnum = std::is_same_v<E, EAbilityActType> || std::is_same_v<E, EBuffEffect>;

// Scoped enumerations have no bitwise operators of their own; the constraint keeps these from
// applying to plain enumerations.
template <BattleFlagEnum E>
constexpr E operator|(E a, E b) {
    using U = std::underlying_type_t<E>;
    // The operands are promoted to int for the operation, hence the cast back to the stored width
    // before the cast to E.
    return static_cast<E>(static_cast<U>(static_cast<U>(a) | static_cast<U>(b)));
}

template <BattleFlagEnum E>
constexpr E operator&(E a, E b) {
    using U = std::underlying_type_t<E>;
    // The result is still an enumeration and does not convert to bool; test it against None or use
    // HasFlag.
    return static_cast<E>(static_cast<U>(static_cast<U>(a) & static_cast<U>(b)));
}

// True when every bit of flag is set in value.
template <BattleFlagEnum E>
constexpr bool HasFlag(E value, E flag) {
    // Comparing with flag, not with zero, demands all bits: value 1 against flag 33 gives 1, which
    // is not 33, so false. A zero flag is true for any value.
    return (value & flag) == flag;
}
