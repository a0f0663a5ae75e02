#pragma once

#include <string>

#include "platform/runtime/NativeType.h"

namespace NsLib::ApkUpdate {

// The settings the host of the installer update supplies.
class IApkUpdateMonitor {
public:
    virtual ~IApkUpdateMonitor() = default;

    // The current-version document.
    virtual std::string Get_Https_CurApkVer() = 0;
    // The patch list document.
    virtual std::string Get_Https_ApkDiffs() = 0;
    // The folder of the patch archives.
    virtual std::string Get_Http_DiffZipUrl() = 0;
    // Negative when it cannot be read.
    virtual int GetLocalVersionCode() = 0;
    virtual std::string GetNewApkSavePath() = 0;
    virtual std::string GetDiffZipSavePath() = 0;
};
TAVRIX_NATIVE_CLASS(IApkUpdateMonitor, "NsLib.ApkUpdate.IApkUpdateMonitor");

}  // namespace NsLib::ApkUpdate
