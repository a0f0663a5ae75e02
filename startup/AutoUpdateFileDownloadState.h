#pragma once

#include <deque>
#include <list>
#include <memory>

#include "startup/AutoUpdateBaseState.h"
#include "startup/AutoUpdateCfgFile.h"
#include "startup/HttpClient.h"

namespace AutoUpdate {

// One download slot: the record it fetches and its running request.
class DonwloadItem {
public:
    bool IsCanUse() const { return http == nullptr; }
    // Forgets the request without disposing it.
    void SetNull();
    void Reset();

    AutoUpdateCfgItem item;
    std::shared_ptr<NsHttpClient::HttpClient> http;
};
TAVRIX_NATIVE_CLASS(DonwloadItem, "AutoUpdate.DonwloadItem");

// Fetches every file the progress records list as not done into W/{md5}, through a few slots, each
// resuming where an earlier run stopped; every progress step is saved. A finished file counts only
// with the size and digest its list gives.
class AutoUpdateFileDownloadState final : public AutoUpdateBaseState {
public:
    void Enter(AutoUpdateMgr& target) override;
    void Exit(AutoUpdateMgr& target) override;
    void Process(AutoUpdateMgr& target) override;

private:
    using Slot = std::shared_ptr<DonwloadItem>;

    void Reset(AutoUpdateMgr& target);
    void ClearList();
    void DoInit(AutoUpdateMgr& target);
    void DoUpdate(AutoUpdateMgr& target);
    bool GetNextDownload(AutoUpdateCfgItem& item);
    bool IsAllHttpDone() const;
    static void DoUpdateDownProcess(AutoUpdateMgr& target);
    static void ToNextState(AutoUpdateMgr& target);
    void OnItemHttpProcess(AutoUpdateMgr& target, NsHttpClient::HttpClient& client);
    void OnItemHttpEnd(AutoUpdateMgr& target, NsHttpClient::HttpClient& client,
                       NsHttpClient::HttpListenerStatus status);
    // Stops every download and reports the failure.
    void Fail(AutoUpdateMgr& target);
    // W/{md5} has the size and digest of its list entry; otherwise it is deleted and its record restarts.
    static bool Verify(AutoUpdateMgr& target, const AutoUpdateCfgItem& item);

    TAVRIX_HOOKABLE(AutoUpdateFileDownloadState, "AutoUpdate.AutoUpdateFileDownloadState",
                    AutoUpdateBaseState);
    TAVRIX_HOTFIX(Enter);
    TAVRIX_HOTFIX(Exit);
    TAVRIX_HOTFIX(Process);
    TAVRIX_HOTFIX(ClearList);
    TAVRIX_HOTFIX(DoInit);
    TAVRIX_HOTFIX(DoUpdate);
    TAVRIX_HOTFIX(IsAllHttpDone);

    std::deque<AutoUpdateCfgItem> m_WaitList;
    std::list<Slot> m_DownList;
    bool m_IsError = false;

    friend class AutoUpdateFinishState;
};

}  // namespace AutoUpdate
