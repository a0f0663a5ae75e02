#pragma once

#include "startup/AutoUpdateBaseState.h"

namespace AutoUpdate {

// Installs the downloads under their names, each checked once more, then records the new list and,
// last, the new version: until "version.txt" names it, a later run compares again.
class AutoUpdateFinishState final : public AutoUpdateBaseState {
public:
    void Enter(AutoUpdateMgr& target) override;

private:
    void RemoveLocalFilesFromDiffServerFileList(AutoUpdateMgr& target);
    // False when a download fails its check or a move fails.
    bool ChangeUpdateFileNames(AutoUpdateMgr& target);
    // One download to its name, checked first.
    bool InstallFile(AutoUpdateMgr& target, const AutoUpdateCfgItem& item);
    void ServerFileListToClientFileList(AutoUpdateMgr& target);
    void ServerResVerToClientResVer(AutoUpdateMgr& target);

    TAVRIX_HOOKABLE(AutoUpdateFinishState, "AutoUpdate.AutoUpdateFinishState", AutoUpdateBaseState);
    TAVRIX_HOTFIX(Enter);
    TAVRIX_HOTFIX(RemoveLocalFilesFromDiffServerFileList);
    TAVRIX_HOTFIX(ChangeUpdateFileNames);
    TAVRIX_HOTFIX(InstallFile);
    TAVRIX_HOTFIX(ServerFileListToClientFileList);
    TAVRIX_HOTFIX(ServerResVerToClientResVer);
};

}  // namespace AutoUpdate
