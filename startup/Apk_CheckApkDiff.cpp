#include "startup/Apk_CheckApkDiff.h"

#include "startup/HttpHelper.h"

namespace NsLib::ApkUpdate {

void Apk_CheckApkDiff::Enter(ApkUpdateMonitor& target) {
    if (hotfix_Enter) {
        return hotfix_Enter.Invoke<void>(this, target);
    }
    Clear();
    const std::string url = target.Https_ApkDiffs();
    if (!NsHttpClient::HttpHelper::IsHttps(url)) {
        target.OnError(ApkUpdateState::CheckApkDiff, ApkUpdateError::Get_Server_ApkDiff_Url_Error);
        return;
    }
    RequestDocument(target, m_Https, url, &Apk_CheckApkDiff::OnEnd);
}

void Apk_CheckApkDiff::Exit(ApkUpdateMonitor&) {
    Clear();
}

void Apk_CheckApkDiff::Clear() {
    if (hotfix_Clear) {
        return hotfix_Clear.Invoke<void>(this);
    }
    Dispose(m_Https);
}

void Apk_CheckApkDiff::OnEnd(ApkUpdateBaseState&, ApkUpdateMonitor& target, NsHttpClient::HttpClient& client,
                             NsHttpClient::HttpListenerStatus status) {
    const std::optional<std::string> text = DocumentText(client, status);
    if (!text || !target.LoadApkDiff(*text)) {
        target.OnError(ApkUpdateState::CheckApkDiff, ApkUpdateError::Get_Server_ApkDiff_Error);
        return;
    }
    // Both digests name files on storage.
    const std::string apk = target.GetNewApkDiffMd5();
    if (!IsUsableMd5(apk)) {
        target.OnError(ApkUpdateState::CheckApkDiff, ApkUpdateError::Get_Server_ApkDiff_Error);
        return;
    }
    target.ClearApk(apk);
    const std::string zip = target.GetNewZipDiffMd5();
    if (!IsUsableMd5(zip)) {
        target.OnError(ApkUpdateState::CheckApkDiff, ApkUpdateError::Get_Server_ApkDiff_Error);
        return;
    }
    target.ClearZip(zip);
    target.ChangeState(ApkUpdateState::CheckLocalNewApk);
}

}  // namespace NsLib::ApkUpdate
