#pragma once

#include <exception>
#include <string_view>

#include "foundation/StaticSingleton.h"

// The log front of resource management: each line carries its level as a prefix.
class LogMgr : public StaticSingleton<LogMgr> {
public:
    void Log(std::string_view str);
    void LogWarning(std::string_view str);
    void LogError(std::string_view str);
    void LogExcept(const std::exception& exp);
};
