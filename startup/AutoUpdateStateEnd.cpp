#include "startup/AutoUpdateStateEnd.h"

namespace AutoUpdate {

void AutoUpdateStateEnd::Enter(AutoUpdateMgr& target) {
    if (hotfix_Enter) {
        return hotfix_Enter.Invoke<void>(this, target);
    }
    target.HttpRelease();
    target.SetDownProcess(1);
    target.SetCurDownM(target.TotalDownM());
}

}  // namespace AutoUpdate
