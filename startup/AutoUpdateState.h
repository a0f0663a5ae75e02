#pragma once

#include <cstdint>

#include "platform/runtime/NativeType.h"

namespace AutoUpdate {

enum class AutoUpdateState : int32_t {
    auPrepare = 0,
    auCheckVersionReq = 1,
    auGetZipVerReq = 2,
    auGetResZipReq = 3,
    auGetResListReq = 4,
    auUnZipRes = 5,
    auUpdateFileProcess = 6,
    auFinished = 7,
    auEnd = 8,
};
TAVRIX_NATIVE_TYPE(AutoUpdateState, "AutoUpdate.AutoUpdateState");

enum class AutoUpdateErrorType : int32_t {
    auError_None = 0,
    auError_NoGetVersion = 1,
    auError_NoGetFileList = 2,
    auError_FileDown = 3,
    auError_ResZipReq = 4,
    auError_ResZipVerReq = 5,
    auError_UnZipError = 6,
};
TAVRIX_NATIVE_TYPE(AutoUpdateErrorType, "AutoUpdate.AutoUpdateErrorType");

// Sizes of the update are kept in MiB.
inline constexpr double cMiB = 1.0 / (1 << 20);
// The smallest positive single-precision value: totals at or below it count as nothing.
inline constexpr double cSizeEpsilon = 1.401298464324817e-45;

const char* AutoUpdateErrorTypeName(AutoUpdateErrorType type);

// A queued state change (autoUpdateState >= 0) or error (errType >= 0).
struct AutoUpdateMsgNode {
    int32_t autoUpdateState = -1;
    int32_t errType = -1;
    int32_t errStatus = 0;

    static AutoUpdateMsgNode Create() { return {}; }
};
TAVRIX_NATIVE_TYPE(AutoUpdateMsgNode, "AutoUpdate.AutoUpdateMsgNode");

}  // namespace AutoUpdate
