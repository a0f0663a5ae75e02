#pragma once

#include "startup/ApkUpdateBaseState.h"

namespace NsLib::ApkUpdate {

// Fetches the patch list and keeps only the installer and archive of the patch to the new version.
class Apk_CheckApkDiff final : public ApkUpdateBaseState {
public:
    void Enter(ApkUpdateMonitor& target) override;
    void Exit(ApkUpdateMonitor& target) override;
    void Clear() override;

private:
    static void OnEnd(ApkUpdateBaseState& state, ApkUpdateMonitor& target, NsHttpClient::HttpClient& client,
                      NsHttpClient::HttpListenerStatus status);

    TAVRIX_HOOKABLE(Apk_CheckApkDiff, "NsLib.ApkUpdate.Apk_CheckApkDiff", ApkUpdateBaseState);
    TAVRIX_HOTFIX(Enter);
    TAVRIX_HOTFIX(Clear);

    Client m_Https;
};

}  // namespace NsLib::ApkUpdate
