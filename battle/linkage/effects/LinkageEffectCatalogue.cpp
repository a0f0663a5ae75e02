/*
 * Fills the linkage effect factory by calling each included family's Register in turn. The
 * families own their tables of ids and procedures, so this list knows only their names.
 */
#include "battle/linkage/effects/LinkageEffectCatalogue.h"

#include "battle/linkage/effects/BladeOfStorm.h"
#include "battle/linkage/effects/BreathOfStorm.h"
#include "battle/linkage/effects/BreathOfWaterMoon.h"
#include "battle/linkage/effects/BurningEnchant.h"
#include "battle/linkage/effects/CorrodeEnchant.h"
#include "battle/linkage/effects/DarkRing.h"
#include "battle/linkage/effects/DarkSublime.h"
#include "battle/linkage/effects/DefendOfWater.h"
#include "battle/linkage/effects/FireBurst.h"
#include "battle/linkage/effects/FirePillar.h"
#include "battle/linkage/effects/HealEnchant.h"
#include "battle/linkage/effects/ImpactOfLight.h"
#include "battle/linkage/effects/LightBloom.h"
#include "battle/linkage/effects/MeteoriteImpact.h"
#include "battle/linkage/effects/MoonOfWriggle.h"
#include "battle/linkage/effects/OmenOfLight.h"
#include "battle/linkage/effects/ShadowOfViolent.h"
#include "battle/linkage/effects/StormOfStrikeBack.h"
#include "battle/linkage/effects/ThunderBall.h"
#include "battle/linkage/effects/ToughGuard.h"

// Registration happens through these calls, so a new family needs both its include and a line
// here; with the include alone its slots stay unfilled. One call can fill several slots:
// ThunderBall sets an effect for three ids and an update for its family, while LightBloom sets
// three effects and no update.
void LinkageEffectCatalogue::Install() {
    MeteoriteImpact::Register();
    FirePillar::Register();
    DarkRing::Register();
    HealEnchant::Register();
    BurningEnchant::Register();
    FireBurst::Register();
    DefendOfWater::Register();
    BreathOfStorm::Register();
    OmenOfLight::Register();
    ToughGuard::Register();
    StormOfStrikeBack::Register();
    ImpactOfLight::Register();
    DarkSublime::Register();
    ThunderBall::Register();
    ShadowOfViolent::Register();
    BreathOfWaterMoon::Register();
    MoonOfWriggle::Register();
    LightBloom::Register();
    CorrodeEnchant::Register();
    BladeOfStorm::Register();
}
