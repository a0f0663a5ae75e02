/*
 * Binds ability template types to the functions that carry them out, as triples of init, destroy
 * and update entries handed to AbilityFactory. Install is the single entry point and runs straight
 * through, with no state of its own and no return value. Init is the empty function throughout, so
 * behaviours differ in their update and, where something must be undone, in their destroy entry.
 * Types that act alike share one function, and what sets them apart then has to come from the
 * arguments the entry receives, such as the setting and the parameters.
 */
#include "battle/abilities/AbilityCatalogue.h"

#include "battle/abilities/AbilitySwaps.h"
#include "battle/abilities/ChannelDomains.h"
#include "battle/abilities/ChannelStrikes.h"
#include "battle/abilities/CircleStrikes.h"
#include "battle/abilities/CounterMarks.h"
#include "battle/abilities/Decoys.h"
#include "battle/abilities/DirectedStrikes.h"
#include "battle/abilities/DrainLinks.h"
#include "battle/abilities/ExplodingProjectiles.h"
#include "battle/abilities/GroundStrikes.h"
#include "battle/abilities/Guardians.h"
#include "battle/abilities/HomingOrbs.h"
#include "battle/abilities/HomingShots.h"
#include "battle/abilities/LungingSlams.h"
#include "battle/abilities/MagicTriangles.h"
#include "battle/abilities/MonsterPassives.h"
#include "battle/abilities/MonsterProjectiles.h"
#include "battle/abilities/MonsterStrikes.h"
#include "battle/abilities/Projectiles.h"
#include "battle/abilities/PullingSummons.h"
#include "battle/abilities/PulsedHeals.h"
#include "battle/abilities/ReactingProjectiles.h"
#include "battle/abilities/RectangleZones.h"
#include "battle/abilities/ScatteredBlasts.h"
#include "battle/abilities/Shots.h"
#include "battle/abilities/SpreadOrbs.h"
#include "battle/abilities/StraightShots.h"
#include "battle/abilities/SummonDomains.h"
#include "battle/abilities/TimedReturns.h"
#include "battle/abilities/TracedCasts.h"
#include "battle/abilities/Vortices.h"
#include "battle/behaviour/AbilityFactory.h"

namespace {

// Every init entry of the catalogue, and the destroy entry of every behaviour that leaves nothing behind.
void Nothing(float, Ecs::Entity, bool, PropertyComp&, uint8_t, AbilityInstance&, const AbilitySetting&,
             const AbilityParams&, BaseComponentData&, Ecs::CommandBuffer&, Ecs::Math::Random&) {}

// The short form for a behaviour with nothing to undo: the triple is ordered init, destroy,
// update, and the first two are the empty function. An ability that lends, stores or links
// something needs the full SetBehaviour call with a real destroy entry instead, otherwise ending
// it leaves that behind.
void Set(EAbilityTemplateType type, AbilityFactory::Entry update) {
    AbilityFactory::SetBehaviour(type, {&Nothing, &Nothing, update});
}

}  // namespace

// Each type is bound once here, so the bindings do not depend on one another and may be moved
// freely, provided swapBack and clearing stay declared above their uses. To add an ability, pick
// its update and then decide whether ending it must undo something; that second choice decides
// between Set and a triple with a destroy entry.
void AbilityCatalogue::Install() {
    using T = EAbilityTemplateType;
    // This circle strike serves four types: DarkKnight, PhoenixKnight and Euler here and Tanker
    // further down. A change to the function reaches all four, so a difference wanted for one of
    // them belongs in its parameters or in an update of its own.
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
    // AtomSamurai borrows Berserker's strike for the basic attack only; its final skill has its
    // own update and destroy entry below.
    Set(T::AtomSamurai_BasicAttack, &DirectedStrikes::Berserker_BasicAttack);
    Set(T::Ranger_BasicAttack, &DirectedStrikes::Ranger_BasicAttack);
    // ChannelDomains::Clear takes the destroy slot because this skill has something to clean up
    // when it ends. The same entry also serves updates from other classes, among them
    // PullingSummons, ChannelStrikes and MonsterPassives, so it must not come to rely on anything
    // only the channel domains store.
    AbilityFactory::SetBehaviour(T::Euler_FinalSkill,
                                 {&Nothing, &ChannelDomains::Clear, &ChannelDomains::Euler_FinalSkill});
    AbilityFactory::SetBehaviour(T::FrozenWarrior_FinalSkill, {&Nothing, &ChannelDomains::Clear,
                                                               &ChannelDomains::FrozenWarrior_FinalSkill});
    // The three swaps share their destroy entry, which gives the lent ability back.
    const AbilityFactory::Entry swapBack = &AbilitySwaps::FurFighter_FinalSkill_Destroy;
    // This update and its matching destroy entry are a pair, and SpritePrincess, Ice and Ninja use
    // the same pair. Registering the update through Set would leave the empty destroy entry in
    // place, and the lent ability would not be given back.
    AbilityFactory::SetBehaviour(T::FurFighter_FinalSkill,
                                 {&Nothing, swapBack, &AbilitySwaps::FurFighter_FinalSkill});
    AbilityFactory::SetBehaviour(T::SpritePrincess_FinalSkill,
                                 {&Nothing, swapBack, &AbilitySwaps::FurFighter_FinalSkill});
    // The update comes from SummonDomains but the destroy entry is still the one of the swaps. The
    // two must agree on how the lent ability is remembered, although they live in different
    // classes.
    AbilityFactory::SetBehaviour(T::PhoenixKnight_FinalSkill,
                                 {&Nothing, swapBack, &SummonDomains::PhoenixKnight_FinalSkill});
    Set(T::Necromancer_FinalSkill, &MagicTriangles::Necromancer_FinalSkill);
    Set(T::DarkMage_FinalSkill, &MagicTriangles::DarkMage_FinalSkill);
    Set(T::YoYoWolf_FinalSkill, &MagicTriangles::YoYoWolf_FinalSkill);
    Set(T::WindSeeker_FinalSkill, &SummonDomains::WindSeeker_FinalSkill);
    Set(T::WolfOfDark_FinalSkill, &SummonDomains::WolfOfDark_FinalSkill);
    Set(T::BigMother_FinalSkill, &SummonDomains::BigMother_FinalSkill);
    // Straight, exploding, hit-reacting and homing projectiles, and the delayed ground strike.
    Set(T::YoYoWolf_BasicAttack, &Projectiles::YoYoWolf_BasicAttack);
    Set(T::Preacher_BasicAttack, &Projectiles::Preacher_BasicAttack);
    Set(T::Marksman_BasicAttack, &Projectiles::Marksman_BasicAttack);
    Set(T::Featherwit_BasicAttack, &Projectiles::Featherwit_BasicAttack);
    Set(T::SpritePrincess_BasicAttack, &Projectiles::SpritePrincess_BasicAttack);
    Set(T::LightHerald_BasicAttack, &Projectiles::LightHerald_BasicAttack);
    Set(T::Ninja_BasicAttack, &Projectiles::Ninja_BasicAttack);
    Set(T::SpriteMage_BasicAttack, &Projectiles::SpriteMage_BasicAttack);
    Set(T::Monster_HealWave, &Projectiles::Monster_HealWave);
    Set(T::Immortal_BasicAttack, &ExplodingProjectiles::Immortal_BasicAttack);
    Set(T::ArchMage_BasicAttack, &ExplodingProjectiles::ArchMage_BasicAttack);
    // DarkMage fires ArchMage's exploding projectile, so edits to that function show in both basic
    // attacks.
    Set(T::DarkMage_BasicAttack, &ExplodingProjectiles::ArchMage_BasicAttack);
    Set(T::Immolator_BasicAttack, &ExplodingProjectiles::Immolator_BasicAttack);
    // The BasicAttackEx types are bound like any other ability. The six characters that have one,
    // FurFighter, Ice, Marksman, PhoenixKnight, Ninja and SpritePrincess, are the same six whose
    // final skill uses swapBack, so a new swap needs its counterpart bound as well.
    Set(T::FurFighter_BasicAttackEx, &ExplodingProjectiles::FurFighter_BasicAttackEx);
    Set(T::Ice_BasicAttackEx, &ReactingProjectiles::Ice_BasicAttackEx);
    Set(T::Berserker_FinalSkill, &ReactingProjectiles::Berserker_FinalSkill);
    Set(T::WaterKid_BasicAttack, &HomingShots::WaterKid_BasicAttack);
    Set(T::OldRedHood_BasicAttack, &HomingShots::OldRedHood_BasicAttack);
    Set(T::Monster_EjectAttack, &HomingShots::Monster_EjectAttack);
    Set(T::RockWarrior_BasicAttack, &GroundStrikes::RockWarrior_BasicAttack);
    // Tanker, Shipmaster, Ice, WolfTank, BigMother and DemonHunter: strikes, pulses, shots, a zone, a swap.
    Set(T::Tanker_BasicAttack, &CircleStrikes::DarkKnight_BasicAttack);
    Set(T::Tanker_FinalSkill, &CircleStrikes::Tanker_FinalSkill);
    Set(T::Shipmaster_BasicAttack, &DirectedStrikes::Shipmaster_BasicAttack);
    Set(T::Ice_BasicAttack, &StraightShots::Ice_BasicAttack);
    AbilityFactory::SetBehaviour(T::Ice_FinalSkill,
                                 {&Nothing, swapBack, &AbilitySwaps::FurFighter_FinalSkill});
    // WolfTank shares WindSeeker's circle strike, while their final skills are two separate
    // SummonDomains updates.
    Set(T::WolfTank_BasicAttack, &CircleStrikes::WindSeeker_BasicAttack);
    Set(T::WolfTank_FinalSkill, &SummonDomains::WolfTank_FinalSkill);
    Set(T::BigMother_BasicAttack, &CircleStrikes::BigMother_BasicAttack);
    Set(T::DemonHunter_BasicAttack, &StraightShots::DemonHunter_BasicAttack);
    Set(T::DemonHunter_FinalSkill, &StraightShots::DemonHunter_FinalSkill);
    // Guard, Palmer, Marksman, Sage and PhoenixKnight: shots, orbs, homing shots, a following zone, a swap.
    Set(T::Guard_BasicAttack, &StraightShots::Guard_BasicAttack);
    Set(T::Guard_FinalSkill, &SpreadOrbs::Guard_FinalSkill);
    Set(T::Palmer_BasicAttack, &StraightShots::Palmer_BasicAttack);
    Set(T::Palmer_FinalSkill, &SummonDomains::Palmer_FinalSkill);
    // Marksman has a swap update of its own but keeps the common destroy entry, so whatever this
    // update records when lending must stay in the form that entry undoes.
    AbilityFactory::SetBehaviour(T::Marksman_FinalSkill,
                                 {&Nothing, swapBack, &AbilitySwaps::Marksman_FinalSkill});
    Set(T::Marksman_BasicAttackEx, &StraightShots::Marksman_BasicAttackEx);
    Set(T::Sage_BasicAttack, &HomingOrbs::Sage_BasicAttack);
    Set(T::Sage_FinalSkill, &SpreadOrbs::Sage_FinalSkill);
    Set(T::PhoenixKnight_BasicAttackEx, &HomingOrbs::PhoenixKnight_BasicAttackEx);
    // Pulling summons, drain links and vortices: what they store goes with their destroy entries.
    AbilityFactory::SetBehaviour(
        T::AtomSamurai_FinalSkill,
        {&Nothing, &PullingSummons::AtomSamurai_FinalSkill_Destroy, &PullingSummons::AtomSamurai_FinalSkill});
    // Ranger's update sits beside AtomSamurai's in PullingSummons, yet it is cleaned up by the
    // general Clear and not by AtomSamurai's own destroy entry. The two are not interchangeable
    // just because their updates share a class.
    AbilityFactory::SetBehaviour(T::Ranger_FinalSkill,
                                 {&Nothing, &ChannelDomains::Clear, &PullingSummons::Ranger_FinalSkill});
    AbilityFactory::SetBehaviour(
        T::Monster_DurativeLink,
        {&Nothing, &DrainLinks::Monster_DurativeLink_Destroy, &DrainLinks::Monster_DurativeLink});
    AbilityFactory::SetBehaviour(
        T::RockWarrior_FinalSkill,
        {&Nothing, &Vortices::RockWarrior_FinalSkill_Destroy, &Vortices::RockWarrior_FinalSkill});
    // Slam, pulsed heal, guardian, scattered blasts and decoys: only the slam has something to undo.
    AbilityFactory::SetBehaviour(T::Monster_SlamAttack, {&Nothing, &LungingSlams::Monster_SlamAttack_Destroy,
                                                         &LungingSlams::Monster_SlamAttack});
    // These five go through Set, so nothing runs for them at the end of the ability. If one of the
    // updates begins to store entities on the caster, it needs a destroy entry here too.
    Set(T::WaterKid_FinalSkill, &PulsedHeals::WaterKid_FinalSkill);
    Set(T::OldRedHood_FinalSkill, &Guardians::OldRedHood_FinalSkill);
    Set(T::SpriteMage_FinalSkill, &ScatteredBlasts::SpriteMage_FinalSkill);
    Set(T::GoatDemon_FinalSkill, &Decoys::GoatDemon_FinalSkill);
    Set(T::Shipmaster_FinalSkill, &Decoys::Shipmaster_FinalSkill);
    // Shots, following auras, rectangle zones and counter marks.
    Set(T::GoatDemon_BasicAttack, &Shots::GoatDemon_BasicAttack);
    Set(T::FurFighter_BasicAttack, &Shots::FurFighter_BasicAttack);
    Set(T::SpriteQueen_BasicAttack, &Shots::SpriteQueen_BasicAttack);
    // SummonDomains updates normally go through Set, as here; PhoenixKnight's final skill is the
    // exception, because it also swaps.
    Set(T::SpriteQueen_FinalSkill, &SummonDomains::SpriteQueen_FinalSkill);
    Set(T::Featherwit_FinalSkill, &SummonDomains::Featherwit_FinalSkill);
    Set(T::DevilHerald_BasicAttack, &DirectedStrikes::DevilHerald_BasicAttack);
    Set(T::DevilHerald_FinalSkill, &RectangleZones::DevilHerald_FinalSkill);
    Set(T::DarkKnight_FinalSkill, &RectangleZones::DarkKnight_FinalSkill);
    Set(T::LightHerald_FinalSkill, &CounterMarks::LightHerald_FinalSkill);
    // Monster passives, charged casts, projectiles and summons; wave dancer and ninja.
    const auto clearing = [](T type, AbilityFactory::Entry update) {
        // The same triple as for the channel domains, wrapped because five monster types in a row
        // need it. The lambda captures nothing and is only called within Install.
        AbilityFactory::SetBehaviour(type, {&Nothing, &ChannelDomains::Clear, update});
    };
    clearing(T::Monster_Ring, &MonsterPassives::Monster_Ring);
    clearing(T::Monster_DurativeRangeDamage_Charge, &MonsterPassives::Monster_DurativeRangeDamage_Charge);
    clearing(T::Monster_POWER, &MonsterPassives::Monster_POWER);
    clearing(T::Monster_BurstShield, &MonsterPassives::Monster_BurstShield);
    clearing(T::Monster_FireballAround_Energy, &MonsterProjectiles::Monster_FireballAround_Energy);
    // From here the MonsterProjectiles updates use the empty destroy entry, unlike
    // Monster_FireballAround_Energy just above, which is cleared at its end. Moving one of these
    // lines between the two forms changes what happens when the ability ends.
    Set(T::Monster_ThrowAttack_Lock, &MonsterProjectiles::Monster_ThrowAttack_Lock);
    Set(T::Monster_FireDurativeCircle, &MonsterProjectiles::Monster_FireDurativeCircle);
    Set(T::Monster_SummonDurativeDamageAndBuff, &MonsterProjectiles::Monster_SummonDurativeDamageAndBuff);
    Set(T::Monster_FireCircle, &MonsterProjectiles::Monster_FireCircle);
    Set(T::WaveDancer_BasicAttack, &CircleStrikes::WaveDancer_BasicAttack);
    Set(T::WaveDancer_FinalSkill, &TimedReturns::WaveDancer_FinalSkill);
    Set(T::Ninja_BasicAttackEx, &TimedReturns::Ninja_BasicAttackEx);
    AbilityFactory::SetBehaviour(T::Ninja_FinalSkill,
                                 {&Nothing, swapBack, &AbilitySwaps::FurFighter_FinalSkill});
    // Ruffian, Preacher, ArchMage, Immolator, SpritePrincess and Immortal: channelled strikes, traced casts.
    Set(T::Ruffina_BasicAttack, &DirectedStrikes::Ruffina_BasicAttack);
    // Ruffian and Preacher both take their updates from ChannelStrikes, but only Ruffian's skill
    // is cleared on destroy.
    AbilityFactory::SetBehaviour(T::Ruffian_FinalSkill,
                                 {&Nothing, &ChannelDomains::Clear, &ChannelStrikes::Ruffian_FinalSkill});
    Set(T::Preacher_FinalSkill, &ChannelStrikes::Preacher_FinalSkill);
    Set(T::ArchMage_FinalSkill, &TracedCasts::ArchMage_FinalSkill);
    Set(T::Immolator_FinalSkill, &TracedCasts::Immolator_FinalSkill);
    Set(T::SpritePrincess_BasicAttackEx, &TracedCasts::SpritePrincess_BasicAttackEx);
    Set(T::Immortal_FinalSkill, &TracedCasts::Immortal_FinalSkill);
}
