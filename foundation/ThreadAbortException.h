#pragma once

#include "hotupdate/hook/HookSlot.h"
#include "platform/runtime/Errors.h"

namespace LegacySystem {

// Kept for code that names it; threads here stop by request, so nothing raises it.
class ThreadAbortException : public Runtime::Exception {
public:
    ThreadAbortException() : Runtime::Exception("Thread was being aborted.") {
        if (hotfix_ctor) {
            hotfix_ctor.Invoke<void>(this);
        }
    }
    const char* TypeName() const noexcept override { return "LegacySystem.ThreadAbortException"; }

private:
    TAVRIX_HOOKABLE(ThreadAbortException, "LegacySystem.ThreadAbortException");
    TAVRIX_HOTFIX_CTOR();
};

}  // namespace LegacySystem
