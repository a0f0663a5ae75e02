#pragma once

#include "battle/combat/PropertyEnums.h"
#include "platform/runtime/NativeType.h"

// The runtime's names of the property kinds that hooked signatures carry.
TAVRIX_NATIVE_TYPE(EPropertyType, "EPropertyType");
TAVRIX_NATIVE_TYPE(EPropertyAddType, "EPropertyAddType");
