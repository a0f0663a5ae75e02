#pragma once

#include <cstdint>

#include "platform/runtime/NativeType.h"

namespace NsLib::ApkUpdate {

// Only CheckApkVersion to CheckLocalNewZip have a state object; changing to another id is refused.
enum class ApkUpdateState : int32_t {
    CheckApkVersion = 0,
    CheckApkDiff = 1,
    CheckLocalNewApk = 2,
    CheckLocalNewZip = 3,
    InstallNewApk = 4,
    CombiningNewApk = 5,
    DownloadingNewZip = 6,
    ChangeOldObbFileName = 7,
    CheckObbMd5 = 8,
    DowningObb = 9,
    End = 10,
};
TAVRIX_NATIVE_TYPE(ApkUpdateState, "NsLib.ApkUpdate.ApkUpdateState");

enum class ApkUpdateError : int32_t {
    Get_Local_VersionCode_Error = 0,
    Get_Server_Version_Error = 1,
    Get_Server_Version_Url_Error = 2,
    Get_Local_ApkSavePath_Error = 3,
    Get_Local_DiffZipSavePath_Error = 4,
    FILE_APK_ERROR = 5,
    Get_Server_ApkDiff_Url_Error = 6,
    Get_Server_ApkDiff_Error = 7,
    Get_Server_NoApkDiffInfo = 8,
    Get_Server_DiffZip_Url_Error = 9,
    Get_Server_DiffZip_Down_Error = 10,
};
TAVRIX_NATIVE_TYPE(ApkUpdateError, "NsLib.ApkUpdate.ApkUpdateError");

}  // namespace NsLib::ApkUpdate
