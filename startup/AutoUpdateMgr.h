#pragma once

#include <string>

#include "hotupdate/hook/HookSlot.h"

namespace AutoUpdate {

// The resource update's manager; so far the readers and the writer of "version.txt", lines of
// key "=" value naming the resource version ("res"), its file list ("fileList") and a zip list.
class AutoUpdateMgr {
public:
    AutoUpdateMgr();

    // False for an empty text or one without lines; keys are compared ignoring case.
    static bool GetResVer(const std::string& text, std::string& res, std::string& fileList, std::string& zip);
    static bool GetResVerByFileName(const std::string& fileName, std::string& res, std::string& fileList,
                                    std::string& zip);
    static void GetResZipFileMd5(const std::string& text, std::string& zip);

    // Reads W/"version.txt"; both values empty without it.
    void LoadLocalResVersion();
    // Takes the server's values and writes them to W/"version.txt" (UpdateFileWriter).
    bool ServerResVerToClientResVer(const std::string& serverResVersion,
                                    const std::string& serverFileListMd5);

    std::string LocalResVersion() const;
    std::string LocalFileListContentMd5() const;

private:
    static std::string VersionFileName();

    TAVRIX_HOOKABLE(AutoUpdateMgr, "AutoUpdate.AutoUpdateMgr");
    TAVRIX_HOTFIX_CTOR();
    TAVRIX_HOTFIX(GetResVer);
    TAVRIX_HOTFIX(GetResVerByFileName);
    TAVRIX_HOTFIX(GetResZipFileMd5);
    TAVRIX_HOTFIX(LoadLocalResVersion);
    TAVRIX_HOTFIX(ServerResVerToClientResVer);
    TAVRIX_HOTFIX_GET(LocalResVersion);
    TAVRIX_HOTFIX_GET(LocalFileListContentMd5);

    std::string m_LocalResVersion;
    std::string m_LocalFileListContentMd5;
};

}  // namespace AutoUpdate
