#pragma once

#include "resources/ResInstDestroy.h"

namespace NsLib::ResMgr {

// A watcher that also destroys its instance DelayDestroyTime seconds after it starts.
class ResInstDelayDestroy final : public ResInstDestroy {
public:
    float DelayDestroyTime = 0.0f;

protected:
    void Start() override;

private:
    TAVRIX_HOOKABLE(ResInstDelayDestroy, "NsLib.ResMgr.ResInstDelayDestroy", ResInstDestroy);
    TAVRIX_HOTFIX(Start);
};

}  // namespace NsLib::ResMgr
