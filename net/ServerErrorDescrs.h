#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "hotupdate/hook/HookSlot.h"

namespace GameNet {

// One error code of the game server. A default record has no texts and code 0.
struct ServerErr {
    std::optional<std::string> name;
    std::optional<std::string> descr;
    std::uint16_t id = 0;
};
TAVRIX_NATIVE_TYPE(ServerErr, "GameNet.ServerErr");

// The table of the server's error codes; constructing an instance fills the class-wide table.
class ServerErrorDescrs {
public:
    // Raises ArgumentException when the table already holds the codes (construct after Clear).
    ServerErrorDescrs();

    static inline std::map<std::uint16_t, ServerErr> serverErrs;

    void Clear();
    // "NAME[description]", or "" for a code the table lacks.
    std::string serverErrStr(std::uint16_t id);
    ServerErr serverErr(std::uint16_t id);

private:
    TAVRIX_HOOKABLE(ServerErrorDescrs, "GameNet.ServerErrorDescrs");
    TAVRIX_HOTFIX_CTOR();
    TAVRIX_HOTFIX(Clear);
    TAVRIX_HOTFIX(serverErrStr);
    TAVRIX_HOTFIX(serverErr);
};

}  // namespace GameNet
