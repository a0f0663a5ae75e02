#pragma once

#include <string>

#include "startup/AutoUpdateBaseState.h"
#include "startup/HttpClient.h"

namespace AutoUpdate {

// Fetches the server's file list, compares it with the local one and records what to download.
class AutoUpdateFileListState final : public AutoUpdateBaseState {
public:
    void Enter(AutoUpdateMgr& target) override;

private:
    void OnEnd(AutoUpdateMgr& target, NsHttpClient::HttpClient& client,
               NsHttpClient::HttpListenerStatus status);
    void DoFileListTxt(AutoUpdateMgr& target, const std::string& text);

    TAVRIX_HOOKABLE(AutoUpdateFileListState, "AutoUpdate.AutoUpdateFileListState", AutoUpdateBaseState);
    TAVRIX_HOTFIX(Enter);
    TAVRIX_HOTFIX(DoFileListTxt);
};

}  // namespace AutoUpdate
