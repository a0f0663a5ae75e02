#pragma once

#include <exception>
#include <string_view>

#include "foundation/StaticSingleton.h"
#include "hotupdate/hook/HookSlot.h"

// The log front of resource management: each line carries its level as a prefix.
class LogMgr : public StaticSingleton<LogMgr> {
public:
    LogMgr();

    void Log(std::string_view str);
    void LogWarning(std::string_view str);
    void LogError(std::string_view str);
    void LogExcept(const std::exception& exp);

private:
    // LogExcept has no slot: the standard error base has no runtime type.
    TAVRIX_HOOKABLE(LogMgr, "LogMgr");
    TAVRIX_HOTFIX_CTOR();
    TAVRIX_HOTFIX(Log);
    TAVRIX_HOTFIX(LogWarning);
    TAVRIX_HOTFIX(LogError);
};
