#pragma once

#include "platform/runtime/Errors.h"

namespace LegacySystem {

// Kept for code that names it; threads here stop by request, so nothing raises it.
class ThreadAbortException : public Runtime::Exception {
public:
    ThreadAbortException() : Runtime::Exception("Thread was being aborted.") {}
    const char* TypeName() const noexcept override { return "LegacySystem.ThreadAbortException"; }
};

}  // namespace LegacySystem
