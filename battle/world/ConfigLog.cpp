#include "battle/world/ConfigLog.h"

std::mutex ConfigLog::s_logMutex;
std::unordered_set<std::string> ConfigLog::s_logged;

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
}
