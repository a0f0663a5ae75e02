/*
 * Copies the caster's values that a buff needs into a BuffProperty, so that a buff firing later
 * computes from the numbers of the moment it was cast, whatever has happened to the caster since.
 */
#include "battle/world/CombatRecords.h"
#include "battle/world/Property.h"

BuffProperty BuffProperty::Build(const Property& property) {
    // Fields are copied one by one: a field added to BuffProperty needs its own line here, or the
    // snapshot keeps that field's initial value.
    BuffProperty snapshot;
    snapshot.maxLife = property.maxLife;
    snapshot.attackDamage = property.attackDamage;
    snapshot.abilityPower = property.abilityPower;
    snapshot.healPower = property.healPower;
    snapshot.shieldPower = property.shieldPower;
    snapshot.crackValue = property.crackValue;
    snapshot.elementDamage_Water = property.elementDamage_Water;
    snapshot.elementDamage_Fire = property.elementDamage_Fire;
    snapshot.elementDamage_Storm = property.elementDamage_Storm;
    snapshot.elementDamage_Light = property.elementDamage_Light;
    snapshot.elementDamage_Dark = property.elementDamage_Dark;
    snapshot.elementPower_Water = property.elementPower_Water;
    snapshot.elementPower_Fire = property.elementPower_Fire;
    snapshot.elementPower_Storm = property.elementPower_Storm;
    snapshot.elementPower_Light = property.elementPower_Light;
    snapshot.elementPower_Dark = property.elementPower_Dark;
    snapshot.amplifyDamagePercent = property.amplifyDamagePercent;
    return snapshot;
}
