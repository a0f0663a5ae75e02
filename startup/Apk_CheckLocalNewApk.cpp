#include "startup/Apk_CheckLocalNewApk.h"

#include <filesystem>

#include "platform/runtime/Text.h"

namespace NsLib::ApkUpdate {

void Apk_CheckLocalNewApk::Enter(ApkUpdateMonitor& target) {
    if (hotfix_Enter) {
        return hotfix_Enter.Invoke<void>(this, target);
    }
    const std::string directory = target.Inter() ? target.Inter()->GetNewApkSavePath() : std::string();
    if (directory.empty()) {
        target.OnError(ApkUpdateState::CheckLocalNewApk, ApkUpdateError::Get_Local_ApkSavePath_Error);
        return;
    }
    const std::string name = target.GetNewApkDiffMd5();
    if (!IsUsableMd5(name)) {
        target.OnError(ApkUpdateState::CheckLocalNewApk, ApkUpdateError::FILE_APK_ERROR);
        return;
    }
    target.ClearApk(name);
    const std::string path = directory + "/" + name + ".apk";
    std::error_code code;
    if (!std::filesystem::exists(path, code)) {
        target.ChangeState(ApkUpdateState::CheckLocalNewZip);
        return;
    }
    try {
        const bool same =
            Runtime::ToUpperInvariant(ApkUpdateMonitor::GetFileMd5(path)) == Runtime::ToUpperInvariant(name);
        target.ChangeState(same ? ApkUpdateState::InstallNewApk : ApkUpdateState::CombiningNewApk);
    } catch (const std::exception& error) {
        ApkUpdateMonitor::Error(error.what());
        target.OnError(ApkUpdateState::CheckLocalNewApk, ApkUpdateError::FILE_APK_ERROR);
    }
}

}  // namespace NsLib::ApkUpdate
