#include "startup/AutoUpdateFileListState.h"

#include <filesystem>

#include "platform/engine/Log.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"
#include "startup/FileMd5.h"
#include "startup/HttpClientStrResponse.h"

namespace AutoUpdate {

void AutoUpdateFileListState::Enter(AutoUpdateMgr& target) {
    if (hotfix_Enter) {
        return hotfix_Enter.Invoke<void>(this, target);
    }
    if (target.CurrServeResrVersion().empty() || target.WritePath().empty()) {
        target.EndAutoUpdate();
        return;
    }
    target.SetTotalDownM(0);
    target.SetCurDownM(0);
    const std::string url = Runtime::Format("{0}/{1}/{2}.txt", target.ResServerAddr(),
                                            target.CurrServeResrVersion(), target.ServerFileListContentMd5());
    target.CreateHttpTxt(
        url,
        [this, &target](NsHttpClient::HttpClient& client, NsHttpClient::HttpListenerStatus status) {
            OnEnd(target, client, status);
        },
        {});
}

void AutoUpdateFileListState::OnEnd(AutoUpdateMgr& target, NsHttpClient::HttpClient& client,
                                    NsHttpClient::HttpListenerStatus status) {
    if (status == NsHttpClient::HttpListenerStatus::hsError) {
        target.Error(AutoUpdateErrorType::auError_NoGetFileList, -1);
    } else if (status == NsHttpClient::HttpListenerStatus::hsDone) {
        const auto text = std::dynamic_pointer_cast<NsHttpClient::HttpClientStrResponse>(client.Listener());
        DoFileListTxt(target, text ? text->Txt() : std::string());
    }
}

void AutoUpdateFileListState::DoFileListTxt(AutoUpdateMgr& target, const std::string& text) {
    if (hotfix_DoFileListTxt) {
        return hotfix_DoFileListTxt.Invoke<void>(this, target, text);
    }
    if (text.empty()) {
        target.EndAutoUpdate();
        return;
    }
    // The list decides every download, so it must be the one "version.txt" names.
    if (!Runtime::EqualsIgnoreCase(FileMd5::OfBytes(text), target.ServerFileListContentMd5())) {
        Engine::Debug::LogError("[AutoUpdate] the file list does not have the digest " +
                                target.ServerFileListContentMd5());
        target.Error(AutoUpdateErrorType::auError_NoGetFileList, -1);
        return;
    }
    ResListFile& server = target.ServerResListFile();
    if (!server.Load(text)) {
        target.Error(AutoUpdateErrorType::auError_NoGetFileList, -1);
        return;
    }
    std::error_code code;
    const AutoUpdateMgr::Diff diff =
        std::filesystem::exists(target.WriteFile(AutoUpdateMgr::_cFileListTxt), code)
            ? target.LocalResListFile().GetDiffInfos(&server)
            : AutoUpdateMgr::Diff(server.AllToDiffInfos());
    target.UpdateToUpdateTxt(diff);
    target.UpdateTotalDownloadBytes(diff);
    target.ChangeState(AutoUpdateState::auUpdateFileProcess);
}

}  // namespace AutoUpdate
