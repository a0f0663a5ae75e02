#include "startup/Apk_CheckVersionState.h"

#include "startup/HttpHelper.h"

namespace NsLib::ApkUpdate {

void Apk_CheckVersionState::Enter(ApkUpdateMonitor& target) {
    if (hotfix_Enter) {
        return hotfix_Enter.Invoke<void>(this, target);
    }
    const std::string url = target.Https_CurApkVer();
    if (!NsHttpClient::HttpHelper::IsHttps(url)) {
        target.OnError(ApkUpdateState::CheckApkVersion, ApkUpdateError::Get_Server_Version_Url_Error);
        return;
    }
    RequestDocument(target, m_Https, url, &Apk_CheckVersionState::OnEnd);
}

void Apk_CheckVersionState::OnEnd(ApkUpdateBaseState&, ApkUpdateMonitor& target,
                                  NsHttpClient::HttpClient& client, NsHttpClient::HttpListenerStatus status) {
    const std::optional<std::string> text = DocumentText(client, status);
    if (!text || !target.LoadCurApkVer(*text)) {
        target.OnError(ApkUpdateState::CheckApkVersion, ApkUpdateError::Get_Server_Version_Error);
        return;
    }
    const int local = target.Inter()->GetLocalVersionCode();
    if (local < 0) {
        target.OnError(ApkUpdateState::CheckApkVersion, ApkUpdateError::Get_Local_VersionCode_Error);
        return;
    }
    ApkUpdateMonitor::Log("local VersionCode: " + std::to_string(local) +
                          " server VersionCode: " + std::to_string(target.ServerVersionCode()));
    target.ChangeState(local < target.ServerVersionCode() ? ApkUpdateState::CheckApkDiff
                                                          : ApkUpdateState::CheckObbMd5);
}

}  // namespace NsLib::ApkUpdate
