#pragma once

#include "startup/AutoUpdateBaseState.h"

namespace AutoUpdate {

// The version-zip extraction of the zip road: registered for its id, but no transition leads to it.
class AutoUpdateUnZipState final : public AutoUpdateBaseState {
private:
    TAVRIX_HOOKABLE(AutoUpdateUnZipState, "AutoUpdate.AutoUpdateUnZipState", AutoUpdateBaseState);
};

}  // namespace AutoUpdate
