#pragma once

#include "startup/AutoUpdateBaseState.h"

namespace AutoUpdate {

// The update is over: progress full, the manager idle until started again.
class AutoUpdateStateEnd final : public AutoUpdateBaseState {
public:
    void Enter(AutoUpdateMgr& target) override;

private:
    TAVRIX_HOOKABLE(AutoUpdateStateEnd, "AutoUpdate.AutoUpdateStateEnd", AutoUpdateBaseState);
    TAVRIX_HOTFIX(Enter);
};

}  // namespace AutoUpdate
