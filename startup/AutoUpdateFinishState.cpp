#include "startup/AutoUpdateFinishState.h"

#include <filesystem>

#include "platform/engine/Log.h"
#include "startup/FileMd5.h"
#include "startup/UpdateFileName.h"

namespace AutoUpdate {

namespace {

bool Exists(const std::string& file) {
    std::error_code code;
    return std::filesystem::exists(file, code);
}

}  // namespace

void AutoUpdateFinishState::Enter(AutoUpdateMgr& target) {
    if (hotfix_Enter) {
        return hotfix_Enter.Invoke<void>(this, target);
    }
    RemoveLocalFilesFromDiffServerFileList(target);
    if (!ChangeUpdateFileNames(target)) {
        target.Error(AutoUpdateErrorType::auError_FileDown, -1);
        return;
    }
    ServerFileListToClientFileList(target);
    ServerResVerToClientResVer(target);
    target.ChangeState(AutoUpdateState::auEnd);
}

void AutoUpdateFinishState::RemoveLocalFilesFromDiffServerFileList(AutoUpdateMgr& target) {
    if (hotfix_RemoveLocalFilesFromDiffServerFileList) {
        return hotfix_RemoveLocalFilesFromDiffServerFileList.Invoke<void>(this, target);
    }
    ResListFile& local = target.LocalResListFile();
    ResListFile& server = target.ServerResListFile();
    if (target.WritePath().empty() || local.Count() == 0 || server.Count() == 0) {
        return;
    }
    for (const ResListFile::ResDiffInfo& entry : local.AllToDiffInfos()) {
        if (!server.GetFileContentMd5(entry.fileName).empty()) {
            continue;
        }
        local.RemoveKey(entry.fileName);
        if (const auto path = UpdateFileName::Resolve(target.WritePath(), entry.fileName)) {
            std::error_code code;
            std::filesystem::remove(*path, code);
        }
    }
}

bool AutoUpdateFinishState::ChangeUpdateFileNames(AutoUpdateMgr& target) {
    if (hotfix_ChangeUpdateFileNames) {
        return hotfix_ChangeUpdateFileNames.Invoke<bool>(this, target);
    }
    if (target.WritePath().empty()) {
        return true;
    }
    AutoUpdateCfgFile& records = target.LocalUpdateFile();
    for (const AutoUpdateCfgItem& item : records.ToArray()) {
        if (!InstallFile(target, item)) {
            return false;
        }
    }
    records.Clear();
    std::error_code code;
    std::filesystem::remove(records.SaveFileName(), code);
    return true;
}

bool AutoUpdateFinishState::InstallFile(AutoUpdateMgr& target, const AutoUpdateCfgItem& item) {
    if (hotfix_InstallFile) {
        return hotfix_InstallFile.Invoke<bool>(this, target, item);
    }
    const std::string download = target.WriteFile(item.fileContentMd5);
    const std::string name = target.ServerResListFile().FindFileNameMd5(item.fileContentMd5);
    if (!Exists(download) || name.empty()) {
        return true;
    }
    // A download counts only with the digest that names it, whatever its record says.
    if (!FileMd5::Matches(download, item.fileContentMd5)) {
        Engine::Debug::LogError("[AutoUpdate] " + item.fileContentMd5 + " does not have its digest; deleted");
        std::error_code code;
        std::filesystem::remove(download, code);
        target.DownloadUpdateToUpdateTxt({item.fileContentMd5, 0, false});
        return false;
    }
    const auto path = UpdateFileName::Resolve(target.WritePath(), name);
    std::error_code code;
    // A rename replaces the old file in one step, so the name never stands empty or half written. A name
    // in a folder W does not hold yet gets the folder first.
    if (path) {
        std::filesystem::create_directories(path->parent_path(), code);
        if (!code) {
            std::filesystem::rename(download, *path, code);
        }
    }
    if (!path || code) {
        Engine::Debug::LogError("[AutoUpdate] cannot install " + name + (code ? ": " + code.message() : ""));
        return false;
    }
    return true;
}

void AutoUpdateFinishState::ServerFileListToClientFileList(AutoUpdateMgr& target) {
    if (hotfix_ServerFileListToClientFileList) {
        return hotfix_ServerFileListToClientFileList.Invoke<void>(this, target);
    }
    if (target.WritePath().empty()) {
        return;
    }
    ResListFile& local = target.LocalResListFile();
    ResListFile& server = target.ServerResListFile();
    local.Clear();
    for (const ResListFile::ResDiffInfo& entry : server.AllToDiffInfos()) {
        const auto info = server.GetResInfo(entry.fileName);
        local.AddFile(entry.fileName, entry.fileContentMd5, info && info->isFirstDown, entry.fileSize);
    }
    server.Clear();
    local.SaveToFile(target.WriteFile(AutoUpdateMgr::_cFileListTxt));
}

void AutoUpdateFinishState::ServerResVerToClientResVer(AutoUpdateMgr& target) {
    if (hotfix_ServerResVerToClientResVer) {
        return hotfix_ServerResVerToClientResVer.Invoke<void>(this, target);
    }
    if (target.IsVersionNoUpdate() || target.WritePath().empty()) {
        return;
    }
    target.ServerResVerToClientResVer(target.CurrServeResrVersion(), target.ServerFileListContentMd5());
}

}  // namespace AutoUpdate
