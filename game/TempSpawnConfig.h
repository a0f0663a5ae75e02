#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

// A built-in spawn table kept with the game flow; nothing reads it.
struct SpawnInfo {
    int32_t count = 0;
    int32_t spawnerIndex = 0;
    int32_t roleId = 0;
};

struct SpawnContent {
    std::vector<SpawnInfo> m_spawnInfos;
};

class TempSpawnConfig {
public:
    static const std::unordered_map<int32_t, SpawnContent>& SpawnContentMap();
};
