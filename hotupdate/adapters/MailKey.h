#pragma once

#include <cstdint>

#include "platform/runtime/NativeType.h"

namespace TavrixLogic {

// A two-part key for interpreted code. It has no order of its own: wherever keys are sorted, the
// comparison comes from interpreted code.
struct MailKey {
    MailKey() = default;
    MailKey(std::uint8_t k1, std::uint64_t k2) : k1(k1), k2(k2) {}

    std::uint8_t k1 = 0;
    std::uint64_t k2 = 0;
};

TAVRIX_NATIVE_TYPE(MailKey, "TavrixLogic.MailKey");

}  // namespace TavrixLogic
