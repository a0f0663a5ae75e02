/*
 * Searches a buff buffer from the front by setting id, so the lowest match wins.
 */
#include "battle/combat/BuffExtensions.h"

#include "battle/world/CoreDataRecords.h"

int BuffExtensions::IndexOf(const Ecs::DynamicBuffer<BuffInstance>& buffs, int32_t id) {
    for (int i = 0; i < buffs.Length(); ++i)
        if (buffs[i].settingRef->id == id)
            return i;
    return -1;
}

int BuffExtensions::IndexValidOf(const Ecs::DynamicBuffer<BuffInstance>& buffs, int32_t id) {
    // An invalid match does not end the search; a later instance may qualify.
    for (int i = 0; i < buffs.Length(); ++i)
        if (buffs[i].settingRef->id == id && buffs[i].IsValid())
            return i;
    return -1;
}
