#include "battle/abilities/AbilityCatalogue.h"

#include "battle/abilities/AbilitySwaps.h"
#include "battle/abilities/ChannelDomains.h"
#include "battle/abilities/CircleStrikes.h"
#include "battle/abilities/CounterMarks.h"
#include "battle/abilities/DirectedStrikes.h"
#include "battle/abilities/MagicTriangles.h"
#include "battle/abilities/MonsterPassives.h"
#include "battle/abilities/MonsterProjectiles.h"
#include "battle/abilities/MonsterStrikes.h"
#include "battle/abilities/RectangleZones.h"
#include "battle/abilities/Shots.h"
#include "battle/abilities/SummonDomains.h"
#include "battle/abilities/TimedReturns.h"
#include "battle/behaviour/AbilityFactory.h"

namespace {

// Every init entry of the catalogue, and the destroy entry of every behaviour that leaves nothing behind.
void Nothing(float, Ecs::Entity, bool, PropertyComp&, uint8_t, AbilityInstance&, const AbilitySetting&,
             const AbilityParams&, BaseComponentData&, Ecs::CommandBuffer&, Ecs::Math::Random&) {}

void Set(EAbilityTemplateType type, AbilityFactory::Entry update) {
    AbilityFactory::SetBehaviour(type, {&Nothing, &Nothing, update});
}

}  // namespace

void AbilityCatalogue::Install() {
    using T = EAbilityTemplateType;
    Set(T::DarkKnight_BasicAttack, &CircleStrikes::DarkKnight_BasicAttack);
    Set(T::PhoenixKnight_BasicAttack, &CircleStrikes::DarkKnight_BasicAttack);
    Set(T::Euler_BasicAttack, &CircleStrikes::DarkKnight_BasicAttack);
    Set(T::WindSeeker_BasicAttack, &CircleStrikes::WindSeeker_BasicAttack);
    Set(T::FrozenWarrior_BasicAttack, &CircleStrikes::FrozenWarrior_BasicAttack);
    Set(T::Monster_CircleRangeAttack, &CircleStrikes::Monster_CircleRangeAttack);
    Set(T::WolfOfDark_BasicAttack, &CircleStrikes::WolfOfDark_BasicAttack);
    Set(T::Monster_LockAttack, &MonsterStrikes::Monster_LockAttack);
    Set(T::Monster_LockCircleAttack, &MonsterStrikes::Monster_LockCircleAttack);
    Set(T::Monster_LockBuff, &MonsterStrikes::Monster_LockBuff);
    Set(T::Monster_DurativeRangeDamage, &MonsterStrikes::Monster_DurativeRangeDamage);
    Set(T::Monster_LockCircleAttack_EffectBuff, &MonsterStrikes::Monster_LockCircleAttack_EffectBuff);
    Set(T::Monster_CircleAttack, &MonsterStrikes::Monster_CircleAttack);
    Set(T::Necromancer_BasicAttack, &DirectedStrikes::Necromancer_BasicAttack);
    Set(T::Monster_FanRangeAttack, &DirectedStrikes::Monster_FanRangeAttack);
    Set(T::Berserker_BasicAttack, &DirectedStrikes::Berserker_BasicAttack);
    Set(T::AtomSamurai_BasicAttack, &DirectedStrikes::Berserker_BasicAttack);
    Set(T::Ranger_BasicAttack, &DirectedStrikes::Ranger_BasicAttack);
    AbilityFactory::SetBehaviour(T::Euler_FinalSkill,
                                 {&Nothing, &ChannelDomains::Clear, &ChannelDomains::Euler_FinalSkill});
    AbilityFactory::SetBehaviour(T::FrozenWarrior_FinalSkill, {&Nothing, &ChannelDomains::Clear,
                                                               &ChannelDomains::FrozenWarrior_FinalSkill});
    // The three swaps share their destroy entry, which gives the lent ability back.
    const AbilityFactory::Entry swapBack = &AbilitySwaps::FurFighter_FinalSkill_Destroy;
    AbilityFactory::SetBehaviour(T::FurFighter_FinalSkill,
                                 {&Nothing, swapBack, &AbilitySwaps::FurFighter_FinalSkill});
    AbilityFactory::SetBehaviour(T::SpritePrincess_FinalSkill,
                                 {&Nothing, swapBack, &AbilitySwaps::FurFighter_FinalSkill});
    AbilityFactory::SetBehaviour(T::PhoenixKnight_FinalSkill,
                                 {&Nothing, swapBack, &SummonDomains::PhoenixKnight_FinalSkill});
    Set(T::Necromancer_FinalSkill, &MagicTriangles::Necromancer_FinalSkill);
    Set(T::DarkMage_FinalSkill, &MagicTriangles::DarkMage_FinalSkill);
    Set(T::YoYoWolf_FinalSkill, &MagicTriangles::YoYoWolf_FinalSkill);
    Set(T::WindSeeker_FinalSkill, &SummonDomains::WindSeeker_FinalSkill);
    Set(T::WolfOfDark_FinalSkill, &SummonDomains::WolfOfDark_FinalSkill);
    Set(T::BigMother_FinalSkill, &SummonDomains::BigMother_FinalSkill);
    // Shots, following auras, rectangle zones and counter marks.
    Set(T::GoatDemon_BasicAttack, &Shots::GoatDemon_BasicAttack);
    Set(T::FurFighter_BasicAttack, &Shots::FurFighter_BasicAttack);
    Set(T::SpriteQueen_BasicAttack, &Shots::SpriteQueen_BasicAttack);
    Set(T::SpriteQueen_FinalSkill, &SummonDomains::SpriteQueen_FinalSkill);
    Set(T::Featherwit_FinalSkill, &SummonDomains::Featherwit_FinalSkill);
    Set(T::DevilHerald_BasicAttack, &DirectedStrikes::DevilHerald_BasicAttack);
    Set(T::DevilHerald_FinalSkill, &RectangleZones::DevilHerald_FinalSkill);
    Set(T::DarkKnight_FinalSkill, &RectangleZones::DarkKnight_FinalSkill);
    Set(T::LightHerald_FinalSkill, &CounterMarks::LightHerald_FinalSkill);
    // Monster passives, charged casts, projectiles and summons; wave dancer and ninja.
    const auto clearing = [](T type, AbilityFactory::Entry update) {
        AbilityFactory::SetBehaviour(type, {&Nothing, &ChannelDomains::Clear, update});
    };
    clearing(T::Monster_Ring, &MonsterPassives::Monster_Ring);
    clearing(T::Monster_DurativeRangeDamage_Charge, &MonsterPassives::Monster_DurativeRangeDamage_Charge);
    clearing(T::Monster_POWER, &MonsterPassives::Monster_POWER);
    clearing(T::Monster_BurstShield, &MonsterPassives::Monster_BurstShield);
    clearing(T::Monster_FireballAround_Energy, &MonsterProjectiles::Monster_FireballAround_Energy);
    Set(T::Monster_ThrowAttack_Lock, &MonsterProjectiles::Monster_ThrowAttack_Lock);
    Set(T::Monster_FireDurativeCircle, &MonsterProjectiles::Monster_FireDurativeCircle);
    Set(T::Monster_SummonDurativeDamageAndBuff, &MonsterProjectiles::Monster_SummonDurativeDamageAndBuff);
    Set(T::Monster_FireCircle, &MonsterProjectiles::Monster_FireCircle);
    Set(T::WaveDancer_BasicAttack, &CircleStrikes::WaveDancer_BasicAttack);
    Set(T::WaveDancer_FinalSkill, &TimedReturns::WaveDancer_FinalSkill);
    Set(T::Ninja_BasicAttackEx, &TimedReturns::Ninja_BasicAttackEx);
    AbilityFactory::SetBehaviour(T::Ninja_FinalSkill,
                                 {&Nothing, swapBack, &AbilitySwaps::FurFighter_FinalSkill});
}
