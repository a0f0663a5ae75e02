#pragma once

#include "startup/AutoUpdateBaseState.h"

namespace AutoUpdate {

// The version-zip download of the zip road: registered for its id, but no transition leads to it.
class AutoUpdateResZipReqState final : public AutoUpdateBaseState {
private:
    TAVRIX_HOOKABLE(AutoUpdateResZipReqState, "AutoUpdate.AutoUpdateResZipReqState", AutoUpdateBaseState);
};

}  // namespace AutoUpdate
