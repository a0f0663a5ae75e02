#pragma once

#include "foundation/IState.h"
#include "hotupdate/hook/HookSlot.h"
#include "startup/AutoUpdateMgr.h"
#include "startup/AutoUpdateState.h"

namespace AutoUpdate {

// A state of the update manager: it accepts every entry and exit and does nothing by itself.
class AutoUpdateBaseState : public Utils::IState<AutoUpdateState, AutoUpdateMgr> {
public:
    bool CanEnter(AutoUpdateMgr& target) override;
    bool CanExit(AutoUpdateMgr& target) override;
    void Enter(AutoUpdateMgr& target) override;
    void Exit(AutoUpdateMgr& target) override;
    void Process(AutoUpdateMgr& target) override;
    AutoUpdateState Id() const override { return m_Id; }
    void SetId(AutoUpdateState id) override { m_Id = id; }

protected:
private:
    TAVRIX_HOOKABLE(AutoUpdateBaseState, "AutoUpdate.AutoUpdateBaseState");
    TAVRIX_HOTFIX(CanEnter);
    TAVRIX_HOTFIX(CanExit);
    TAVRIX_HOTFIX(Enter);
    TAVRIX_HOTFIX(Exit);
    TAVRIX_HOTFIX(Process);

    AutoUpdateState m_Id{};
};

}  // namespace AutoUpdate
