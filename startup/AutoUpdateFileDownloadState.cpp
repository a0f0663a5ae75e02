#include "startup/AutoUpdateFileDownloadState.h"

#include <algorithm>
#include <filesystem>

#include "platform/engine/Log.h"
#include "platform/runtime/Format.h"
#include "startup/FileMd5.h"
#include "startup/HttpClientFileStream.h"
#include "startup/HttpHelper.h"
#include "startup/UpdateFileName.h"

namespace AutoUpdate {

namespace {

using NsHttpClient::HttpListenerStatus;

int64_t FileLength(const std::string& file) {
    std::error_code code;
    const auto size = std::filesystem::file_size(file, code);
    return code ? -1 : static_cast<int64_t>(size);
}

// The listed name and size of a download, from the server's list.
std::optional<std::pair<std::string, ResListFile::ResInfo>> Listed(AutoUpdateMgr& target,
                                                                   const std::string& md5) {
    const std::string name = target.ServerResListFile().FindFileNameMd5(md5);
    const std::optional<ResListFile::ResInfo> info = target.ServerResListFile().GetResInfo(name);
    if (name.empty() || !info) {
        return std::nullopt;
    }
    return std::make_pair(name, *info);
}

}  // namespace

void DonwloadItem::SetNull() {
    http.reset();
    item = {};
}

void DonwloadItem::Reset() {
    if (const auto running = std::exchange(http, nullptr)) {
        running->Dispose();
    }
    item = {};
}

void AutoUpdateFileDownloadState::Enter(AutoUpdateMgr& target) {
    if (hotfix_Enter) {
        return hotfix_Enter.Invoke<void>(this, target);
    }
    target.HttpRelease();
    Reset(target);
    DoInit(target);
}

void AutoUpdateFileDownloadState::Exit(AutoUpdateMgr& target) {
    if (hotfix_Exit) {
        return hotfix_Exit.Invoke<void>(this, target);
    }
    Reset(target);
}

void AutoUpdateFileDownloadState::Process(AutoUpdateMgr& target) {
    if (hotfix_Process) {
        return hotfix_Process.Invoke<void>(this, target);
    }
    DoUpdate(target);
}

void AutoUpdateFileDownloadState::Reset(AutoUpdateMgr& target) {
    ClearList();
    target.SetDownProcess(0);
    m_IsError = false;
}

void AutoUpdateFileDownloadState::ClearList() {
    if (hotfix_ClearList) {
        return hotfix_ClearList.Invoke<void>(this);
    }
    m_WaitList.clear();
    for (const Slot& slot : m_DownList) {
        slot->Reset();
    }
    m_DownList.clear();
}

void AutoUpdateFileDownloadState::DoInit(AutoUpdateMgr& target) {
    if (hotfix_DoInit) {
        return hotfix_DoInit.Invoke<void>(this, target);
    }
    AutoUpdateCfgFile& records = target.LocalUpdateFile();
    if (records.Count() == 0) {
        ToNextState(target);
        return;
    }
    for (AutoUpdateCfgItem item : records.ToArray()) {
        const int64_t written = FileLength(target.WriteFile(item.fileContentMd5));
        if (item.isDone && written < 0) {
            // A run stopped while installing: the file may already stand under its name.
            const auto listed = Listed(target, item.fileContentMd5);
            const auto installed =
                listed ? UpdateFileName::Resolve(target.WritePath(), listed->first) : std::nullopt;
            if (!installed || !FileMd5::Matches(*installed, item.fileContentMd5)) {
                item = {item.fileContentMd5, 0, false};
                target.DownloadUpdateToUpdateTxt(item);
            }
        } else if (!item.isDone && item.readBytes > std::max<int64_t>(written, 0)) {
            item.readBytes = std::max<int64_t>(written, 0);
            target.DownloadUpdateToUpdateTxt(item);
        }
        if (item.isDone) {
            target.AddCurDownM(static_cast<double>(item.readBytes) * cMiB);
        } else {
            m_WaitList.push_back(item);
        }
    }
    DoUpdateDownProcess(target);
    if (m_WaitList.empty()) {
        ToNextState(target);
        return;
    }
    const size_t slots =
        std::min<size_t>(static_cast<size_t>(std::max(target.ThreadCount(), 1)), m_WaitList.size());
    for (size_t i = 0; i < slots; ++i) {
        m_DownList.push_back(std::make_shared<DonwloadItem>());
    }
}

void AutoUpdateFileDownloadState::DoUpdate(AutoUpdateMgr& target) {
    if (hotfix_DoUpdate) {
        return hotfix_DoUpdate.Invoke<void>(this, target);
    }
    if (m_IsError || m_WaitList.empty() || m_DownList.empty()) {
        return;
    }
    for (auto slot = m_DownList.begin(); slot != m_DownList.end();) {
        const auto next = std::next(slot);
        if (!(*slot)->IsCanUse()) {
            slot = next;
            continue;
        }
        AutoUpdateCfgItem item;
        if (!GetNextDownload(item)) {
            m_DownList.erase(slot);
            slot = next;
            continue;
        }
        (*slot)->item = item;
        const std::string url = Runtime::Format("{0}/{1}/{2}", target.ResServerAddr(),
                                                target.CurrServeResrVersion(), item.fileContentMd5);
        target.AddCurDownM(static_cast<double>(item.readBytes) * cMiB);
        DoUpdateDownProcess(target);
        auto listener = std::make_shared<NsHttpClient::HttpClientFileStream>(
            target.WriteFile(item.fileContentMd5), item.readBytes, target.HttpFileBufSize());
        listener->SetUserData(Runtime::Value::Box(*slot));
        const NsHttpClient::HttpHelper::OnEndCallback onEnd =
            [this, &target](NsHttpClient::HttpClient& client, HttpListenerStatus status) {
                OnItemHttpEnd(target, client, status);
            };
        const NsHttpClient::HttpHelper::OnProcessCallback onProcess =
            [this, &target](NsHttpClient::HttpClient& client) { OnItemHttpProcess(target, client); };
        (*slot)->http =
            item.readBytes > 0
                ? NsHttpClient::HttpHelper::OpenUrl(url, listener, item.readBytes, onEnd, onProcess, 5, 5)
                : NsHttpClient::HttpHelper::OpenUrl(url, listener, onEnd, onProcess, 5, 5);
        slot = next;
    }
}

bool AutoUpdateFileDownloadState::GetNextDownload(AutoUpdateCfgItem& item) {
    if (m_WaitList.empty()) {
        return false;
    }
    item = m_WaitList.front();
    m_WaitList.pop_front();
    return true;
}

bool AutoUpdateFileDownloadState::IsAllHttpDone() const {
    if (hotfix_IsAllHttpDone) {
        return hotfix_IsAllHttpDone.Invoke<bool>(this);
    }
    if (!m_WaitList.empty()) {
        return false;
    }
    return std::all_of(m_DownList.begin(), m_DownList.end(),
                       [](const Slot& slot) { return slot->IsCanUse(); });
}

void AutoUpdateFileDownloadState::DoUpdateDownProcess(AutoUpdateMgr& target) {
    const double total = target.TotalDownM();
    target.SetDownProcess(total <= cSizeEpsilon ? 0.0f : static_cast<float>(target.CurDownM() / total));
}

void AutoUpdateFileDownloadState::ToNextState(AutoUpdateMgr& target) {
    target.ChangeState(AutoUpdateState::auFinished);
}

void AutoUpdateFileDownloadState::OnItemHttpProcess(AutoUpdateMgr& target, NsHttpClient::HttpClient& client) {
    const auto listener = std::dynamic_pointer_cast<NsHttpClient::HttpClientFileStream>(client.Listener());
    const Runtime::Value data = listener ? listener->UserData() : Runtime::Value();
    if (data.IsNull()) {
        return;
    }
    const Slot slot = data.Cast<Slot>();
    const int64_t position = listener->StartPos() + listener->ReadBytes();
    const int64_t step = position - slot->item.readBytes;
    if (step >= 1) {
        target.AddCurDownM(static_cast<double>(step) * cMiB);
    }
    AutoUpdateCfgItem item = slot->item;
    const HttpListenerStatus status = listener->Status();
    if (status == HttpListenerStatus::hsDoing || status == HttpListenerStatus::hsDone) {
        item.readBytes = position;
        if (listener->IsIngoreMaxReadBytes() || listener->ReadBytes() >= listener->MaxReadBytes()) {
            item.isDone = true;
        }
    }
    slot->item = item;
    target.DownloadUpdateToUpdateTxt(item);
    DoUpdateDownProcess(target);
}

void AutoUpdateFileDownloadState::OnItemHttpEnd(AutoUpdateMgr& target, NsHttpClient::HttpClient& client,
                                                HttpListenerStatus status) {
    Slot slot;
    if (const auto listener =
            std::dynamic_pointer_cast<NsHttpClient::HttpClientFileStream>(client.Listener())) {
        if (!listener->UserData().IsNull()) {
            slot = listener->UserData().Cast<Slot>();
            listener->SetUserData({});
        }
    }
    if (status == HttpListenerStatus::hsError && slot) {
        Engine::Debug::LogError(Runtime::Format("[downloadFileErr]{0} download: {1:D} isOk: {2}",
                                                slot->item.fileContentMd5, slot->item.readBytes,
                                                slot->item.isDone));
        slot->SetNull();
        Fail(target);
    } else if (status == HttpListenerStatus::hsClosed && slot) {
        Engine::Debug::LogError("DownLoadItemhasClosed:" + slot->item.fileContentMd5);
    } else if (status == HttpListenerStatus::hsDone) {
        if (slot) {
            const AutoUpdateCfgItem item = slot->item;
            slot->SetNull();
            if (!Verify(target, item)) {
                Fail(target);
                return;
            }
        }
        if (IsAllHttpDone()) {
            ToNextState(target);
        }
    }
}

void AutoUpdateFileDownloadState::Fail(AutoUpdateMgr& target) {
    ClearList();
    target.Error(AutoUpdateErrorType::auError_FileDown, -1);
    m_IsError = true;
}

bool AutoUpdateFileDownloadState::Verify(AutoUpdateMgr& target, const AutoUpdateCfgItem& item) {
    const std::string file = target.WriteFile(item.fileContentMd5);
    const auto listed = Listed(target, item.fileContentMd5);
    if ((!listed || FileLength(file) == listed->second.fileSize) &&
        FileMd5::Matches(file, item.fileContentMd5)) {
        return true;
    }
    Engine::Debug::LogError("[AutoUpdate] " + item.fileContentMd5 +
                            " does not have its listed size and digest");
    std::error_code code;
    std::filesystem::remove(file, code);
    target.DownloadUpdateToUpdateTxt({item.fileContentMd5, 0, false});
    return false;
}

}  // namespace AutoUpdate
