#include "startup/Apk_CheckLocalNewZip.h"

#include <filesystem>

#include "platform/runtime/Text.h"
#include "startup/FileMd5.h"

#include "startup/HttpHelper.h"

namespace NsLib::ApkUpdate {

namespace {

std::string RecordPath(const std::string& path) {
    return std::filesystem::path(path).replace_extension(".json").string();
}

bool Exists(const std::string& path) {
    std::error_code code;
    return std::filesystem::exists(path, code);
}

void Remove(const std::string& path) {
    std::error_code code;
    std::filesystem::remove(path, code);
}

}  // namespace

void Apk_CheckLocalNewZip::Enter(ApkUpdateMonitor& target) {
    if (hotfix_Enter) {
        return hotfix_Enter.Invoke<void>(this, target);
    }
    const std::string directory = target.Inter() ? target.Inter()->GetDiffZipSavePath() : std::string();
    if (directory.empty()) {
        target.OnError(ApkUpdateState::CheckLocalNewZip, ApkUpdateError::Get_Local_DiffZipSavePath_Error);
        return;
    }
    const std::string name = target.GetNewZipDiffMd5();
    if (!IsUsableMd5(name)) {
        target.ClearZip(std::string());
        target.OnError(ApkUpdateState::CheckLocalNewZip, ApkUpdateError::Get_Server_NoApkDiffInfo);
        return;
    }
    target.ClearZip(name);
    const std::string path = directory + "/" + name + ".zip";
    const std::string recordPath = RecordPath(path);
    if (Exists(path)) {
        Check(target, path, recordPath);
    } else {
        Download(target, path, recordPath, 0);
    }
}

void Apk_CheckLocalNewZip::Check(ApkUpdateMonitor& target, const std::string& path,
                                 const std::string& recordPath) {
    if (hotfix_Check) {
        return hotfix_Check.Invoke<void>(this, target, path, recordPath);
    }
    const std::optional<DiffApkInfo> diff = target.GetDiffApkInfo();
    if (!diff) {
        target.ClearZip(std::string());
        target.OnError(ApkUpdateState::CheckLocalNewZip, ApkUpdateError::Get_Server_NoApkDiffInfo);
        return;
    }
    const std::optional<localDiffZipInfo> record =
        Exists(recordPath) ? target.LoadLocalDiffZipInfo(recordPath) : std::nullopt;
    if (record && Runtime::ToUpperInvariant(record->Md5) == Runtime::ToUpperInvariant(diff->DiffZipMd5)) {
        const int64_t size = ApkUpdateMonitor::GetFileSize(path);
        if (size < diff->DiffZipSize) {
            Download(target, path, recordPath, size);
        } else {
            Verify(target, path);
        }
        return;
    }
    target.ClearZip(std::string());
    Download(target, path, recordPath, 0);
}

void Apk_CheckLocalNewZip::Download(ApkUpdateMonitor& target, const std::string& path,
                                    const std::string& recordPath, int64_t offset) {
    if (hotfix_Download) {
        return hotfix_Download.Invoke<void>(this, target, path, recordPath, offset);
    }
    const std::optional<DiffApkInfo> diff = target.GetDiffApkInfo();
    if (!diff) {
        target.ClearZip(std::string());
        target.OnError(ApkUpdateState::CheckLocalNewZip, ApkUpdateError::Get_Server_NoApkDiffInfo);
        return;
    }
    if (offset <= 0) {
        target.SaveLocalDiffZipInfo(recordPath, localDiffZipInfo{diff->DiffName, diff->DiffZipMd5});
        offset = 0;
    }
    Clear();
    const std::string baseUrl = target.Inter()->Get_Http_DiffZipUrl();
    if (!NsHttpClient::HttpHelper::IsHttps(baseUrl)) {
        target.OnError(ApkUpdateState::CheckLocalNewZip, ApkUpdateError::Get_Server_DiffZip_Url_Error);
        return;
    }
    m_Path = path;
    RequestFile(target, m_Http, baseUrl + "/" + diff->DiffZipMd5 + ".zip", path, offset,
                &Apk_CheckLocalNewZip::OnEnd);
}

void Apk_CheckLocalNewZip::Verify(ApkUpdateMonitor& target, const std::string& path) {
    if (AutoUpdate::FileMd5::Matches(path, target.GetNewZipDiffMd5())) {
        target.ChangeState(ApkUpdateState::CombiningNewApk);
        return;
    }
    ApkUpdateMonitor::Error("patch archive {0} does not have its digest; deleted", path);
    Remove(path);
    Remove(RecordPath(path));
    target.OnError(ApkUpdateState::CheckLocalNewZip, ApkUpdateError::Get_Server_DiffZip_Down_Error);
}

void Apk_CheckLocalNewZip::OnEnd(ApkUpdateBaseState& state, ApkUpdateMonitor& target,
                                 NsHttpClient::HttpClient&, NsHttpClient::HttpListenerStatus status) {
    if (status != NsHttpClient::HttpListenerStatus::hsDone) {
        target.OnError(ApkUpdateState::CheckLocalNewZip, ApkUpdateError::Get_Server_DiffZip_Down_Error);
        return;
    }
    Verify(target, static_cast<Apk_CheckLocalNewZip&>(state).m_Path);
}

void Apk_CheckLocalNewZip::Exit(ApkUpdateMonitor&) {
    Clear();
}

void Apk_CheckLocalNewZip::Clear() {
    if (hotfix_Clear) {
        return hotfix_Clear.Invoke<void>(this);
    }
    Dispose(m_Http);
}

}  // namespace NsLib::ApkUpdate
