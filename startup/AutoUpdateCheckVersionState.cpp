#include "startup/AutoUpdateCheckVersionState.h"

#include "platform/engine/Log.h"
#include "platform/runtime/Format.h"
#include "startup/HttpClientStrResponse.h"
#include "startup/HttpHelper.h"

namespace AutoUpdate {

std::string AutoUpdateCheckVersionState::VersionUrl(const std::string& address) {
    if (hotfix_VersionUrl) {
        return hotfix_VersionUrl.Invoke<std::string>(address);
    }
    if (NsHttpClient::HttpHelper::IsHttps(address)) {
        return Runtime::Format("{0}/{1}", address, AutoUpdateMgr::_cVersionTxt);
    }
    return Runtime::Format("{0}/{1}?time={2}", address, AutoUpdateMgr::_cVersionTxt,
                           NsHttpClient::HttpHelper::GetTimeStampStr());
}

void AutoUpdateCheckVersionState::Enter(AutoUpdateMgr& target) {
    if (hotfix_Enter) {
        return hotfix_Enter.Invoke<void>(this, target);
    }
    // Every answer of the update decides what runs next, so only a verified server is asked.
    if (!NsHttpClient::HttpHelper::IsHttps(target.ResServerAddr())) {
        Engine::Debug::LogError("[AutoUpdate] the update address is not HTTPS: " + target.ResServerAddr());
        target.Error(AutoUpdateErrorType::auError_NoGetVersion, -1);
        return;
    }
    target.CreateHttpTxt(
        VersionUrl(target.ResServerAddr()),
        [this, &target](NsHttpClient::HttpClient& client, NsHttpClient::HttpListenerStatus status) {
            OnEnd(target, client, status);
        },
        {});
}

void AutoUpdateCheckVersionState::OnEnd(AutoUpdateMgr& target, NsHttpClient::HttpClient& client,
                                        NsHttpClient::HttpListenerStatus status) {
    if (status == NsHttpClient::HttpListenerStatus::hsError) {
        target.Error(AutoUpdateErrorType::auError_NoGetVersion, -1);
    } else if (status == NsHttpClient::HttpListenerStatus::hsDone) {
        const auto text = std::dynamic_pointer_cast<NsHttpClient::HttpClientStrResponse>(client.Listener());
        DoVersionTxt(target, text ? text->Txt() : std::string());
    }
}

void AutoUpdateCheckVersionState::DoVersionTxt(AutoUpdateMgr& target, const std::string& text) {
    if (hotfix_DoVersionTxt) {
        return hotfix_DoVersionTxt.Invoke<void>(this, target, text);
    }
    if (text.empty()) {
        target.EndAutoUpdate();
        return;
    }
    target.LoadServerResVer(text);
    if (target.CurrServeResrVersion().empty() ||
        (target.IsVersionNoUpdate() && target.GetErrorFileInfos().empty())) {
        target.EndAutoUpdate();
        return;
    }
    target.ChangeState(AutoUpdateState::auGetResListReq);
}

}  // namespace AutoUpdate
