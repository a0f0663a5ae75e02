#pragma once

#include <cstdint>

#include "platform/runtime/NativeType.h"

namespace NsLib::ResMgr {

// How a bundle file is stored. Only the engine's own kinds load; any other value counts as astZip.
enum class AssetCompressType : int32_t {
    astNone = 0,
    astEngineZip = 1,
    astEngineLzo = 2,
    astZip = 3,
};

TAVRIX_NATIVE_TYPE(AssetCompressType, "NsLib.ResMgr.AssetCompressType");

}  // namespace NsLib::ResMgr
