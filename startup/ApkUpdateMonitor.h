#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/StateMgr.h"
#include "hotupdate/hook/HookSlot.h"
#include "platform/engine/Behaviour.h"
#include "startup/ApkUpdateState.h"
#include "startup/ApkVersionJson.h"
#include "startup/IApkUpdateMonitor.h"

namespace NsLib::ApkUpdate {

class ApkUpdateMonitor;
using ApkUpdateStateMgr = Utils::StateMgr<ApkUpdateState, ApkUpdateMonitor>;

// Updates the Android installer by patch: the newest version from the server, the patch from the
// installed one, at most one matching installer and archive kept on storage, the archive downloaded
// with resumption. Nothing in the system starts it; a host supplies the settings and enters
// CheckApkVersion.
class ApkUpdateMonitor final : public Engine::Behaviour {
public:
    // Made on a new object "ApkUpdateMonitor" when there is none.
    static ApkUpdateMonitor& GetInstance();
    static ApkUpdateMonitor& Instance() { return GetInstance(); }

    // Keeps the settings; true when both document URLs are set. Enters no state.
    bool Start(std::shared_ptr<IApkUpdateMonitor> inter);
    bool ChangeState(ApkUpdateState state);
    void Clear();
    // The host's hook for errors; nothing by itself.
    void OnError(ApkUpdateState state, ApkUpdateError error);

    int ServerVersionCode() const;
    std::string Https_CurApkVer() const;
    std::string Https_ApkDiffs() const;
    const std::shared_ptr<IApkUpdateMonitor>& Inter() const { return m_Inter; }
    ApkUpdateStateMgr* Mgr() const { return m_Mgr.get(); }

    bool LoadCurApkVer(const std::string& text);
    bool LoadApkDiff(const std::string& text);
    std::optional<localDiffZipInfo> LoadLocalDiffZipInfo(const std::string& fileName) const;
    void SaveLocalDiffZipInfo(const std::string& fileName, const std::optional<localDiffZipInfo>& info) const;

    std::optional<DiffApkInfo> GetDiffApkInfo(int oldVer, int newVer) const;
    // From the installed to the server's version.
    std::optional<DiffApkInfo> GetDiffApkInfo() const;
    std::string GetNewApkDiffMd5(int oldVer, int newVer) const;
    std::string GetNewApkDiffMd5() const;
    std::string GetNewZipDiffMd5(int oldVer, int newVer) const;
    std::string GetNewZipDiffMd5() const;

    // 0 for a file that is missing or unreadable.
    static int64_t GetFileSize(const std::string& fileName);
    // Upper-case hexadecimal; an unreadable file raises.
    static std::string GetFileMd5(const std::string& fileName);

    // Delete every "*.zip" (with its ".json" record) or "*.apk" directly in its folder but the kept one.
    void ClearZip(const std::string& keepName);
    void ClearApk(const std::string& keepName);

    static void Log(const std::string& format, const std::string& arg = std::string());
    static void Error(const std::string& format, const std::string& arg = std::string());

protected:
    // The engine's start callback stays beside the update's Start.
    using Engine::Behaviour::Start;
    void Awake() override;
    void OnDestroy() override;

private:
    void ClearFiles(const std::string& directory, const std::string& extension, const std::string& keepName,
                    bool withRecords);
    int LocalVersionCode() const;

    TAVRIX_HOOKABLE(ApkUpdateMonitor, "NsLib.ApkUpdate.ApkUpdateMonitor", Engine::Behaviour);
    TAVRIX_HOTFIX_NAMED(Start, "Start",
                        static_cast<bool (ApkUpdateMonitor::*)(std::shared_ptr<IApkUpdateMonitor>)>(
                            &ApkUpdateMonitor::Start));
    TAVRIX_HOTFIX(ChangeState);
    TAVRIX_HOTFIX(Clear);
    TAVRIX_HOTFIX(OnError);
    TAVRIX_HOTFIX_GET(ServerVersionCode);
    TAVRIX_HOTFIX(LoadCurApkVer);
    TAVRIX_HOTFIX(LoadApkDiff);
    TAVRIX_HOTFIX(ClearZip);
    TAVRIX_HOTFIX(ClearApk);
    TAVRIX_HOTFIX(Awake);

    static inline ApkUpdateMonitor* m_Instance = nullptr;
    std::unique_ptr<ApkUpdateStateMgr> m_Mgr;
    std::shared_ptr<IApkUpdateMonitor> m_Inter;
    ApkVersionJson m_Jsons;
};

}  // namespace NsLib::ApkUpdate
