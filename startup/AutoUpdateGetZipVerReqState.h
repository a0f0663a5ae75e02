#pragma once

#include "startup/AutoUpdateBaseState.h"

namespace AutoUpdate {

// The version-zip list request of the zip road: registered for its id, but no transition leads to it.
class AutoUpdateGetZipVerReqState final : public AutoUpdateBaseState {
private:
    TAVRIX_HOOKABLE(AutoUpdateGetZipVerReqState, "AutoUpdate.AutoUpdateGetZipVerReqState",
                    AutoUpdateBaseState);
};

}  // namespace AutoUpdate
