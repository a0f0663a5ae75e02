#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/StateMgr.h"
#include "foundation/StaticSingleton.h"
#include "hotupdate/hook/HookSlot.h"
#include "platform/runtime/Delegate.h"
#include "resources/TaskList.h"
#include "resources/WWWFileLoadTask.h"
#include "startup/AutoUpdateCfgFile.h"
#include "startup/AutoUpdateState.h"
#include "startup/HttpHelper.h"
#include "startup/ResListFile.h"

namespace AutoUpdate {

class AutoUpdateMgr;
using AutoUpdateStateMgr = Utils::StateMgr<AutoUpdateState, AutoUpdateMgr>;

// Brings W up to the resource version the update server publishes. States, request ends and task
// results never switch state themselves: they post messages into a queue under the manager's lock,
// and the per-frame step drains it on the main thread, enters the states and tells the two handlers.
class AutoUpdateMgr : public StaticSingleton<AutoUpdateMgr> {
public:
    using StateChangedHandler = Runtime::Delegate<void(AutoUpdateState)>;
    using ErrorHandler = Runtime::Delegate<void(AutoUpdateErrorType, int)>;
    using Diff = ResListFile::DiffInfos;

    static constexpr const char* _cVersionTxt = "version.txt";
    static constexpr const char* _cFileListTxt = "fileList.txt";
    static constexpr const char* _cUpdateTxt = "update.txt";

    AutoUpdateMgr();

    // False for an empty text or one without lines; keys are compared ignoring case.
    static bool GetResVer(const std::string& text, std::string& res, std::string& fileList, std::string& zip);
    static bool GetResVerByFileName(const std::string& fileName, std::string& res, std::string& fileList,
                                    std::string& zip);
    static void GetResZipFileMd5(const std::string& text, std::string& zip);

    void StartAutoUpdate(const std::string& url, float connectTimeOut, int fileBufSize);
    void StartMultAutoUpdate(const std::string& url, int threadCount, float connectTimeOut, int fileBufSize);
    // Task list, current state, then the whole message queue.
    void Update();

    void ChangeState(AutoUpdateState state);
    void EndAutoUpdate();
    void Error(AutoUpdateErrorType type, int status);
    void Release();
    void HttpRelease();
    void TasksRelease();

    void CreateHttpTxt(const std::string& url, const NsHttpClient::HttpHelper::OnEndCallback& onEnd,
                       const NsHttpClient::HttpHelper::OnProcessCallback& onProcess);
    std::shared_ptr<NsLib::ResMgr::WWWFileLoadTask> CreateWWWStreamAssets(const std::string& fileName,
                                                                          bool usePlatform);

    double TotalDownM() const;
    void SetTotalDownM(double value);
    double CurDownM() const;
    void SetCurDownM(double value);
    void AddCurDownM(double value);
    float DownProcess() const;
    void SetDownProcess(float value);
    int ThreadCount() const;
    void SetThreadCount(int value);

    const std::string& ResServerAddr() const { return m_ResServerAddr; }
    const std::string& WritePath() const { return m_WritePath; }
    // W/{name}.
    std::string WriteFile(const std::string& name) const;
    int HttpFileBufSize() const { return m_HttpFileBufSize; }
    float HttpConnectTimeOut() const { return m_HttpConnectTimeOut; }
    const std::string& CurrServeResrVersion() const { return m_CurrServeResrVersion; }
    const std::string& ServerFileListContentMd5() const { return m_ServerFileListContentMd5; }
    const std::string& ServerZipVerMd5() const { return m_ServerZipVerMd5; }
    const std::string& CurrUpdateZipFileMd5() const { return m_CurrUpdateZipFileMd5; }
    void SetCurrUpdateZipFileMd5(std::string value) { m_CurrUpdateZipFileMd5 = std::move(value); }
    ResListFile& LocalResListFile() { return m_LocalResListFile; }
    ResListFile& ServerResListFile() { return m_ServerResListFile; }
    AutoUpdateCfgFile& LocalUpdateFile() { return m_UpdateFile; }
    AutoUpdateStateMgr& StateMgr() { return m_StateMgr; }

    bool IsVersionTxtNoUpdate() const;
    bool IsFileListNoUpdate() const;
    bool IsVersionNoUpdate() const;
    void LoadServerResVer(const std::string& text);
    bool CheckErrorFile(const std::string& md5) const;
    std::vector<ResListFile::ResDiffInfo>& GetErrorFileInfos() { return m_ErrorFiles; }

    void UpdateToUpdateTxt(const Diff& diff);
    void UpdateTotalDownloadBytes(const Diff& diff);
    void DownloadUpdateToUpdateTxt(const AutoUpdateCfgItem& item);

    // Reads W/"version.txt"; both values empty without it.
    void LoadLocalResVersion();
    // Takes the server's values and writes them to W/"version.txt" (UpdateFileWriter).
    bool ServerResVerToClientResVer(const std::string& serverResVersion,
                                    const std::string& serverFileListMd5);
    std::string LocalResVersion() const;
    std::string LocalFileListContentMd5() const;

    StateChangedHandler OnStateChanged;
    ErrorHandler OnError;

private:
    void RegisterStates();
    void Clear();
    void TasksUpdate();
    void StateUpdate();
    void StateMsgUpdate();
    void AddMsg(const AutoUpdateMsgNode& node);
    void CallStateChanged(AutoUpdateState state);

    TAVRIX_HOOKABLE(AutoUpdateMgr, "AutoUpdate.AutoUpdateMgr");
    TAVRIX_HOTFIX_CTOR();
    TAVRIX_HOTFIX(GetResVer);
    TAVRIX_HOTFIX(GetResVerByFileName);
    TAVRIX_HOTFIX(GetResZipFileMd5);
    TAVRIX_HOTFIX(StartAutoUpdate);
    TAVRIX_HOTFIX(StartMultAutoUpdate);
    TAVRIX_HOTFIX(Update);
    TAVRIX_HOTFIX(ChangeState);
    TAVRIX_HOTFIX(EndAutoUpdate);
    TAVRIX_HOTFIX(Error);
    TAVRIX_HOTFIX(Release);
    TAVRIX_HOTFIX(HttpRelease);
    TAVRIX_HOTFIX(TasksRelease);
    TAVRIX_HOTFIX(IsVersionTxtNoUpdate);
    TAVRIX_HOTFIX(IsFileListNoUpdate);
    TAVRIX_HOTFIX(IsVersionNoUpdate);
    TAVRIX_HOTFIX(LoadServerResVer);
    TAVRIX_HOTFIX(CheckErrorFile);
    TAVRIX_HOTFIX(UpdateToUpdateTxt);
    TAVRIX_HOTFIX(UpdateTotalDownloadBytes);
    TAVRIX_HOTFIX(DownloadUpdateToUpdateTxt);
    TAVRIX_HOTFIX(LoadLocalResVersion);
    TAVRIX_HOTFIX(ServerResVerToClientResVer);
    TAVRIX_HOTFIX_GET(LocalResVersion);
    TAVRIX_HOTFIX_GET(LocalFileListContentMd5);

    std::string m_CurrServeResrVersion;
    std::string m_ServerFileListContentMd5;
    std::string m_ServerZipVerMd5;
    std::string m_LocalResVersion;
    std::string m_LocalFileListContentMd5;
    std::string m_CurrUpdateZipFileMd5;
    AutoUpdateStateMgr m_StateMgr{this};
    std::shared_ptr<NsHttpClient::HttpClient> m_HttpClient;
    std::string m_WritePath;
    NsLib::ResMgr::TaskList m_TaskList;
    ResListFile m_LocalResListFile;
    ResListFile m_ServerResListFile;
    AutoUpdateCfgFile m_UpdateFile;
    double m_TotalDownM = 0;
    double m_CurDownM = 0;
    float m_DownProcess = 0;
    // Result handlers run inside the task step under the lock and post again.
    mutable std::recursive_mutex m_Lock;
    std::string m_ResServerAddr;
    std::deque<AutoUpdateMsgNode> m_StateMsgList;
    float m_HttpConnectTimeOut = 5;
    int m_HttpFileBufSize = 65536;
    int m_ThreadCount = 1;
    std::vector<ResListFile::ResDiffInfo> m_ErrorFiles;
};

}  // namespace AutoUpdate
