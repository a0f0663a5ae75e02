#pragma once

#include <cstdint>

#include "hotupdate/hook/HookSlot.h"

namespace Manager {

enum class ESpecialPropType : int32_t { AbilityLevel = 1 };

// A special property an equipment item carries.
class ISpecialPropData {
public:
    virtual ~ISpecialPropData() = default;
    virtual int32_t id() const = 0;

private:
    TAVRIX_HOOKABLE(ISpecialPropData, "Manager.ISpecialPropData");
};

}  // namespace Manager
