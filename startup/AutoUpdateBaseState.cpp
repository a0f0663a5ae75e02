#include "startup/AutoUpdateBaseState.h"

#include "platform/runtime/Text.h"

namespace AutoUpdate {

bool AutoUpdateBaseState::CanEnter(AutoUpdateMgr& target) {
    if (hotfix_CanEnter) {
        return hotfix_CanEnter.Invoke<bool>(this, target);
    }
    return true;
}

bool AutoUpdateBaseState::CanExit(AutoUpdateMgr& target) {
    if (hotfix_CanExit) {
        return hotfix_CanExit.Invoke<bool>(this, target);
    }
    return true;
}

void AutoUpdateBaseState::Enter(AutoUpdateMgr& target) {
    if (hotfix_Enter) {
        return hotfix_Enter.Invoke<void>(this, target);
    }
}

void AutoUpdateBaseState::Exit(AutoUpdateMgr& target) {
    if (hotfix_Exit) {
        return hotfix_Exit.Invoke<void>(this, target);
    }
}

void AutoUpdateBaseState::Process(AutoUpdateMgr& target) {
    if (hotfix_Process) {
        return hotfix_Process.Invoke<void>(this, target);
    }
}

}  // namespace AutoUpdate
