/*
 * Reports each configuration problem once until ResetLog. Two sets under one mutex remember what
 * was reported; only a first insert leads to an error line, written after the lock is released.
 */
#include "battle/world/ConfigLog.h"

std::mutex ConfigLog::s_logMutex;
std::unordered_set<std::string> ConfigLog::s_logged;
std::unordered_set<ConfigLog::MissingParam, ConfigLog::MissingParamHash> ConfigLog::s_missingParams;

size_t ConfigLog::MissingParamHash::operator()(const MissingParam& key) const {
    const std::hash<std::string> text;
    // The shift keeps id and index apart for small indexes: id 3 with index 2 gives 3145730.
    // Colliding hashes lose no report, since the set also compares keys.
    return text(key.owner) ^ (text(key.name) * 31) ^
           (std::hash<int64_t>()(int64_t(key.id) << 20 ^ key.index) * 131);
}

void ConfigLog::LogMissingParam(const char* owner, int32_t id, const char* name, int index) {
    {
        const std::lock_guard lock(s_logMutex);
        if (!s_missingParams.insert(MissingParam{owner, id, name, index}).second)
            return;
    }
    Engine::Debug::LogError(Runtime::Format("{0} {1}: {2}[{3}] is missing, read as 0", std::string(owner), id,
                                            std::string(name), index));
}

void ConfigLog::LogOnce(const std::string& key, const std::string& message) {
    {
        const std::lock_guard lock(s_logMutex);
        if (!s_logged.insert(key).second)
            return;
    }
    Engine::Debug::LogError(message);
}

void ConfigLog::ResetLog() {
    const std::lock_guard lock(s_logMutex);
    s_logged.clear();
    s_missingParams.clear();
}
