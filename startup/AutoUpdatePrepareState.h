#pragma once

#include <string>

#include "resources/ITask.h"
#include "startup/AutoUpdateBaseState.h"

namespace AutoUpdate {

// Copies the package's "version.txt" and "fileList.txt" to W when W lacks them (clearing what a
// first run inherits), then reads the local version, list and progress records.
class AutoUpdatePrepareState final : public AutoUpdateBaseState {
public:
    void Enter(AutoUpdateMgr& target) override;

private:
    void CopyVersion(AutoUpdateMgr& target);
    void OnVersionLoaded(AutoUpdateMgr& target, NsLib::ResMgr::ITask& task);
    bool DoChecWriteNewVersion(const std::string& text) const;
    void DoCopyFileList(AutoUpdateMgr& target);
    void OnFileListloaded(AutoUpdateMgr& target, NsLib::ResMgr::ITask& task);
    void RemovePersistFiles(AutoUpdateMgr& target);
    void ToNextState(AutoUpdateMgr& target);

    TAVRIX_HOOKABLE(AutoUpdatePrepareState, "AutoUpdate.AutoUpdatePrepareState", AutoUpdateBaseState);
    TAVRIX_HOTFIX(Enter);
    TAVRIX_HOTFIX(CopyVersion);
    TAVRIX_HOTFIX(DoChecWriteNewVersion);
    TAVRIX_HOTFIX(DoCopyFileList);
    TAVRIX_HOTFIX(RemovePersistFiles);
    TAVRIX_HOTFIX(ToNextState);

    std::string m_FileListName;
    std::string m_VersionName;
    std::string m_XmlName;
    std::string m_UpdateName;
};

}  // namespace AutoUpdate
