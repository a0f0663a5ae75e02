#include "foundation/LogMgr.h"

#include <string>

#include "platform/engine/Log.h"

void LogMgr::Log(std::string_view str) {
    Engine::Debug::Log("[Log]" + std::string(str));
}

void LogMgr::LogWarning(std::string_view str) {
    Engine::Debug::LogWarning("[Warning]" + std::string(str));
}

void LogMgr::LogError(std::string_view str) {
    Engine::Debug::LogError("[Error]" + std::string(str));
}

void LogMgr::LogExcept(const std::exception& exp) {
    Engine::Debug::LogException(exp);
}
