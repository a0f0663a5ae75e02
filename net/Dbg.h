#pragma once

#include <string>

#include "hotupdate/hook/HookSlot.h"
#include "platform/runtime/Value.h"

namespace GameNet {

enum class DEBUGLEVEL : std::int32_t { DEBUG = 0, INFO = 1, WARNING = 2, ERROR = 3, NOLOG = 4 };
TAVRIX_NATIVE_TYPE(DEBUGLEVEL, "GameNet.DEBUGLEVEL");

// The transport's levelled log; lines from any thread reach the engine log, one call one line.
class Dbg {
public:
    // The lowest level written.
    static inline std::atomic<DEBUGLEVEL> debugLevel{DEBUGLEVEL::DEBUG};

    // "[yyyy-MM-dd HH:mm:ss fff] " in local time.
    static std::string getHead();
    static void DEBUG_MSG(const Runtime::Value& s);
    static void INFO_MSG(const Runtime::Value& s);
    static void WARNING_MSG(const Runtime::Value& s);
    static void ERROR_MSG(const Runtime::Value& s);
    static void profileStart(const std::string& name);
    static void profileEnd(const std::string& name);

private:
    TAVRIX_HOOKABLE(Dbg, "GameNet.Dbg");
    TAVRIX_HOTFIX(getHead);
    TAVRIX_HOTFIX(DEBUG_MSG);
    TAVRIX_HOTFIX(INFO_MSG);
    TAVRIX_HOTFIX(WARNING_MSG);
    TAVRIX_HOTFIX(ERROR_MSG);
    TAVRIX_HOTFIX(profileStart);
    TAVRIX_HOTFIX(profileEnd);
};

}  // namespace GameNet
