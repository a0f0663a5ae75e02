/*
 * Holds fixed spawn lists by integer key, built at the first call and returned by reference
 * afterwards.
 */
#include "game/TempSpawnConfig.h"

const std::unordered_map<int32_t, SpawnContent>& TempSpawnConfig::SpawnContentMap() {
    static const std::unordered_map<int32_t, SpawnContent> s_spawnContentMap = [] {
        // Keys 0 to 3 each get a copy of this list: 3 * 45 + 3 * 30 = 225 units.
        const SpawnContent early{
            {{45, 0, 1001}, {45, 1, 1001}, {45, 2, 1001}, {30, 0, 1003}, {30, 1, 1003}, {30, 2, 1003}}};
        std::unordered_map<int32_t, SpawnContent> map{{0, early}, {1, early}, {2, early}, {3, early}};
        // Key 4 adds role 1002: 3 * (20 + 10 + 1) = 93 units.
        map[4] = {{{20, 0, 1001},
                   {20, 1, 1001},
                   {20, 2, 1001},
                   {10, 0, 1003},
                   {10, 1, 1003},
                   {10, 2, 1003},
                   {1, 0, 1002},
                   {1, 1, 1002},
                   {1, 2, 1002}}};
        return map;
    }();
    return s_spawnContentMap;
}
