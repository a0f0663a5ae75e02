/*
 * Passes messages to the engine's debug log with a level prefix, so LogWarning("low") writes
 * "[Warning]low". A hotfix set for one of the hookable methods takes the call instead.
 */
#include "foundation/LogMgr.h"

#include <string>

#include "platform/engine/Log.h"

LogMgr::LogMgr() {
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this);
    }
}

void LogMgr::Log(std::string_view str) {
    if (hotfix_Log) {
        return hotfix_Log.Invoke<void>(this, str);
    }
    Engine::Debug::Log("[Log]" + std::string(str));
}

void LogMgr::LogWarning(std::string_view str) {
    if (hotfix_LogWarning) {
        return hotfix_LogWarning.Invoke<void>(this, str);
    }
    Engine::Debug::LogWarning("[Warning]" + std::string(str));
}

void LogMgr::LogError(std::string_view str) {
    if (hotfix_LogError) {
        return hotfix_LogError.Invoke<void>(this, str);
    }
    Engine::Debug::LogError("[Error]" + std::string(str));
}

// Goes straight to the engine log, with no prefix added.
void LogMgr::LogExcept(const std::exception& exp) {
    Engine::Debug::LogException(exp);
}
