#pragma once

#include <cstdint>

#include "platform/runtime/NativeType.h"

namespace NsLib::ResMgr {

// Whether a load takes a reference on the loaded object's cache.
enum class ResourceCacheType : int32_t {
    // No reference; the cache lives for one upkeep tick only.
    rctNone = 0,
    // Recorded without a reference; unloaded once unreferenced for the idle time.
    rctTemp = 1,
    // The caller holds one reference until it releases the object through ResourceMgr::DestroyObject.
    rctRefAdd = 2,
};

TAVRIX_NATIVE_TYPE(ResourceCacheType, "NsLib.ResMgr.ResourceCacheType");

}  // namespace NsLib::ResMgr
