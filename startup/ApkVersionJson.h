#pragma once

#include <map>
#include <optional>
#include <string>

#include "hotupdate/hook/HookSlot.h"

namespace NsLib::ApkUpdate {

struct CurrentApkVersion {
    int VersionCode = 0;
    // Carried, not used.
    std::string ObbMd5;
};

// One patch from an installed version to a newer one.
struct DiffApkInfo {
    std::string DiffName;
    // Also the archive's file name.
    std::string DiffZipMd5;
    int DiffZipSize = 0;
    // Also the produced installer's file name.
    std::string NewApkMd5;
};

// Stored beside a patch archive, in "<archive name>.json".
struct localDiffZipInfo {
    std::string Name;
    std::string Md5;
};

// The installer update's two documents and the archives' records, as JSON whose keys are the fields'
// names.
class ApkVersionJson {
public:
    bool LoadCurrApkVersionJson(const std::string& text);
    bool LoadDiffApkJson(const std::string& text);
    // The patch under "<old>-<new>".
    std::optional<DiffApkInfo> GetDiffApkInfo(int oldVerCode, int newVerCode) const;
    std::optional<localDiffZipInfo> LoadLocalDiffZipInfo(const std::string& fileName) const;
    void SaveLocalDiffZipInfo(const std::string& fileName, const std::optional<localDiffZipInfo>& info) const;

    const std::optional<CurrentApkVersion>& CurrApkVer() const { return m_CurrApkVer; }

private:
    TAVRIX_HOOKABLE(ApkVersionJson, "NsLib.ApkUpdate.ApkVersionJson");
    TAVRIX_HOTFIX(LoadCurrApkVersionJson);
    TAVRIX_HOTFIX(LoadDiffApkJson);

    std::optional<CurrentApkVersion> m_CurrApkVer;
    std::optional<std::map<std::string, DiffApkInfo>> m_DiffApkMap;
};

}  // namespace NsLib::ApkUpdate
