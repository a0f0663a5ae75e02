#include "startup/AutoUpdatePrepareState.h"

#include <filesystem>
#include <fstream>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "resources/WWWFileLoadTask.h"
#include "startup/UpdateFileWriter.h"

namespace AutoUpdate {

namespace {

constexpr const char* cLocalCurVersion = "LocalCurVersion";

bool Exists(const std::string& file) {
    std::error_code code;
    return std::filesystem::exists(file, code);
}

void Remove(const std::string& file) {
    std::error_code code;
    std::filesystem::remove(file, code);
}

// The package's bytes, unchanged; a half-written copy never stands.
bool CopyBytes(const std::string& file, const NsLib::ResMgr::WWWFileLoadTask& task) {
    const auto& bytes = task.ByteData();
    return UpdateFileWriter::Write(file, [&](std::ostream& out) {
        if (bytes) {
            out.write(reinterpret_cast<const char*>(bytes->data()),
                      static_cast<std::streamsize>(bytes->size()));
        }
        return true;
    });
}

}  // namespace

void AutoUpdatePrepareState::Enter(AutoUpdateMgr& target) {
    if (hotfix_Enter) {
        return hotfix_Enter.Invoke<void>(this, target);
    }
    if (target.WritePath().empty()) {
        target.EndAutoUpdate();
        return;
    }
    m_FileListName = target.WriteFile(AutoUpdateMgr::_cFileListTxt);
    m_VersionName = target.WriteFile(AutoUpdateMgr::_cVersionTxt);
    m_XmlName = target.WriteFile("AssetBundles.xml");
    m_UpdateName = target.WriteFile(AutoUpdateMgr::_cUpdateTxt);
    CopyVersion(target);
}

void AutoUpdatePrepareState::CopyVersion(AutoUpdateMgr& target) {
    if (hotfix_CopyVersion) {
        return hotfix_CopyVersion.Invoke<void>(this, target);
    }
    const auto task = target.CreateWWWStreamAssets(AutoUpdateMgr::_cVersionTxt, true);
    if (!task) {
        DoCopyFileList(target);
        return;
    }
    task->AddResultEvent([this, &target](NsLib::ResMgr::ITask& done) { OnVersionLoaded(target, done); });
}

void AutoUpdatePrepareState::OnVersionLoaded(AutoUpdateMgr& target, NsLib::ResMgr::ITask& task) {
    if (task.IsOk()) {
        Engine::Preferences& preferences = Engine::Application::Current()->GetPreferences();
        if (preferences.GetInt(cLocalCurVersion, 0) <= 0) {
            Remove(m_XmlName);
            RemovePersistFiles(target);
            preferences.SetInt(cLocalCurVersion, 1);
            // Kept at once: a run stopped before the engine saves its preferences would otherwise
            // clear everything the update has downloaded since.
            preferences.Save();
        }
        const auto& loaded = static_cast<NsLib::ResMgr::WWWFileLoadTask&>(task);
        if (DoChecWriteNewVersion(loaded.Text())) {
            CopyBytes(m_VersionName, loaded);
        }
    }
    DoCopyFileList(target);
}

bool AutoUpdatePrepareState::DoChecWriteNewVersion(const std::string& text) const {
    if (hotfix_DoChecWriteNewVersion) {
        return hotfix_DoChecWriteNewVersion.Invoke<bool>(this, text);
    }
    return !text.empty() && !Exists(m_VersionName);
}

void AutoUpdatePrepareState::DoCopyFileList(AutoUpdateMgr& target) {
    if (hotfix_DoCopyFileList) {
        return hotfix_DoCopyFileList.Invoke<void>(this, target);
    }
    if (Exists(m_FileListName)) {
        ToNextState(target);
        return;
    }
    const auto task = target.CreateWWWStreamAssets(AutoUpdateMgr::_cFileListTxt, true);
    if (!task) {
        ToNextState(target);
        return;
    }
    task->AddResultEvent([this, &target](NsLib::ResMgr::ITask& done) { OnFileListloaded(target, done); });
}

void AutoUpdatePrepareState::OnFileListloaded(AutoUpdateMgr& target, NsLib::ResMgr::ITask& task) {
    if (task.IsOk()) {
        CopyBytes(m_FileListName, static_cast<NsLib::ResMgr::WWWFileLoadTask&>(task));
    }
    ToNextState(target);
}

void AutoUpdatePrepareState::RemovePersistFiles(AutoUpdateMgr& target) {
    if (hotfix_RemovePersistFiles) {
        return hotfix_RemovePersistFiles.Invoke<void>(this, target);
    }
    if (Exists(m_UpdateName)) {
        AutoUpdateCfgFile update;
        update.LoadFromFile(m_UpdateName);
        update.RemoveAllDowningFiles();
        Remove(m_UpdateName);
    }
    if (Exists(m_FileListName)) {
        ResListFile list;
        list.LoadFromFile(m_FileListName);
        list.DeleteAllFiles();
        Remove(m_FileListName);
    }
    Remove(m_VersionName);
}

void AutoUpdatePrepareState::ToNextState(AutoUpdateMgr& target) {
    if (hotfix_ToNextState) {
        return hotfix_ToNextState.Invoke<void>(this, target);
    }
    target.LoadLocalResVersion();
    target.LocalResListFile().Clear();
    if (Exists(m_FileListName)) {
        target.LocalResListFile().LoadFromFile(m_FileListName);
    }
    target.LocalUpdateFile().LoadFromFile(m_UpdateName);
    target.ChangeState(AutoUpdateState::auCheckVersionReq);
}

}  // namespace AutoUpdate
