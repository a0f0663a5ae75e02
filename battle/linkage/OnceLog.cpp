/*
 * The set's insert reports whether the key was new, so test and record are one step under the
 * lock.
 */
#include "battle/linkage/OnceLog.h"

bool OnceLog::First(int32_t key) {
    const std::lock_guard lock(m_mutex);
    return m_keys.insert(key).second;
}

void OnceLog::Reset() {
    const std::lock_guard lock(m_mutex);
    m_keys.clear();
}
