/*
 * Holds the host's settings, the loaded version documents and the state machine of the installer
 * update, and serves the states with patch lookups, file checks and storage cleanup. GetInstance
 * creates the component, Awake registers the four states, and the host then calls Start before it
 * enters a state with ChangeState. The lookups without arguments combine the host's local version
 * with the server version from the loaded document.
 */
#include "startup/ApkUpdateMonitor.h"

#include <filesystem>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"
#include "startup/Apk_CheckApkDiff.h"
#include "startup/Apk_CheckLocalNewApk.h"
#include "startup/Apk_CheckLocalNewZip.h"
#include "startup/Apk_CheckVersionState.h"
#include "startup/FileMd5.h"

namespace NsLib::ApkUpdate {

ApkUpdateMonitor& ApkUpdateMonitor::GetInstance() {
    if (!m_Instance) {
        Engine::Application* application = Engine::Application::Current();
        if (!application) {
            throw Runtime::InvalidOperationException("The installer update needs a running application.");
        }
        // The new pointer is not stored here: Awake sets m_Instance, and the dereference below
        // relies on that having happened when AddComponent returns.
        application->CreateWorldObject("ApkUpdateMonitor")->AddComponent<ApkUpdateMonitor>();
    }
    return *m_Instance;
}

void ApkUpdateMonitor::Awake() {
    if (hotfix_Awake) {
        return hotfix_Awake.Invoke<void>(this);
    }
    m_Instance = this;
    m_Mgr = std::make_unique<ApkUpdateStateMgr>(this);
    ApkUpdateStateMgr::Register(ApkUpdateState::CheckApkVersion, std::make_shared<Apk_CheckVersionState>());
    ApkUpdateStateMgr::Register(ApkUpdateState::CheckApkDiff, std::make_shared<Apk_CheckApkDiff>());
    ApkUpdateStateMgr::Register(ApkUpdateState::CheckLocalNewApk, std::make_shared<Apk_CheckLocalNewApk>());
    ApkUpdateStateMgr::Register(ApkUpdateState::CheckLocalNewZip, std::make_shared<Apk_CheckLocalNewZip>());
}

void ApkUpdateMonitor::OnDestroy() {
    // Runs while m_Mgr still exists, so the current state can drop its work.
    Clear();
    // Another component's Awake may have taken over m_Instance, and that one must stay registered.
    if (m_Instance == this) {
        m_Instance = nullptr;
    }
}

bool ApkUpdateMonitor::Start(std::shared_ptr<IApkUpdateMonitor> inter) {
    if (hotfix_Start) {
        return hotfix_Start.Invoke<bool>(this, inter);
    }
    // The current state is cleared before the settings are replaced. The new settings are kept
    // even when the result is false.
    Clear();
    m_Inter = std::move(inter);
    return m_Inter && !m_Inter->Get_Https_CurApkVer().empty() && !m_Inter->Get_Https_ApkDiffs().empty();
}

bool ApkUpdateMonitor::ChangeState(ApkUpdateState state) {
    if (hotfix_ChangeState) {
        return hotfix_ChangeState.Invoke<bool>(this, state);
    }
    // Also false before Awake has made the state manager.
    return m_Mgr && m_Mgr->ChangeState(state);
}

void ApkUpdateMonitor::Clear() {
    if (hotfix_Clear) {
        return hotfix_Clear.Invoke<void>(this);
    }
    if (m_Mgr) {
        // Clears the work of the current state but does not leave it. With no current state the
        // cast gives null and nothing happens.
        if (const auto state = std::dynamic_pointer_cast<ApkUpdateBaseState>(m_Mgr->CurrState())) {
            state->Clear();
        }
    }
}

void ApkUpdateMonitor::OnError(ApkUpdateState state, ApkUpdateError error) {
    if (hotfix_OnError) {
        return hotfix_OnError.Invoke<void>(this, state, error);
    }
}

int ApkUpdateMonitor::ServerVersionCode() const {
    if (hotfix_get_ServerVersionCode) {
        return hotfix_get_ServerVersionCode.Invoke<int>(this);
    }
    // 0 stands for a version document that has not been loaded.
    return m_Jsons.CurrApkVer() ? m_Jsons.CurrApkVer()->VersionCode : 0;
}

std::string ApkUpdateMonitor::Https_CurApkVer() const {
    return m_Inter ? m_Inter->Get_Https_CurApkVer() : std::string();
}

std::string ApkUpdateMonitor::Https_ApkDiffs() const {
    return m_Inter ? m_Inter->Get_Https_ApkDiffs() : std::string();
}

bool ApkUpdateMonitor::LoadCurApkVer(const std::string& text) {
    if (hotfix_LoadCurApkVer) {
        return hotfix_LoadCurApkVer.Invoke<bool>(this, text);
    }
    return m_Jsons.LoadCurrApkVersionJson(text);
}

bool ApkUpdateMonitor::LoadApkDiff(const std::string& text) {
    if (hotfix_LoadApkDiff) {
        return hotfix_LoadApkDiff.Invoke<bool>(this, text);
    }
    return m_Jsons.LoadDiffApkJson(text);
}

std::optional<localDiffZipInfo> ApkUpdateMonitor::LoadLocalDiffZipInfo(const std::string& fileName) const {
    return m_Jsons.LoadLocalDiffZipInfo(fileName);
}

void ApkUpdateMonitor::SaveLocalDiffZipInfo(const std::string& fileName,
                                            const std::optional<localDiffZipInfo>& info) const {
    m_Jsons.SaveLocalDiffZipInfo(fileName, info);
}

int ApkUpdateMonitor::LocalVersionCode() const {
    // -1 when no host settings are present.
    return m_Inter ? m_Inter->GetLocalVersionCode() : -1;
}

std::optional<DiffApkInfo> ApkUpdateMonitor::GetDiffApkInfo(int oldVer, int newVer) const {
    return m_Jsons.GetDiffApkInfo(oldVer, newVer);
}

std::optional<DiffApkInfo> ApkUpdateMonitor::GetDiffApkInfo() const {
    // With version 5 installed and 7 on the server this looks for the patch from 5 to 7.
    return GetDiffApkInfo(LocalVersionCode(), ServerVersionCode());
}

std::string ApkUpdateMonitor::GetNewApkDiffMd5(int oldVer, int newVer) const {
    const std::optional<DiffApkInfo> info = GetDiffApkInfo(oldVer, newVer);
    // Empty when there is no patch for this pair of versions, so callers have to check before they
    // compare sums.
    return info ? info->NewApkMd5 : std::string();
}

std::string ApkUpdateMonitor::GetNewApkDiffMd5() const {
    return GetNewApkDiffMd5(LocalVersionCode(), ServerVersionCode());
}

std::string ApkUpdateMonitor::GetNewZipDiffMd5(int oldVer, int newVer) const {
    const std::optional<DiffApkInfo> info = GetDiffApkInfo(oldVer, newVer);
    return info ? info->DiffZipMd5 : std::string();
}

std::string ApkUpdateMonitor::GetNewZipDiffMd5() const {
    return GetNewZipDiffMd5(LocalVersionCode(), ServerVersionCode());
}

int64_t ApkUpdateMonitor::GetFileSize(const std::string& fileName) {
    std::error_code code;
    const auto size = std::filesystem::file_size(fileName, code);
    // On failure file_size returns the largest unsigned value, which the cast would turn into -1;
    // the error code is tested to give 0 instead.
    return code ? 0 : static_cast<int64_t>(size);
}

std::string ApkUpdateMonitor::GetFileMd5(const std::string& fileName) {
    std::optional<std::string> md5 = AutoUpdate::FileMd5::Of(fileName);
    if (!md5) {
        throw Runtime::FileNotFoundException("Could not read file \"" + fileName + "\".");
    }
    return *md5;
}

void ApkUpdateMonitor::ClearZip(const std::string& keepName) {
    if (hotfix_ClearZip) {
        return hotfix_ClearZip.Invoke<void>(this, keepName);
    }
    // Without a host the folder is empty text, and ClearFiles then returns at once.
    ClearFiles(m_Inter ? m_Inter->GetDiffZipSavePath() : std::string(), ".zip", keepName, true);
}

void ApkUpdateMonitor::ClearApk(const std::string& keepName) {
    if (hotfix_ClearApk) {
        return hotfix_ClearApk.Invoke<void>(this, keepName);
    }
    ClearFiles(m_Inter ? m_Inter->GetNewApkSavePath() : std::string(), ".apk", keepName, false);
}

void ApkUpdateMonitor::ClearFiles(const std::string& directory, const std::string& extension,
                                  const std::string& keepName, bool withRecords) {
    if (directory.empty()) {
        return;
    }
    namespace fs = std::filesystem;
    // This code belongs to the iteration alone: a missing or unreadable folder ends the loop. Each
    // file has its own codes below, so one that cannot be deleted does not stop the others.
    std::error_code code;
    // Only files directly in the folder: nothing the host's folders lead to is touched.
    for (fs::directory_iterator entry(directory, code), end; !code && entry != end; entry.increment(code)) {
        const fs::path& file = entry->path();
        std::error_code kind;
        // The file's extension is lowered before the comparison, so "A.ZIP" matches ".zip"; the
        // extension passed in must be lower case and include the dot.
        if (!entry->is_regular_file(kind) ||
            Runtime::ToLowerInvariant(file.extension().string()) != extension) {
            continue;
        }
        // The kept name is given without extension and compared regardless of case: "ab12" keeps
        // "AB12.zip". An empty name keeps nothing.
        if (!keepName.empty() &&
            Runtime::ToUpperInvariant(file.stem().string()) == Runtime::ToUpperInvariant(keepName)) {
            continue;
        }
        std::error_code removed;
        fs::remove(file, removed);
        // The record goes only after its archive has been removed, so an archive that could not be
        // deleted keeps its record. A record that does not exist is no error for remove.
        if (withRecords && !removed) {
            fs::remove(fs::path(file).replace_extension(".json"), removed);
        }
        if (removed) {
            Error(removed.message() + ": {0}", file.string());
        }
    }
}

void ApkUpdateMonitor::Log(const std::string& format, const std::string& arg) {
    if (!format.empty()) {
        // Formats in two steps: the inner call puts the caller's format behind the prefix, the
        // outer one fills in the argument. "size {0}" with "12" becomes "[ApkUpdate] size {0}" and
        // then "[ApkUpdate] size 12".
        Engine::Debug::Log(Runtime::Format(Runtime::Format("[ApkUpdate] {0}", format), arg));
    }
}

void ApkUpdateMonitor::Error(const std::string& format, const std::string& arg) {
    if (!format.empty()) {
        Engine::Debug::LogError(Runtime::Format(Runtime::Format("[ApkUpdate] {0}", format), arg));
    }
}

}  // namespace NsLib::ApkUpdate
