#include "battle/world/CombatRecords.h"
#include "battle/world/CoreDataRecords.h"

void BuffInstance::Reset() {
    const BuffSetting& setting = settingRef.Value();
    if (setting.resetDurationTimer)
        durationTimer = 0.0f;
    // Not 0: an interval buff fires at its next tick whatever that tick's time.
    if (setting.resetTriggerTimer)
        triggerTimer = 0.001f;
    if (setting.resetTrigger)
        isTriggered = false;
    isInterrupt = false;
    waitForDestroy = false;
}
