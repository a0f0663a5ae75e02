#include "startup/AutoUpdateMgr.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"
#include "resources/FilePathMgr.h"
#include "startup/AutoUpdateCheckVersionState.h"
#include "startup/AutoUpdateFileDownloadState.h"
#include "startup/AutoUpdateFileListState.h"
#include "startup/AutoUpdateFinishState.h"
#include "startup/AutoUpdateGetZipVerReqState.h"
#include "startup/AutoUpdatePrepareState.h"
#include "startup/AutoUpdateResZipReqState.h"
#include "startup/AutoUpdateStateEnd.h"
#include "startup/AutoUpdateUnZipState.h"
#include "startup/HttpClientStrResponse.h"
#include "startup/TextLines.h"
#include "startup/UpdateFileWriter.h"

namespace AutoUpdate {

namespace {

std::vector<std::string_view> Lines(std::string_view text) {
    return Split(text, '\n', false);
}

std::string ReadAll(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

AutoUpdateMgr::AutoUpdateMgr() : m_WritePath(Utils::FilePathMgr::Instance().WritePath()) {
    if (!m_WritePath.empty()) {
        m_UpdateFile.SetSaveFileName(WriteFile(_cUpdateTxt));
    }
    RegisterStates();
    if (hotfix_ctor) {
        hotfix_ctor.Invoke<void>(this);
    }
}

void AutoUpdateMgr::RegisterStates() {
    AutoUpdateStateMgr::Register(AutoUpdateState::auPrepare, std::make_shared<AutoUpdatePrepareState>());
    AutoUpdateStateMgr::Register(AutoUpdateState::auCheckVersionReq,
                                 std::make_shared<AutoUpdateCheckVersionState>());
    AutoUpdateStateMgr::Register(AutoUpdateState::auGetResListReq,
                                 std::make_shared<AutoUpdateFileListState>());
    AutoUpdateStateMgr::Register(AutoUpdateState::auUpdateFileProcess,
                                 std::make_shared<AutoUpdateFileDownloadState>());
    AutoUpdateStateMgr::Register(AutoUpdateState::auFinished, std::make_shared<AutoUpdateFinishState>());
    AutoUpdateStateMgr::Register(AutoUpdateState::auEnd, std::make_shared<AutoUpdateStateEnd>());
    AutoUpdateStateMgr::Register(AutoUpdateState::auGetResZipReq,
                                 std::make_shared<AutoUpdateResZipReqState>());
    AutoUpdateStateMgr::Register(AutoUpdateState::auGetZipVerReq,
                                 std::make_shared<AutoUpdateGetZipVerReqState>());
    AutoUpdateStateMgr::Register(AutoUpdateState::auUnZipRes, std::make_shared<AutoUpdateUnZipState>());
}

void AutoUpdateMgr::StartAutoUpdate(const std::string& url, float connectTimeOut, int fileBufSize) {
    if (hotfix_StartAutoUpdate) {
        return hotfix_StartAutoUpdate.Invoke<void>(this, url, connectTimeOut, fileBufSize);
    }
    StartMultAutoUpdate(url, 1, connectTimeOut, fileBufSize);
}

void AutoUpdateMgr::StartMultAutoUpdate(const std::string& url, int threadCount, float connectTimeOut,
                                        int fileBufSize) {
    if (hotfix_StartMultAutoUpdate) {
        return hotfix_StartMultAutoUpdate.Invoke<void>(this, url, threadCount, connectTimeOut, fileBufSize);
    }
    Clear();
    m_ResServerAddr = url;
    SetDownProcess(0);
    SetTotalDownM(0);
    SetCurDownM(0);
    SetThreadCount(threadCount);
    m_HttpConnectTimeOut = connectTimeOut;
    m_HttpFileBufSize = fileBufSize;
    ChangeState(AutoUpdateState::auPrepare);
}

void AutoUpdateMgr::Clear() {
    {
        const std::lock_guard lock(m_Lock);
        m_StateMsgList.clear();
    }
    Release();
}

void AutoUpdateMgr::Update() {
    if (hotfix_Update) {
        return hotfix_Update.Invoke<void>(this);
    }
    TasksUpdate();
    StateUpdate();
    StateMsgUpdate();
}

void AutoUpdateMgr::TasksUpdate() {
    const std::lock_guard lock(m_Lock);
    m_TaskList.Process();
}

void AutoUpdateMgr::StateUpdate() {
    m_StateMgr.Process(*this);
}

void AutoUpdateMgr::StateMsgUpdate() {
    for (;;) {
        AutoUpdateMsgNode node;
        {
            const std::lock_guard lock(m_Lock);
            if (m_StateMsgList.empty()) {
                return;
            }
            node = m_StateMsgList.front();
            m_StateMsgList.pop_front();
        }
        if (node.autoUpdateState >= 0) {
            Release();
            const auto state = static_cast<AutoUpdateState>(node.autoUpdateState);
            if (m_StateMgr.ChangeState(state)) {
                CallStateChanged(state);
            }
        } else if (node.errType >= 0 && OnError) {
            OnError(static_cast<AutoUpdateErrorType>(node.errType), node.errStatus);
        }
    }
}

void AutoUpdateMgr::CallStateChanged(AutoUpdateState state) {
    if (OnStateChanged) {
        OnStateChanged(state);
    }
}

void AutoUpdateMgr::AddMsg(const AutoUpdateMsgNode& node) {
    const std::lock_guard lock(m_Lock);
    m_StateMsgList.push_back(node);
}

void AutoUpdateMgr::ChangeState(AutoUpdateState state) {
    if (hotfix_ChangeState) {
        return hotfix_ChangeState.Invoke<void>(this, state);
    }
    AutoUpdateMsgNode node = AutoUpdateMsgNode::Create();
    node.autoUpdateState = static_cast<int32_t>(state);
    AddMsg(node);
}

void AutoUpdateMgr::EndAutoUpdate() {
    if (hotfix_EndAutoUpdate) {
        return hotfix_EndAutoUpdate.Invoke<void>(this);
    }
    ChangeState(AutoUpdateState::auEnd);
}

void AutoUpdateMgr::Error(AutoUpdateErrorType type, int status) {
    if (hotfix_Error) {
        return hotfix_Error.Invoke<void>(this, type, status);
    }
    AutoUpdateMsgNode node = AutoUpdateMsgNode::Create();
    node.errType = static_cast<int32_t>(type);
    node.errStatus = status;
    AddMsg(node);
}

void AutoUpdateMgr::Release() {
    if (hotfix_Release) {
        return hotfix_Release.Invoke<void>(this);
    }
    HttpRelease();
    TasksRelease();
}

void AutoUpdateMgr::HttpRelease() {
    if (hotfix_HttpRelease) {
        return hotfix_HttpRelease.Invoke<void>(this);
    }
    std::shared_ptr<NsHttpClient::HttpClient> client;
    {
        const std::lock_guard lock(m_Lock);
        client = std::exchange(m_HttpClient, nullptr);
    }
    if (client) {
        client->Dispose();
    }
}

void AutoUpdateMgr::TasksRelease() {
    if (hotfix_TasksRelease) {
        return hotfix_TasksRelease.Invoke<void>(this);
    }
    const std::lock_guard lock(m_Lock);
    m_TaskList.Clear();
}

void AutoUpdateMgr::CreateHttpTxt(const std::string& url,
                                  const NsHttpClient::HttpHelper::OnEndCallback& onEnd,
                                  const NsHttpClient::HttpHelper::OnProcessCallback& onProcess) {
    if (url.empty()) {
        return;
    }
    HttpRelease();
    auto listener = std::make_shared<NsHttpClient::HttpClientStrResponse>(4096);
    auto client =
        NsHttpClient::HttpHelper::OpenUrl(url, listener, onEnd, onProcess, m_HttpConnectTimeOut, 5, "", true);
    const std::lock_guard lock(m_Lock);
    m_HttpClient = std::move(client);
}

std::shared_ptr<NsLib::ResMgr::WWWFileLoadTask> AutoUpdateMgr::CreateWWWStreamAssets(
    const std::string& fileName, bool usePlatform) {
    auto task = NsLib::ResMgr::WWWFileLoadTask::LoadFileAtStreamingAssetsPath(fileName, usePlatform,
                                                                              Engine::ThreadPriority::Normal);
    if (task) {
        const std::lock_guard lock(m_Lock);
        m_TaskList.AddTask(task, true);
    }
    return task;
}

double AutoUpdateMgr::TotalDownM() const {
    const std::lock_guard lock(m_Lock);
    return m_TotalDownM;
}

void AutoUpdateMgr::SetTotalDownM(double value) {
    const std::lock_guard lock(m_Lock);
    m_TotalDownM = value;
}

double AutoUpdateMgr::CurDownM() const {
    const std::lock_guard lock(m_Lock);
    return m_CurDownM;
}

void AutoUpdateMgr::SetCurDownM(double value) {
    const std::lock_guard lock(m_Lock);
    m_CurDownM = value;
}

void AutoUpdateMgr::AddCurDownM(double value) {
    const std::lock_guard lock(m_Lock);
    m_CurDownM += value;
}

float AutoUpdateMgr::DownProcess() const {
    const std::lock_guard lock(m_Lock);
    return m_DownProcess;
}

void AutoUpdateMgr::SetDownProcess(float value) {
    const std::lock_guard lock(m_Lock);
    m_DownProcess = value;
}

int AutoUpdateMgr::ThreadCount() const {
    const std::lock_guard lock(m_Lock);
    return m_ThreadCount;
}

void AutoUpdateMgr::SetThreadCount(int value) {
    const std::lock_guard lock(m_Lock);
    m_ThreadCount = value;
}

std::string AutoUpdateMgr::WriteFile(const std::string& name) const {
    return Runtime::Format("{0}/{1}", m_WritePath, name);
}

bool AutoUpdateMgr::IsVersionTxtNoUpdate() const {
    if (hotfix_IsVersionTxtNoUpdate) {
        return hotfix_IsVersionTxtNoUpdate.Invoke<bool>(this);
    }
    return Runtime::EqualsIgnoreCase(m_LocalResVersion, m_CurrServeResrVersion);
}

bool AutoUpdateMgr::IsFileListNoUpdate() const {
    if (hotfix_IsFileListNoUpdate) {
        return hotfix_IsFileListNoUpdate.Invoke<bool>(this);
    }
    return Runtime::EqualsIgnoreCase(m_LocalFileListContentMd5, m_ServerFileListContentMd5);
}

bool AutoUpdateMgr::IsVersionNoUpdate() const {
    if (hotfix_IsVersionNoUpdate) {
        return hotfix_IsVersionNoUpdate.Invoke<bool>(this);
    }
    return IsVersionTxtNoUpdate() && IsFileListNoUpdate();
}

void AutoUpdateMgr::LoadServerResVer(const std::string& text) {
    if (hotfix_LoadServerResVer) {
        return hotfix_LoadServerResVer.Invoke<void>(this, text);
    }
    std::string res;
    std::string fileList;
    std::string zip;
    if (GetResVer(text, res, fileList, zip)) {
        m_CurrServeResrVersion = res;
        m_ServerFileListContentMd5 = fileList;
        m_ServerZipVerMd5 = zip;
    }
}

bool AutoUpdateMgr::CheckErrorFile(const std::string& md5) const {
    if (hotfix_CheckErrorFile) {
        return hotfix_CheckErrorFile.Invoke<bool>(this, md5);
    }
    return std::any_of(m_ErrorFiles.begin(), m_ErrorFiles.end(),
                       [&](const ResListFile::ResDiffInfo& info) { return info.fileContentMd5 == md5; });
}

void AutoUpdateMgr::UpdateToUpdateTxt(const Diff& diff) {
    if (hotfix_UpdateToUpdateTxt) {
        return hotfix_UpdateToUpdateTxt.Invoke<void>(this, diff);
    }
    if (!diff || m_UpdateFile.SaveFileName().empty()) {
        return;
    }
    if (diff->empty()) {
        m_UpdateFile.RemoveAllDowningFiles();
        m_UpdateFile.Clear();
        m_UpdateFile.SaveToLastFile();
    } else if (m_UpdateFile.UpdateToRemoveFiles(diff)) {
        m_UpdateFile.SaveToLastFile();
    }
}

void AutoUpdateMgr::UpdateTotalDownloadBytes(const Diff& diff) {
    if (hotfix_UpdateTotalDownloadBytes) {
        return hotfix_UpdateTotalDownloadBytes.Invoke<void>(this, diff);
    }
    double total = 0;
    if (diff) {
        for (const ResListFile::ResDiffInfo& info : *diff) {
            total += static_cast<double>(info.fileSize) * cMiB;
        }
    }
    SetTotalDownM(total);
}

void AutoUpdateMgr::DownloadUpdateToUpdateTxt(const AutoUpdateCfgItem& item) {
    if (hotfix_DownloadUpdateToUpdateTxt) {
        return hotfix_DownloadUpdateToUpdateTxt.Invoke<void>(this, item);
    }
    if (!m_UpdateFile.SaveFileName().empty() && m_UpdateFile.DownloadUpdate(item)) {
        m_UpdateFile.SaveToLastFile();
    }
}

bool AutoUpdateMgr::GetResVer(const std::string& text, std::string& res, std::string& fileList,
                              std::string& zip) {
    if (hotfix_GetResVer) {
        return hotfix_GetResVer.Invoke<bool>(text, IL::Out(res), IL::Out(fileList), IL::Out(zip));
    }
    res.clear();
    fileList.clear();
    zip.clear();
    const std::vector<std::string_view> lines = Lines(text);
    if (lines.empty()) {
        return false;
    }
    for (const std::string_view line : lines) {
        const std::string_view trimmed = Runtime::Trim(line);
        const size_t equals = trimmed.find('=');
        if (trimmed.empty() || equals == std::string_view::npos) {
            continue;
        }
        // The key keeps its blanks: "res =1" names no known key.
        const std::string_view key = trimmed.substr(0, equals);
        const std::string value(Runtime::Trim(trimmed.substr(equals + 1)));
        if (Runtime::EqualsIgnoreCase(key, "res")) {
            res = value;
        } else if (Runtime::EqualsIgnoreCase(key, "fileList")) {
            fileList = value;
        } else if (Runtime::EqualsIgnoreCase(key, "zip")) {
            zip = value;
        }
    }
    return true;
}

bool AutoUpdateMgr::GetResVerByFileName(const std::string& fileName, std::string& res, std::string& fileList,
                                        std::string& zip) {
    if (hotfix_GetResVerByFileName) {
        return hotfix_GetResVerByFileName.Invoke<bool>(fileName, IL::Out(res), IL::Out(fileList),
                                                       IL::Out(zip));
    }
    res.clear();
    fileList.clear();
    zip.clear();
    if (fileName.empty() || !std::filesystem::exists(fileName)) {
        return false;
    }
    const std::string text = ReadAll(fileName);
    return !text.empty() && GetResVer(text, res, fileList, zip);
}

void AutoUpdateMgr::GetResZipFileMd5(const std::string& text, std::string& zip) {
    if (hotfix_GetResZipFileMd5) {
        return hotfix_GetResZipFileMd5.Invoke<void>(text, IL::Out(zip));
    }
    zip.clear();
    for (const std::string_view line : Lines(text)) {
        const std::string_view trimmed = Runtime::Trim(line);
        if (trimmed.size() >= 4 && Runtime::EqualsIgnoreCase(trimmed.substr(0, 4), "zip=")) {
            zip = std::string(Runtime::Trim(trimmed.substr(4)));
            return;
        }
    }
}

void AutoUpdateMgr::LoadLocalResVersion() {
    if (hotfix_LoadLocalResVersion) {
        return hotfix_LoadLocalResVersion.Invoke<void>(this);
    }
    m_LocalResVersion.clear();
    m_LocalFileListContentMd5.clear();
    const std::string fileName = WriteFile(_cVersionTxt);
    if (!std::filesystem::exists(fileName)) {
        return;
    }
    const std::string text = ReadAll(fileName);
    for (const std::string_view line : Lines(text)) {
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        const std::string_view key = Runtime::Trim(line.substr(0, equals));
        const std::string value(Runtime::Trim(line.substr(equals + 1)));
        if (Runtime::EqualsIgnoreCase(key, "res")) {
            m_LocalResVersion = value;
        } else if (Runtime::EqualsIgnoreCase(key, "fileList")) {
            m_LocalFileListContentMd5 = value;
        }
    }
}

bool AutoUpdateMgr::ServerResVerToClientResVer(const std::string& serverResVersion,
                                               const std::string& serverFileListMd5) {
    if (hotfix_ServerResVerToClientResVer) {
        return hotfix_ServerResVerToClientResVer.Invoke<bool>(this, serverResVersion, serverFileListMd5);
    }
    m_LocalResVersion = serverResVersion;
    m_LocalFileListContentMd5 = serverFileListMd5;
    return UpdateFileWriter::Write(WriteFile(_cVersionTxt), [&](std::ostream& out) {
        out << Runtime::Format("res={0}\r\nfileList={1}", serverResVersion, serverFileListMd5);
        return true;
    });
}

std::string AutoUpdateMgr::LocalResVersion() const {
    if (hotfix_get_LocalResVersion) {
        return hotfix_get_LocalResVersion.Invoke<std::string>(this);
    }
    return m_LocalResVersion;
}

std::string AutoUpdateMgr::LocalFileListContentMd5() const {
    if (hotfix_get_LocalFileListContentMd5) {
        return hotfix_get_LocalFileListContentMd5.Invoke<std::string>(this);
    }
    return m_LocalFileListContentMd5;
}

}  // namespace AutoUpdate
