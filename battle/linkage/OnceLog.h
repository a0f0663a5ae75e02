#pragma once

#include <cstdint>
#include <mutex>
#include <set>

// Remembers which keys an error line was already written for, so a fault in the data costs one line
// per key, not one per frame. Safe from any thread.
class OnceLog {
public:
    // True the first time `key` is seen.
    bool First(int32_t key);
    void Reset();

private:
    std::mutex m_mutex;
    std::set<int32_t> m_keys;
};
